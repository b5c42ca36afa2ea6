#include "services/receipt_number.h"

#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"

#include <cmath>

QString ReceiptNumber::money(const QString &decimalText)
{
    return FiscalDocumentFormat::money(checked(decimalText));
}

QString ReceiptNumber::quantity(const QString &decimalText)
{
    return FiscalDocumentFormat::quantity(checked(decimalText));
}

double ReceiptNumber::checked(const QString &decimalText)
{
    const double value = FiscalDocumentFormat::decimal(decimalText);
    if (!(std::fabs(value) <= largest))
        throw FiscalDocumentError("valor fora do limite: \"" + decimalText.toStdString() + "\"");
    return value;
}
