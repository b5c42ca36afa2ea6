#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

// The functions of libcups that the CUPS spooler calls. The library is loaded
// when the first job is printed, so that starting the application loads none
// of it nor the libraries it brings along.
#define PDV_CUPS_FUNCTIONS(X)                                                                               \
    X(cupsCancelJob2) X(cupsCreateJob) X(cupsDoRequest) X(cupsEncryption) X(cupsFinishDocument)               \
    X(cupsFreeDests) X(cupsGetNamedDest) X(cupsLastError) X(cupsServer) X(cupsStartDocument) X(cupsUser)      \
    X(cupsWriteRequestData) X(httpAssembleURIf) X(httpClose) X(httpConnect2) X(httpGetStatus)                 \
    X(ippAddString) X(ippAddStrings) X(ippContainsString) X(ippDelete) X(ippFindAttribute) X(ippGetInteger)   \
    X(ippNewRequest) X(ippPort)

class CupsLibrary
{
public:

    // Loads the library by file name through the system's library search.
    // Returns null, with the reason in error, when it is missing or lacks one
    // of the functions.
    static std::unique_ptr<CupsLibrary> load(const char *fileName, std::string *error);
    ~CupsLibrary();
    CupsLibrary(const CupsLibrary &) = delete;
    CupsLibrary &operator=(const CupsLibrary &) = delete;

#define PDV_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    PDV_CUPS_FUNCTIONS(PDV_CUPS_MEMBER)
#undef PDV_CUPS_MEMBER

private:
    explicit CupsLibrary(void *handle);

    void *m_handle;
};
