/*
 * Converts numbers and text to and from the forms the fiscal documents use. fixed rounds through a
 * long decimal expansion of the stored double, not through binary arithmetic, and scaled builds on
 * it to give whole units. cut counts code points so a surrogate pair stays whole. fromDeviceBytes
 * tries UTF-8 and falls back to a Windows-1252 table for bytes 0x80 to 0x9F, and fromBase64
 * accepts wrapped base64.
 */
#include "services/fiscal_text.h"

#include <charconv>
#include <cmath>

#include <QStringDecoder>

QString FiscalText::digitsOf(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        // Only ASCII 0–9 are kept; other Unicode digits are dropped.
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

std::string FiscalText::fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return "0." + std::string(std::size_t(decimals), '0');
    // Twenty further digits show every real that is not a tie as such: the
    // digit after the last kept one decides.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                      decimals + 20);
    if (result.ec != std::errc())
        return "0." + std::string(std::size_t(decimals), '0');
    std::string digits(buffer, result.ptr);
    const std::size_t point = digits.find('.');
    // The digit after the last kept one decides the rounding: 2.675 is stored as 2.67499…, which
    // gives '4' and so "2.67", while 0.125 is exact and its '5' rounds up to "0.13".
    const bool up = digits[point + std::size_t(decimals) + 1] >= '5';
    digits.resize(point + std::size_t(decimals) + 1);
    // The carry moves left past the point: 0.999 at two decimals turns "0.99" into "1.00".
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[std::size_t(i)] == '.')
                continue;
            if (digits[std::size_t(i)] == '9') {
                digits[std::size_t(i)] = '0';
                continue;
            }
            ++digits[std::size_t(i)];
            break;
        }
        // When every digit overflowed, as with "99.99" becoming "00.00", a leading 1 gives
        // "100.00".
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    // A negative value that rounds to zero, such as -0.001 at two decimals, is printed without a
    // sign.
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + digits : digits;
}

qint64 FiscalText::scaled(double value, int decimals)
{
    // The point is dropped from the rounded text, so 12.345 at two decimals gives "12.35" and then
    // 1235; a text that does not parse into qint64 gives 0.
    const std::string text = fixed(value, decimals);
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != '.')
            digits.push_back(c);
    }
    qint64 units = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), units);
    return result.ec == std::errc() ? units : 0;
}

QString FiscalText::cut(const QString &text, qsizetype limit)
{
    qsizetype end = 0;
    // A surrogate pair counts as one character but advances end by two: with a limit of 2, "a😀b"
    // keeps "a😀".
    for (qsizetype count = 0; end < text.size() && count < limit; ++count)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Only 0x80–0x9F go through the table; every other byte keeps its Latin-1 code point.
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

} // namespace

QString FiscalText::fromDeviceBytes(const QByteArray &bytes)
{
    // A single stateless decode means hasError reflects the whole input, so one invalid sequence
    // sends all the bytes to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

std::optional<QByteArray> FiscalText::fromBase64(const QString &text)
{
    QByteArray encoded = text.toLatin1();
    // Line breaks, spaces and tabs are removed so that wrapped base64 decodes as one block.
    encoded.removeIf([](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
    if (encoded.isEmpty())
        return std::nullopt;
    // With abort mode, any invalid character gives nothing at all rather than a partly decoded
    // result.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}
