#pragma once

class BackOfficeRouter;
class BackOfficeState;

// Customers and the address lists (states, cities, channels).
class CustomerRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
