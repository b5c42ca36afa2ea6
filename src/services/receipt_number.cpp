/*
 * Turns a document's decimal texts into the money and quantity texts a receipt prints. Each path
 * first tries an exact integer reading of the text in hundredths (plainUnits, or
 * receiptExactHundredths for quantities) and formats that integer with digit routines. Texts it
 * rejects fall back to FiscalDocumentFormat's double reading, after checked bounds the value by
 * largest or throws FiscalDocumentError.
 */
#include "services/receipt_number.h"

#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Hundredths of a quantity text that needs no rounding (at most two decimals
// once its trailing zeros are dropped): its double times 100 is that integer.
std::optional<qint64> receiptExactHundredths(QStringView text)
{
    qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return ReceiptNumber::plainUnits(text, 2);
    qsizetype end = text.size();
    // Trailing zeros after the point are dropped before counting decimals: "1.500" counts one
    // decimal, "1.005" three.
    while (end > point + 1 && text[end - 1] == u'0')
        --end;
    // More than two decimals would need rounding, so no value; the caller then takes the double
    // path.
    if (end - point - 1 > 2)
        return std::nullopt;
    // plainUnits reads the whole text, trailing zeros included, which at two decimals only adds
    // zero digits: "1.500" gives 150.
    return ReceiptNumber::plainUnits(text, 2);
}

void receiptAppendDigits(QByteArray &out, std::uint64_t value, int minimum = 1)
{
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const qsizetype count = end - digits;
    // Left-pads with zeros up to minimum: 5 with minimum 2 gives "05".
    if (count < minimum)
        out.append(minimum - count, '0');
    out.append(digits, count);
}

} // namespace

std::optional<qint64> ReceiptNumber::plainUnits(QStringView text, int decimals)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    // A leading minus is noted and skipped; the rest is read as a magnitude and the sign applied
    // at the end.
    const bool negative = size > 0 && text[0] == u'-';
    if (negative)
        ++i;
    const auto isDigit = [&](qsizetype at) { return at < size && text[at] >= u'0' && text[at] <= u'9'; };
    // The first character after the sign must be a digit, so "", ".5" and "+1" give no value.
    if (!isDigit(i))
        return std::nullopt;
    qint64 integer = 0;
    int integerDigits = 0;  // without leading zeros
    int significant = 0;    // from the first to the last digit other than zero
    int pendingZeros = 0;   // zeros after the last significant digit so far
    // significant spans from the first to the last nonzero digit across integer and fraction,
    // zeros counted only once a later nonzero follows: "100.05" gives 5, "100" gives 1.
    const auto countDigit = [&](char16_t c) {
        if (c == u'0') {
            if (significant > 0)
                ++pendingZeros;
            return;
        }
        significant += pendingZeros + 1;
        pendingZeros = 0;
    };
    for (; isDigit(i); ++i) {
        const char16_t c = text[i].unicode();
        // Leading zeros are skipped; more than 13 integer digits gives no value, keeping integer
        // below 10^13.
        if (integerDigits > 0 || c != u'0') {
            if (++integerDigits > 13)
                return std::nullopt;
            integer = integer * 10 + (c - u'0');
        }
        countDigit(c);
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < size) {
        // Anything after the integer digits must be a point followed by a digit, so "1.", "1e5"
        // and "1,5" give no value.
        if (text[i] != u'.' || !isDigit(i + 1))
            return std::nullopt;
        for (++i; isDigit(i); ++i) {
            const char16_t c = text[i].unicode();
            // Digits up to decimals are kept and the first one past them alone decides rounding:
            // "1.005" at 2 decimals keeps 00, rounds up on 5 and gives 101, while "1.0049" gives
            // 100.
            if (fractionDigits < decimals)
                fraction = fraction * 10 + (c - u'0');
            else if (fractionDigits == decimals)
                roundUp = c >= u'5';
            ++fractionDigits;
            countDigit(c);
        }
        // Any character after the fraction digits rejects the whole text.
        if (i < size)
            return std::nullopt;
    }
    // More than 15 significant digits gives no value, leaving such texts to the double path.
    if (significant > 15)
        return std::nullopt;
    // Short fractions are scaled up: "1.5" at 2 decimals reads fraction 5, then 50.
    for (int d = fractionDigits; d < decimals; ++d)
        fraction *= 10;
    qint64 scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    // Rounding is done on the magnitude before the sign is applied, so it goes half away from
    // zero: "-12.345" at 2 decimals gives 1235, returned as -1235.
    const qint64 units = integer * scale + fraction + (roundUp ? 1 : 0);
    return negative ? -units : units;
}

