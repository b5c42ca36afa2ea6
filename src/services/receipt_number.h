#pragma once

#include <QString>

// The numbers a receipt prints from a document's decimal texts. A text that
// is not a number, or a value too large to print to the hundredth, throws
// FiscalDocumentError.
class ReceiptNumber
{
public:
    // Values up to this size print exactly to the hundredth.
    static constexpr double largest = 1e13;

    // "R$ 1.234,56".
    static QString money(const QString &decimalText);
    // "2", "1.5", ".35".
    static QString quantity(const QString &decimalText);

private:
    static double checked(const QString &decimalText);
};
