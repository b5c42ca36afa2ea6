#include "platform/spooler.h"

#ifdef _WIN32
#include "platform/spooler_win32.h"
using SystemSpooler = SpoolerWin32;
#else
#include "platform/spooler_cups.h"
using SystemSpooler = SpoolerCups;
#endif

namespace {
Spooler *g_current = nullptr;
}

Spooler &Spooler::current()
{
    return g_current ? *g_current : system();
}

void Spooler::setCurrent(Spooler *spooler)
{
    g_current = spooler;
}

Spooler &Spooler::system()
{
    static SystemSpooler spooler;
    return spooler;
}
