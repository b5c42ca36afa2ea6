/*
 * Formats doubles as decimal and pt_BR money text. It first takes the shortest round-trip decimal
 * text of a value, then rounds that text digit by digit, ties away from zero. fixed feeds toCents
 * and brl. brl regroups fixed's output with dots and a comma, and the currency variants put a
 * symbol in front.
 */
#include "platform/money_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The shortest decimal text of |value| that reads back as the same double:
// what the value means, free of the binary noise below it.
std::string shortestDigits(double value)
{
    // Room for the fixed text of the largest finite double (309 digits).
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

// Rounds the decimal text `digits` ("123.4567") to `decimals` places, ties
// away from zero, and gives exactly that many places.
std::string roundDecimalText(std::string digits, int decimals)
{
    std::size_t point = digits.find('.');
    if (point == std::string::npos) {
        point = digits.size();
        digits += '.';
    }
    // keep counts the characters up to the last wanted place, and missing places are padded with
    // zeros.
    const std::size_t keep = point + 1 + std::size_t(decimals);
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    // Only the first dropped digit matters: "0.045" at 2 places sees '5' and rounds "0.04" up to
    // "0.05".
    const bool up = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    // The carry runs leftwards over the point and turns nines into zeros; a carry past the first
    // digit adds a leading 1, so "9.995" gives "10.00".
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            char &c = digits[std::size_t(i)];
            if (c == '.')
                continue;
            if (c == '9') {
                c = '0';
                continue;
            }
            ++c;
            break;
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    // With no places the point is dropped: "2.5" becomes "3." and then "3".
    if (decimals == 0)
        digits.pop_back();
    return digits;
}

QString groupThousands(const QString &whole)
{
    QString grouped;
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes before each digit that has a multiple of three digits after it: "1234567"
        // gives "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            grouped += u'.';
        grouped += whole[i];
    }
    return grouped;
}

} // namespace

namespace MoneyText {

std::string fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    const std::string digits = roundDecimalText(shortestDigits(value), decimals);
    // A value that rounds to all zeros, such as -0.001, gets no minus sign.
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + digits : digits;
}

QString fixedText(double value, int decimals)
{
    return QString::fromStdString(fixed(value, decimals));
}

qint64 toCents(double value)
{
    // The bound keeps the cent count within 64 bits; a non-finite or larger value gives 0.
    if (!std::isfinite(value) || std::fabs(value) >= 9e15)
        return 0;
    const std::string text = fixed(value, 2);
    qint64 cents = 0;
    // Collects the digits and skips the point and the sign: "-1.50" gives 150, then -150.
    for (char c : text) {
        if (c >= '0' && c <= '9')
            cents = cents * 10 + (c - '0');
    }
    return text.front() == '-' ? -cents : cents;
}

double fromCents(qint64 cents)
{
    return double(cents) / 100.0;
}

QString brl(double value)
{
    const QString text = fixedText(value, 2);
    const bool negative = text.startsWith(u'-');
    const QString unsignedText = negative ? text.mid(1) : text;
    const qsizetype point = unsignedText.indexOf(u'.');
    const QString whole = groupThousands(unsignedText.left(point));
    return (negative ? QStringLiteral("-") : QString()) + whole + u',' + unsignedText.mid(point + 1);
}

QString currency(double value)
{
    return QStringLiteral("R$\u00A0") + brl(value);
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    char buffer[64];
    // Without a format, to_chars may give exponent text such as "1e+20", which keeps its form;
    // only plain integer text gets ".0".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return QStringLiteral("-");
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

QString plainCurrency(double value)
{
    return QStringLiteral("R$") + plainNumber(value);
}

} // namespace MoneyText

QString MoneyText::brlAfterSymbol(double value)
{
    return QStringLiteral("R$") + brl(value);
}

QString MoneyText::brlAfterSymbolSpaced(double value)
{
    return QStringLiteral("R$ ") + brl(value);
}
