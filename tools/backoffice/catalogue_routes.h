#pragma once

class BackOfficeRouter;
class BackOfficeState;

// Items, products, services, payment methods and card brands.
class CatalogueRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
