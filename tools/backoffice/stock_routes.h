#pragma once

class BackOfficeRouter;
class BackOfficeState;

// Materials and stock adjustments of products and materials.
class StockRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
