#pragma once

class BackOfficeRouter;
class BackOfficeState;

// Recording and cancelling sales, the sales list, one sale, the CF-e
// synchronisation and the NFC-e issue and e-mail.
class SalesRoutes
{
public:
    static void install(BackOfficeRouter &router, BackOfficeState &state);
};
