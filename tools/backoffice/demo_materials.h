#pragma once

class BackOfficeState;

// The demo's supplies beside those of the data set: some kept without a
// minimum quantity, as the back office allows.
class DemoMaterials
{
public:
    static void seed(BackOfficeState &state);
};
