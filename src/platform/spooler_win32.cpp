/*
 * Implements Spooler as thin wrappers over winspool's wide-character functions. Each method
 * converts its arguments to the Windows types and makes one call. It then stores GetLastError() in
 * m_lastError right away and returns the call's result unchanged.
 */
#include "platform/spooler_win32.h"

#include <windows.h>
#include <winspool.h>

namespace {
// A plain reinterpretation, which the static_assert allows only where wchar_t is 16 bits like
// char16_t.
LPWSTR wide(char16_t *text)
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<LPWSTR>(text);
}
}

int SpoolerWin32::openPrinter(const char16_t *printerName, SpoolerHandle *handle, void *defaults)
{
    // OpenPrinterW takes a non-const name, hence the const_cast.
    const BOOL ok = OpenPrinterW(wide(const_cast<char16_t *>(printerName)), reinterpret_cast<LPHANDLE>(handle),
                                 static_cast<LPPRINTER_DEFAULTSW>(defaults));
    // Read even on success, so after a successful call lastError() holds whatever code the call
    // left.
    m_lastError = GetLastError();
    return ok;
}

std::uint32_t SpoolerWin32::startDocPrinter(SpoolerHandle handle, std::uint32_t level,
                                            const SpoolerDocInfo *docInfo)
{
    // Zero-initialised. With no docInfo, StartDocPrinterW receives a null pointer instead.
    DOC_INFO_1W info {};
    if (docInfo) {
        info.pDocName = wide(docInfo->docName);
        info.pOutputFile = wide(docInfo->outputFile);
        info.pDatatype = wide(docInfo->dataType);
    }
    const DWORD job = StartDocPrinterW(handle, level, docInfo ? reinterpret_cast<LPBYTE>(&info) : nullptr);
    m_lastError = GetLastError();
    // The job id as a DWORD, 0 on failure.
    return job;
}

int SpoolerWin32::startPagePrinter(SpoolerHandle handle)
{
    const BOOL ok = StartPagePrinter(handle);
    m_lastError = GetLastError();
    return ok;
}

int SpoolerWin32::writePrinter(SpoolerHandle handle, const void *buffer, std::uint32_t length,
                               std::uint32_t *written)
{
    DWORD count = 0;
    const BOOL ok = WritePrinter(handle, const_cast<void *>(buffer), length, &count);
    m_lastError = GetLastError();
    // The count is passed out only when the caller gave a cell for it.
    if (written)
        *written = count;
    return ok;
}

int SpoolerWin32::endPagePrinter(SpoolerHandle handle)
{
    const BOOL ok = EndPagePrinter(handle);
    m_lastError = GetLastError();
    return ok;
}

int SpoolerWin32::endDocPrinter(SpoolerHandle handle)
{
    const BOOL ok = EndDocPrinter(handle);
    m_lastError = GetLastError();
    return ok;
}

int SpoolerWin32::closePrinter(SpoolerHandle handle)
{
    const BOOL ok = ClosePrinter(handle);
    m_lastError = GetLastError();
    return ok;
}

std::uint32_t SpoolerWin32::lastError() const
{
    return m_lastError;
}

Spooler &Spooler::system()
{
    static SpoolerWin32 spooler;
    return spooler;
}
