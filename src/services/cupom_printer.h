#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include "platform/json.h"

// The receipt without fiscal value, as ESC/POS bytes, from the converted
// "Cupom" XML (the values under "Cupom" / "infCFe").
class CupomPrinter
{
public:
    enum class PaperSize { Mm80 };

    explicit CupomPrinter(PaperSize paperSize = PaperSize::Mm80) : m_paperSize(paperSize) {}

    // Completes with the receipt's bytes from the "Cupom" XML text, dated now;
    // throws FiscalDocumentError for a decimal text that is not a number and
    // std::runtime_error for XML that cannot be read.
    QCoro::Task<QByteArray> buildReceipt(QString cupomXml) const;

    // The receipt from the converted XML, dated printedAt.
    QByteArray receiptBytes(const Json &map, const QDateTime &printedAt) const;

    PaperSize paperSize() const { return m_paperSize; }

private:
    PaperSize m_paperSize;
};