QString ReceiptNumber::money(const QString &decimalText)
{
    // Exact path when plainUnits reads the text; otherwise checked reads and bounds the double for
    // FiscalDocumentFormat to format.
    if (const auto cents = plainUnits(decimalText, 2)) {
        QByteArray bytes;
        appendMoneyCents(bytes, *cents);
        return QString::fromLatin1(bytes);
    }
    return FiscalDocumentFormat::money(checked(decimalText));
}

QString ReceiptNumber::quantity(const QString &decimalText)
{
    QByteArray bytes;
    appendQuantity(bytes, decimalText);
    return QString::fromLatin1(bytes);
}

void ReceiptNumber::appendMoney(QByteArray &out, const QString &decimalText)
{
    if (const auto cents = plainUnits(decimalText, 2)) {
        appendMoneyCents(out, *cents);
        return;
    }
    out.append(FiscalDocumentFormat::money(checked(decimalText)).toLatin1());
}

void ReceiptNumber::appendMoneyCents(QByteArray &out, qint64 cents)
{
    // As FiscalDocumentFormat::money: the sign before "R$", thousands
    // grouped with points, the cents after a comma.
    if (cents < 0)
        out.append('-');
    // Negating in unsigned arithmetic keeps the most negative qint64 representable.
    const std::uint64_t magnitude = cents < 0 ? 0 - std::uint64_t(cents) : std::uint64_t(cents);
    out.append("R$ ", 3);
    const std::uint64_t integer = magnitude / 100;
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, integer).ptr;
    const qsizetype count = end - digits;
    // A point goes before each digit that starts a group of three counted from the right: 1234567
    // cents has integer digits "12345", written "12.345", then ",67".
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            out.append('.');
        out.append(digits[i]);
    }
    out.append(',');
    // Cents always take two digits: 5 cents prints ",05".
    receiptAppendDigits(out, magnitude % 100, 2);
}

void ReceiptNumber::appendQuantity(QByteArray &out, const QString &decimalText)
{
    const auto hundredths = receiptExactHundredths(decimalText);
    // Quantities that are not plain or need more than two decimals are formatted from the bounded
    // double.
    if (!hundredths) {
        out.append(FiscalDocumentFormat::quantity(checked(decimalText)).toLatin1());
        return;
    }
    // As FiscalDocumentFormat::quantity: no zero before the point, trailing zeros dropped.
    const std::uint64_t magnitude = *hundredths < 0 ? 0 - std::uint64_t(*hundredths) : std::uint64_t(*hundredths);
    // Zero prints "0" with no sign, "-0" included.
    if (magnitude == 0) {
        out.append('0');
        return;
    }
    if (*hundredths < 0)
        out.append('-');
    // Below one unit no integer digits print: 35 hundredths gives ".35".
    if (magnitude >= 100)
        receiptAppendDigits(out, magnitude / 100);
    const int fraction = int(magnitude % 100);
    // The second decimal prints only when nonzero: 150 hundredths gives "1.5", 200 gives "2".
    if (fraction != 0) {
        out.append('.').append(char('0' + fraction / 10));
        if (fraction % 10 != 0)
            out.append(char('0' + fraction % 10));
    }
}

double ReceiptNumber::checked(const QString &decimalText)
{
    const double value = FiscalDocumentFormat::decimal(decimalText);
    // The negated comparison also fails for NaN, so a NaN reading throws like an out-of-range
    // value.
    if (!(std::fabs(value) <= largest))
        throw FiscalDocumentError("valor fora do limite: \"" + decimalText.toStdString() + "\"");
    return value;
}
