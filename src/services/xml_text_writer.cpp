/*
 * Writes XML straight into one growing UTF-8 string. start() pushes each element name onto a stack
 * so end() can close the innermost one. leaf(), text(), number() and fixed() append content in
 * place. All escaping and UTF-16 to UTF-8 encoding happens in appendEscaped(). take() hands the
 * text out as a QString and empties the writer for the next use.
 */
#include "services/xml_text_writer.h"

#include <charconv>
#include <utility>

XmlTextWriter::XmlTextWriter(qsizetype expectedSize)
{
    // A negative expected size is treated as zero instead of being cast to a huge reservation.
    m_out.reserve(std::size_t(std::max<qsizetype>(0, expectedSize)));
    m_open.reserve(8);
}

void XmlTextWriter::start(QLatin1StringView name)
{
    // The name is only viewed, not copied, so the characters it points to must outlive the
    // matching end().
    startTag(name);
    m_out += '>';
}

void XmlTextWriter::start(QLatin1StringView name, QLatin1StringView attribute, QStringView value)
{
    startTag(name);
    m_out += ' ';
    m_out.append(attribute.data(), std::size_t(attribute.size()));
    m_out += "=\"";
    appendEscaped(value, true);
    m_out += "\">";
}

void XmlTextWriter::end()
{
    // Each end() must match an earlier start(); calling it with no element open reads from an
    // empty stack.
    endTag(m_open.back());
    m_open.pop_back();
}

void XmlTextWriter::leaf(QLatin1StringView name, QStringView text)
{
    // A leaf is not pushed onto the open stack, so it never needs an end().
    m_out += '<';
    m_out.append(name.data(), std::size_t(name.size()));
    m_out += '>';
    appendEscaped(text, false);
    endTag(name);
}

void XmlTextWriter::leaf(QLatin1StringView name, std::string_view utf8)
{
    m_out += '<';
    m_out.append(name.data(), std::size_t(name.size()));
    m_out += '>';
    appendUtf8(utf8);
    endTag(name);
}

void XmlTextWriter::number(std::int64_t value)
{
    // The widest int64 text is 20 characters with its sign, so 24 bytes are enough.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    m_out.append(digits, written.ptr);
}

void XmlTextWriter::fixed(std::int64_t units, int decimals)
{
    // Digits of the magnitude, zero-padded to one more than the decimals.
    const bool negative = units < 0;
    // Negating in unsigned arithmetic also handles the most negative int64, whose magnitude does
    // not fit in a signed value.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(units) : std::uint64_t(units);
    char digits[24];
    char *end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const std::size_t count = std::size_t(end - digits);
    if (negative)
        m_out += '-';
    if (decimals <= 0) {
        m_out.append(digits, count);
        return;
    }
    const std::size_t fraction = std::size_t(decimals);
    // units -5 with 2 decimals gives magnitude "5", count 1 ≤ 2, so the result is "-0.05". units
    // 1234 with 2 decimals goes to the branch below and gives "12.34".
    if (count <= fraction) {
        m_out += "0.";
        m_out.append(fraction - count, '0');
        m_out.append(digits, count);
        return;
    }
    m_out.append(digits, count - fraction);
    m_out += '.';
    m_out.append(digits + (count - fraction), fraction);
}

QString XmlTextWriter::take()
{
    m_open.clear();
    const QString text = QString::fromUtf8(m_out.data(), qsizetype(m_out.size()));
    // Assigning a new string releases the buffer, so a reused writer starts from zero capacity.
    m_out = std::string();
    return text;
}

void XmlTextWriter::startTag(QLatin1StringView name)
{
    m_open.push_back(name);
    m_out += '<';
    m_out.append(name.data(), std::size_t(name.size()));
}

void XmlTextWriter::endTag(QLatin1StringView name)
{
    m_out += "</";
    m_out.append(name.data(), std::size_t(name.size()));
    m_out += '>';
}

void XmlTextWriter::appendUtf8(std::string_view utf8)
{
    // Plain ASCII text (every amount and code) goes as it is; anything else
    // takes the checks of the UTF-16 path.
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // A single byte outside printable ASCII, or a markup character, sends the whole text
        // through the UTF-16 path. Only plain ASCII is copied directly.
        if (u < 0x20 || u >= 0x80 || c == '&' || c == '<' || c == '>') {
            appendEscaped(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), false);
            return;
        }
    }
    m_out += utf8;
}

void XmlTextWriter::appendEscaped(QStringView text, bool inAttribute)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= 0x20) {
                switch (c) {
                case u'&': m_out += "&amp;"; break;
                case u'<': m_out += "&lt;"; break;
                case u'>': m_out += "&gt;"; break;
                case u'"':
                    if (inAttribute)
                        m_out += "&quot;";
                    else
                        m_out += '"';
                    break;
                default: m_out += char(c); break;
                }
            } else if (c == u'\t' || c == u'\n' || c == u'\r') {
                m_out += char(c);
            }
            continue;
        }
        if (c < 0x800) {
            // Two-byte form: U+00E9 gives 0xC3 0xA9.
            m_out += char(0xC0 | (c >> 6));
            m_out += char(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A valid pair is joined into one code point: U+1F600 gives 0xF0 0x9F 0x98 0x80.
            const char32_t u = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
            m_out += char(0xF0 | (u >> 18));
            m_out += char(0x80 | ((u >> 12) & 0x3F));
            m_out += char(0x80 | ((u >> 6) & 0x3F));
            m_out += char(0x80 | (u & 0x3F));
            continue;
        }
        // The two noncharacters U+FFFE and U+FFFF are dropped, matching the byte-level escaper of
        // the element tree writer.
        if (c == 0xFFFE || c == 0xFFFF)
            continue;
        // An unpaired surrogate is written as U+FFFD.
        const char16_t written = QChar::isSurrogate(c) ? char16_t(QChar::ReplacementCharacter) : c;
        // Every remaining BMP unit, including the U+FFFD substitute (0xEF 0xBF 0xBD), takes the
        // three-byte form.
        m_out += char(0xE0 | (written >> 12));
        m_out += char(0x80 | ((written >> 6) & 0x3F));
        m_out += char(0x80 | (written & 0x3F));
    }
}
