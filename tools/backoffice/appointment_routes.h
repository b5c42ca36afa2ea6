#pragma once

class BackOfficeRouter;
class BackOfficeState;

// Appointments of the calendar and their history.
class AppointmentRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
