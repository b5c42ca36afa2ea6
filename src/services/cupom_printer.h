#pragma once

#include <QByteArray>
#include <QDateTime>

#include <QCoro/QCoroTask>

#include "platform/json.h"

// The receipt without fiscal value, as ESC/POS bytes, from the converted
// "Cupom" XML (the values under "Cupom" / "infCFe").
class CupomPrinter
{
public:
    enum class PaperSize { Mm80 };

    explicit CupomPrinter(PaperSize paperSize = PaperSize::Mm80) : m_paperSize(paperSize) {}

    // Completes with the receipt's bytes, dated now; throws
    // FiscalDocumentError for a decimal text that is not a number.
    QCoro::Task<QByteArray> buildReceipt(Json map) const;

    // The same receipt dated printedAt.
    QByteArray receiptBytes(const Json &map, const QDateTime &printedAt) const;

    PaperSize paperSize() const { return m_paperSize; }

private:
    PaperSize m_paperSize;
};
