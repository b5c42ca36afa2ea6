#include "platform/spooler.h"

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

// Spooler::system() is defined by the backend the build chooses (CUPS or winspool).
