/*
 * Parses whole decimal numbers into qint64 with std::from_chars, which ignores the locale. read
 * converts a QString to Latin-1 first, and readDigits refuses a leading minus before delegating.
 */
#include "platform/whole_number_text.h"

#include <QByteArray>

#include <charconv>

std::optional<qint64> WholeNumberText::parse(std::string_view text)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The empty check catches "". The error covers no digits and overflow beyond qint64. stop !=
    // end rejects trailing text: "12 " stops at the blank and gives no value. from_chars itself
    // accepts no plus sign and no leading blank.
    if (begin == end || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<qint64> WholeNumberText::read(const QString &text)
{
    // Latin-1 keeps a character beyond ASCII a byte that is no digit.
    const QByteArray bytes = text.toLatin1();
    return parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

std::optional<qint64> WholeNumberText::readDigits(const QString &text)
{
    if (text.startsWith(u'-'))
        return std::nullopt;
    return read(text);
}
