#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include "fuzz_check.h"
#include "support/escpos_decoder.h"

// Every line of a receipt fits the 80 mm paper's 48 columns, a character
// printed at double width ("GS ! n", n's high nibble) taking two or more. The
// bytes must read back as the known commands and text: anything else (a
// control byte of a document's text reaching the printer) escapes the decoder.
inline void checkReceiptColumns(const QByteArray &bytes)
{
    static const QRegularExpression size(QStringLiteral("\\[GS ! (\\d+)\\]|\\[[^\\]]*\\]"));
    const EscPosDecoder receipt = EscPosDecoder::decode(bytes);
    int width = 1;
    for (const QString &line : receipt.markup) {
        qsizetype columns = 0;
        qsizetype from = 0;
        for (auto match = size.globalMatch(line); match.hasNext();) {
            const QRegularExpressionMatch command = match.next();
            columns += (command.capturedStart() - from) * width;
            from = command.capturedEnd();
            if (command.hasCaptured(1))
                width = ((command.captured(1).toInt() >> 4) & 0x7) + 1;
        }
        columns += (line.size() - from) * width;
        FUZZ_CHECK(columns <= 48);
    }
}
