/*
 * Implements TextMask. apply() first reduces the input to its ASCII digits with digitsOf(). It
 * then walks the pattern, putting the next digit into each '#' and copying the other characters,
 * and stops as soon as the digits run out.
 */
#include "platform/text_mask.h"

#include <utility>

namespace {

constexpr QChar kDigit = u'#';

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

TextMask::TextMask(QString pattern)
    : m_pattern(std::move(pattern))
{
}

int TextMask::digitCount() const
{
    return int(m_pattern.count(kDigit));
}

QString TextMask::apply(const QString &text) const
{
    const QString digits = digitsOf(text);
    // With no pattern the digits are returned as they are.
    if (m_pattern.isEmpty())
        return digits;
    QString out;
    out.reserve(m_pattern.size());
    qsizetype next = 0;
    for (const QChar slot : m_pattern) {
        // With "#####-###", "12345" gives "12345" without the dash, and "123456" gives "12345-6".
        if (next >= digits.size())
            break;
        if (slot == kDigit)
            out.append(digits.at(next++));
        else
            out.append(slot);
    }
    return out;
}

bool TextMask::isComplete(const QString &text) const
{
    const QString digits = digitsOf(text);
    // Both tests are needed: "12345678" has the right count but becomes "12345-678", which differs
    // from the text.
    return digits.size() == digitCount() && apply(digits) == text;
}

QString TextMask::digitsOf(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isAsciiDigit(c))
            out.append(c);
    }
    return out;
}
