#pragma once

#include "platform/spooler.h"

// The Windows print spooler (winspool).
class SpoolerWin32 : public Spooler
{
public:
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
    // Taken right after each call, so nothing in between can overwrite it.
    std::uint32_t m_lastError = SpoolerError::Success;
};
