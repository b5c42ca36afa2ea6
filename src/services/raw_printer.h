#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "platform/native_arena.h"
#include "platform/spooler.h"

// Sends byte lists as one raw document of one page to a printer queue.
// Native blocks of the job come from the arena; the caller releases it when
// the job ends.
class RawPrinter
{
public:
    RawPrinter(const QString &printerName, NativeArena &arena, Spooler &spooler = Spooler::current());

    // True when the page was started and every list was written whole.
    // Throws PrintError when the printer cannot be opened, the document not
    // started, a write comes up short, or the spooler refuses the document
    // at its end.
    bool printLines(const QList<QByteArray> &lines);

private:
    void startJob();
    bool writeLine(const QByteArray &line);
    // Ends page and document and closes the printer; the error code when the
    // document was refused at its end.
    std::optional<std::uint32_t> endJob();

    QString m_printerName;
    NativeArena &m_arena;
    Spooler &m_spooler;
    SpoolerHandle *m_handle = nullptr;
};
