#pragma once

#include "platform/fiscal_document.h"

#include <QByteArray>
#include <QDateTime>

#include <QCoro/QCoroTask>

// The fiscal receipt (DANFE) of an authorised CF-e SAT or NFC-e, as ESC/POS bytes.
class CustomPrinter
{
public:
    enum class PaperSize { Mm80 };

    explicit CustomPrinter(PaperSize paperSize = PaperSize::Mm80) : m_paperSize(paperSize) {}

    // Completes with the receipt's bytes, dated now; throws FiscalDocumentError for an
    // item without quantity or unit price, or a decimal text that is not a number.
    QCoro::Task<QByteArray> buildReceipt(FiscalDocument document) const;

    // The same receipt dated printedAt.
    QByteArray receiptBytes(const FiscalDocument &document, const QDateTime &printedAt) const;

    PaperSize paperSize() const { return m_paperSize; }

private:
    PaperSize m_paperSize;
};
