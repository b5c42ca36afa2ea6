#pragma once

#include <cstdint>

// Raw print jobs through the system's print spooler. The calls keep the shape
// of the Windows spooler: BOOL-like int results (0 on failure), a printer
// handle written into a caller-owned cell, and lastError() giving the
// GetLastError-style code of the most recent call.
using SpoolerHandle = void *;

// Level-1 document information: document name, output file (may be null) and
// data type ("RAW"), all NUL-terminated UTF-16 texts.
struct SpoolerDocInfo
{
    char16_t *docName = nullptr;
    char16_t *outputFile = nullptr;
    char16_t *dataType = nullptr;
};

// The codes of the Windows spooler that our backends and fakes report.
namespace SpoolerError {
constexpr std::uint32_t Success = 0;
constexpr std::uint32_t InvalidHandle = 6;
constexpr std::uint32_t NotEnoughMemory = 8;
constexpr std::uint32_t NotReady = 21;
constexpr std::uint32_t WriteFault = 29;
constexpr std::uint32_t GenFailure = 31;
constexpr std::uint32_t PrintCancelled = 63;
constexpr std::uint32_t InvalidParameter = 87;
constexpr std::uint32_t InvalidLevel = 124;
constexpr std::uint32_t ModuleNotFound = 126;
constexpr std::uint32_t FileTooLarge = 223;
constexpr std::uint32_t Timeout = 1460;
constexpr std::uint32_t ServerUnavailable = 1722;
constexpr std::uint32_t InvalidPrinterName = 1801;
constexpr std::uint32_t InvalidDataType = 1804;
constexpr std::uint32_t NoStartDoc = 3003;
}

class Spooler
{
public:
    virtual ~Spooler() = default;

    virtual int openPrinter(const char16_t *printerName, SpoolerHandle *handle, void *defaults) = 0;
    // The job id, or 0 on failure.
    virtual std::uint32_t startDocPrinter(SpoolerHandle handle, std::uint32_t level,
                                          const SpoolerDocInfo *docInfo) = 0;
    virtual int startPagePrinter(SpoolerHandle handle) = 0;
    virtual int writePrinter(SpoolerHandle handle, const void *buffer, std::uint32_t length,
                             std::uint32_t *written) = 0;
    virtual int endPagePrinter(SpoolerHandle handle) = 0;
    // 0 when the spooler refuses the document at its end (too large, job
    // cancelled or aborted): the document is not printed.
    virtual int endDocPrinter(SpoolerHandle handle) = 0;
    virtual int closePrinter(SpoolerHandle handle) = 0;
    virtual std::uint32_t lastError() const = 0;

    // The spooler print jobs go to: the one set by setCurrent(), else the
    // system's.
    static Spooler &current();
    // nullptr goes back to the system's spooler. The caller keeps ownership.
    static void setCurrent(Spooler *spooler);
    static Spooler &system();
};
