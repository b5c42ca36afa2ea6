// A library that loads but exports none of the SAT device calls.
extern "C" __attribute__((visibility("default"))) int SatTestEmpty()
{
    return 0;
}
