/*
 * Declares a single static hook that registers routes on a router against shared back-office
 * state.
 */
#pragma once

class BackOfficeRouter;
class BackOfficeState;

// The sales-per-professional report.
class ReportRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
