#pragma once

#include <QDateTime>
#include <QString>

// Text forms the receipts print. Decimal texts use a point as decimal separator;
// one that is not a finite number throws FiscalDocumentError.
class FiscalDocumentFormat
{
public:
    // Locale-free reading of a document's decimal text.
    static double decimal(const QString &text);

    // "R$ 1.234,56": two decimals, ties away from zero on the decimal value;
    // beyond R$ 10^13 it throws FiscalDocumentError.
    static QString money(const QString &decimalText);
    static QString money(double value);

    // At most two decimals, no grouping, trailing zeros dropped and no zero before the
    // point: "2", "1.5", ".35", "0".
    static QString quantity(const QString &decimalText);
    static QString quantity(double value);

    // "dd/MM/yyyy HH:mm:ss".
    static QString dateTime(const QDateTime &dateTime);

    // Groups of four characters from the left, joined by blanks.
    static QString accessKey(const QString &key);

    // "12.345.678/0001-90" and "123.456.789-09" for texts of 14 and 11 digits; other texts as they are.
    static QString cnpj(const QString &digits);
    static QString cpf(const QString &digits);

    // The name of a SEFAZ payment code ("01" Dinheiro ...); "" for a code outside the table.
    static QString paymentName(const QString &code);

    // The decimal text of a value with two decimals: "12.50".
    static QString fixed2(double value);

private:
    static constexpr long long kMaxCents = 1'000'000'000'000'000;
    static long long cents(double value);
};
