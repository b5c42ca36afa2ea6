#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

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

    // The same texts appended to out as printer bytes (they are plain ASCII).
    static void appendMoney(QByteArray &out, const QString &decimalText);
    static void appendQuantity(QByteArray &out, const QString &decimalText);
    // "R$ 1.234,56" of an amount in cents.
    static void appendMoneyCents(QByteArray &out, qint64 cents);

    // A plain decimal text ("-12.345", at most 15 significant digits, below
    // 10^13) in units of 10^-decimals, rounded half away from zero on its
    // digits: the value the text's double rounds to. No value for any other
    // text, which the double reading handles.
    static std::optional<qint64> plainUnits(QStringView text, int decimals);

private:
    static double checked(const QString &decimalText);
};
