#pragma once

#include "platform/spooler.h"

#include <chrono>
#include <memory>
#include <string>

class CupsLibrary;

// Raw jobs to a CUPS queue: each document is sent as it is
// (application/vnd.cups-raw), one job per document. The end of a document
// waits, at most jobWaitLimit, for the job to be completed: a job the
// scheduler refuses, cancels or aborts fails endDocPrinter, and one that is
// held, stopped or still unfinished at the limit is cancelled and fails it.
// libcups is loaded at the first openPrinter; when it cannot be loaded,
// openPrinter fails with SpoolerError::ModuleNotFound.
class SpoolerCups : public Spooler
{
public:
    explicit SpoolerCups(std::chrono::milliseconds jobWaitLimit = std::chrono::seconds(10),
                         std::string libraryFile = "libcups.so.2");
    ~SpoolerCups() override;
    SpoolerCups(const SpoolerCups &) = delete;
    SpoolerCups &operator=(const SpoolerCups &) = delete;

    int openPrinter(const char16_t *printerName, SpoolerHandle *handle, void *defaults) override;
    std::uint32_t startDocPrinter(SpoolerHandle handle, std::uint32_t level,
                                  const SpoolerDocInfo *docInfo) override;
    int startPagePrinter(SpoolerHandle handle) override;
    int writePrinter(SpoolerHandle handle, const void *buffer, std::uint32_t length,
                     std::uint32_t *written) override;
    int endPagePrinter(SpoolerHandle handle) override;
    int endDocPrinter(SpoolerHandle handle) override;
    int closePrinter(SpoolerHandle handle) override;
    std::uint32_t lastError() const override;

private:
    int fail(std::uint32_t code);
    int succeed();
    const CupsLibrary *library();

    std::chrono::milliseconds m_jobWaitLimit;
    std::uint32_t m_lastError = SpoolerError::Success;
    std::string m_libraryFile;
    std::unique_ptr<CupsLibrary> m_library;
};
