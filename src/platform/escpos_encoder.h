#pragma once

#include <QByteArray>
#include <QString>

// Text to printer bytes in Windows-1252 (the printer's code table 16).
// Typographic apostrophe and acute accent become "'", the closing guillemet '"',
// the no-break space a blank and the bullet "."; tabs and line breaks become blanks;
// any other character the table lacks, control characters included, becomes "?",
// so document text can never carry a printer command. Text is composed (NFC)
// before it is encoded.
class EscPosEncoder
{
public:
    static QByteArray encode(const QString &text);
    // The same appended to out.
    static void encodeInto(QByteArray &out, const QString &text);
    // The text as the printer shows it, one character per byte that encode()
    // sends: what layouts measure, one character a column.
    static QString printable(const QString &text);
    // The reverse, for printable bytes (used to read receipts back).
    static QString decode(const QByteArray &bytes);
};
