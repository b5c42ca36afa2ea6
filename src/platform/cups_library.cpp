/*
 * Opens libcups at run time with dlopen and fills one function pointer for each name in
 * PDV_CUPS_FUNCTIONS through dlsym. The object owns the handle and closes it when destroyed. A
 * failed open or any missing symbol gives null, with the reason in error.
 */
#include "platform/cups_library.h"

#include <dlfcn.h>

CupsLibrary::CupsLibrary(void *handle)
    : m_handle(handle)
{
}

CupsLibrary::~CupsLibrary()
{
    dlclose(m_handle);
}

std::unique_ptr<CupsLibrary> CupsLibrary::load(const char *fileName, std::string *error)
{
    void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        *error = reason ? reason : "unknown error";
        return nullptr;
    }
    // The handle belongs to the object before any lookup, so returning early for a missing symbol
    // destroys the object and dlcloses the library.
    std::unique_ptr<CupsLibrary> library(new CupsLibrary(handle));
// Each result is cast to the exact type of the cups.h declaration, so calls through the members
// are checked against libcups' own prototypes.
#define PDV_CUPS_LOOKUP(name)                                                                \
    library->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));               \
    if (!library->name) {                                                                    \
        *error = std::string(fileName) + " lacks " #name;                                    \
        return nullptr;                                                                      \
    }
    PDV_CUPS_FUNCTIONS(PDV_CUPS_LOOKUP)
#undef PDV_CUPS_LOOKUP
    return library;
}
