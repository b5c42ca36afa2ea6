#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads receipt bytes back: the printed text lines, the commands with their bytes,
// and a markup view where every command shows inline as "[name]" in its line.
// Unknown commands and truncated ones throw std::runtime_error.
class EscPosDecoder
{
public:
    struct Command
    {
        QString name;      // e.g. "ESC a 1", "GS ! 17", "QR store", "GS V 0"
        QByteArray bytes;  // the command's bytes as sent
        int line = 0;      // index of the text line it was sent in
    };

    QStringList lines;     // text between line feeds; what follows the last one makes a last line
    QList<Command> commands;
    QStringList markup;    // the lines with commands inline: "[ESC E 1]TOTAL[ESC E 0]"

    static EscPosDecoder decode(const QByteArray &bytes);

    // The names of the commands, in order.
    QStringList commandNames() const;
    // The data of every QR store command, in order.
    QStringList qrData() const;
};
