/*
 * Parses an ESC/POS byte stream back into plain text lines. It also builds a parallel markup view
 * where each recognised command appears as [name] inside its line, and a list of commands with
 * their raw bytes and the index of the line they fall on. Reader checks the bounds of every
 * look-ahead and throws on truncation, and unknown commands and stray control bytes throw too, so
 * a test fails at once. Printable bytes are gathered and passed to EscPosEncoder::decode only when
 * a command or a line end forces it, so text spanning several bytes is decoded whole.
 */
#include "support/escpos_decoder.h"

#include "platform/escpos_encoder.h"

#include <stdexcept>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

struct Reader
{
    const QByteArray &bytes;
    qsizetype pos = 0;

    unsigned char at(qsizetype offset) const
    {
        if (pos + offset >= bytes.size())
            throw std::runtime_error("truncated ESC/POS command at byte " + std::to_string(pos));
        return static_cast<unsigned char>(bytes[pos + offset]);
    }
};

QString qrName(unsigned char fn, const QByteArray &params)
{
    const auto p = [&](int i) { return i < params.size() ? int(static_cast<unsigned char>(params[i])) : -1; };
    switch (fn) {
    case 'A': return QStringLiteral("QR model %1").arg(p(0) - '0');
    case 'C': return QStringLiteral("QR module %1").arg(p(0));
    case 'E': {
        static const char *levels = "LMQH";
        // A parameter byte '1' gives level M; a missing or out-of-range byte prints '?'.
        const int level = p(0) - 48;
        return QStringLiteral("QR level %1").arg(level >= 0 && level < 4 ? QChar(levels[level]) : QChar('?'));
    }
    case 'P': return QStringLiteral("QR store");
    case 'Q': return QStringLiteral("QR print");
    default: return QStringLiteral("QR fn %1").arg(int(fn));
    }
}

} // namespace

EscPosDecoder EscPosDecoder::decode(const QByteArray &bytes)
{
    EscPosDecoder out;
    Reader r{bytes};
    QByteArray text;
    QString mark;
    QString plain;

    const auto flushText = [&] {
        const QString decoded = EscPosEncoder::decode(text);
        mark += decoded;
        plain += decoded;
        text.clear();
    };
    const auto command = [&](const QString &name, qsizetype length) {
        flushText();
        // The line index is the count of finished lines, which is the line this command lands on.
        out.commands.append({name, bytes.mid(r.pos, length), int(out.markup.size())});
        mark += QLatin1Char('[') + name + QLatin1Char(']');
        r.pos += length;
    };
    const auto endLine = [&] {
        flushText();
        out.markup.append(mark);
        out.lines.append(plain);
        mark.clear();
        plain.clear();
    };

    while (r.pos < bytes.size()) {
        const char b = bytes[r.pos];
        if (b == LF) {
            endLine();
            ++r.pos;
        } else if (b == ESC) {
            const unsigned char c = r.at(1);
            switch (c) {
            case '@': command(QStringLiteral("ESC @"), 2); break;
            // Takes both the digit form and the raw form of the alignment byte; e.g. '1' and 0x01
            // both print "ESC a 1".
            case 'a': command(QStringLiteral("ESC a %1").arg(int(r.at(2)) >= '0' ? int(r.at(2)) - '0' : int(r.at(2))), 3); break;
            case 'E': command(QStringLiteral("ESC E %1").arg(int(r.at(2))), 3); break;
            case 't': command(QStringLiteral("ESC t %1").arg(int(r.at(2))), 3); break;
            case 'd': command(QStringLiteral("ESC d %1").arg(int(r.at(2))), 3); break;
            default: throw std::runtime_error("unknown ESC command " + std::to_string(int(c)));
            }
        } else if (b == GS) {
            const unsigned char c = r.at(1);
            if (c == '!') {
                command(QStringLiteral("GS ! %1").arg(int(r.at(2))), 3);
            } else if (c == 'V') {
                const int m = r.at(2);
                // Cut modes 65 and 66 carry one more byte, so the command is four bytes long.
                if (m == 65 || m == 66)
                    command(QStringLiteral("GS V %1 %2").arg(m).arg(int(r.at(3))), 4);
                else
                    command(QStringLiteral("GS V %1").arg(m), 3);
            } else if (c == '(' && r.at(2) == 'k') {
                // The two bytes after GS ( k give the parameter length, low byte first, which
                // counts the symbol and function bytes; the whole command is 5 + length bytes,
                // e.g. length 3 covers bytes 0 to 7.
                const int length = r.at(3) | (r.at(4) << 8);
                if (length < 2)
                    throw std::runtime_error("GS ( k with fewer than 2 parameter bytes");
                r.at(4 + length); // bounds check of the whole command
                const unsigned char fn = r.at(6);
                const QByteArray params = bytes.mid(r.pos + 7, length - 2);
                if (r.at(5) != '1')
                    throw std::runtime_error("GS ( k for a symbol other than QR");
                command(qrName(fn, params), 5 + length);
            } else {
                throw std::runtime_error("unknown GS command " + std::to_string(int(c)));
            }
        } else if (static_cast<unsigned char>(b) < 0x20 || b == 0x7F) {
            throw std::runtime_error("unexpected control byte " + std::to_string(int(b)));
        } else {
            text.append(b);
            ++r.pos;
        }
    }
    flushText();
    // Text after the last line feed still forms a final line, and a stream ending in a line feed
    // adds no empty one.
    if (!mark.isEmpty()) {
        out.markup.append(mark);
        out.lines.append(plain);
    }
    return out;
}

QStringList EscPosDecoder::commandNames() const
{
    QStringList names;
    for (const Command &c : commands)
        names.append(c.name);
    return names;
}

QStringList EscPosDecoder::qrData() const
{
    QStringList data;
    // A store command's first eight bytes are the prefix, length, symbol, function and one
    // parameter byte, so the rest is the stored data.
    for (const Command &c : commands) {
        if (c.name == QLatin1String("QR store"))
            data.append(EscPosEncoder::decode(c.bytes.mid(8)));
    }
    return data;
}
