#pragma once

class BackOfficeRouter;

// A stand-in for the public postal-code service, for the demo: answers
// "/ws/<code>/json/" for a few codes of the demo cities, and {"erro": true}
// for any other code. Open to every caller, like the public service.
class PostalCodeRoutes
{
public:
    static void install(BackOfficeRouter &router);
};
