#pragma once

class BackOfficeRouter;
class BackOfficeState;

// The cash register's life and the finance entries.
class CashierRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
