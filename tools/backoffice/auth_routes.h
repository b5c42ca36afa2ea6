#pragma once

class BackOfficeRouter;
class BackOfficeState;

// Sign-in, forgotten and changed passwords, switching unit, the users list.
class AuthRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
