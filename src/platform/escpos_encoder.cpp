/*
 * Maps Unicode text to one Windows-1252 byte per character. A few characters are replaced first,
 * then printable ASCII and 0xA0 to 0xFF keep their code points, then the 0x80 to 0x9F table is
 * searched, and anything else becomes '?'. decode() maps bytes back, so printable() gives the text
 * exactly as the printer receives it.
 */
#include "platform/escpos_encoder.h"

#include <QList>

namespace {

// Windows-1252 0x80..0x9F; 0 where the table has no character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char replaced(char32_t c)
{
    switch (c) {
    case 0x2019: case 0x00B4: return '\'';
    case 0x00BB: return '"';
    case 0x00A0: case '\t': case '\n': case '\r': return ' ';
    case 0x2022: return '.';
    default: return 0;
    }
}

char toByte(char32_t c)
{
    // U+2019 and the bullet U+2022 are in the table at 0x92 and 0x95, but they come out as ' and .
    // because this check runs first.
    if (const char r = replaced(c))
        return r;
    // Controls below 0x20 and DEL fall through to '?'.
    if (c >= 0x20 && c < 0x7F)
        return char(c);
    if (c >= 0xA0 && c <= 0xFF)
        return char(c);
    for (int i = 0; i < 32; ++i) {
        // The nonzero test keeps U+0000 from matching an empty slot and being sent as 0x81.
        if (kHigh[i] != 0 && kHigh[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QByteArray EscPosEncoder::encode(const QString &text)
{
    QByteArray out;
    encodeInto(out, text);
    return out;
}

void EscPosEncoder::encodeInto(QByteArray &out, const QString &text)
{
    out.reserve(out.size() + text.size());
    // NFC never changes pure ASCII, so that text skips normalisation.
    if (isAscii(text)) {
        for (const QChar c : text)
            out.append(toByte(c.unicode()));
        return;
    }
    // Composed first, so a letter typed with a combining accent prints as one character.
    for (const char32_t c : text.normalized(QString::NormalizationForm_C).toUcs4())
        out.append(toByte(c));
}

QString EscPosEncoder::printable(const QString &text)
{
    return decode(encode(text));
}

QString EscPosEncoder::decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            out.append(kHigh[u - 0x80] ? QChar(kHigh[u - 0x80]) : QChar(0xFFFD));
        else
            out.append(QChar(u));
    }
    return out;
}
