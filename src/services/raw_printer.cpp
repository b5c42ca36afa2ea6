/*
 * Prints a list of byte lines through the spooler as one raw document of one page. printLines
 * opens the queue and starts the document (startJob), starts the page, writes the lines in order
 * (writeLine) until one fails, then ends page and document and closes the printer (endJob). The
 * handle and every native block handed to the spooler come from the arena, so m_handle stays
 * usable only while the arena's blocks do. startJob must run before writeLine or endJob.
 */
#include "services/raw_printer.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <new>
#include <optional>

#include "services/print_error.h"

namespace {
const char16_t *const kRawDataType = u"RAW";

QString errorText(const char *call, long long status, std::uint32_t error)
{
    return QStringLiteral("%1 error, status: %2, error: %3").arg(QLatin1String(call)).arg(status).arg(error);
}

char16_t *arenaText(NativeArena &arena, const QString &text)
{
    return arena.copyText(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}
}

RawPrinter::RawPrinter(const QString &printerName, NativeArena &arena, Spooler &spooler)
    : m_printerName(printerName)
    , m_arena(arena)
    , m_spooler(spooler)
{
}

bool RawPrinter::printLines(const QList<QByteArray> &lines)
{
    // An empty list returns false before any printer is opened, so no empty document reaches the
    // queue.
    if (lines.isEmpty())
        return false;
    startJob();
    // A page that fails to start leaves state false, so no line is written, yet endJob below still
    // ends and closes the job.
    bool state = m_spooler.startPagePrinter(*m_handle) != 0;
    try {
        for (const QByteArray &line : lines) {
            if (!state)
                break;
            state = writeLine(line);
        }
    } catch (...) {
        // Ends and closes the job before rethrowing, so a throwing write leaves no printer open; a
        // refusal code from endJob is dropped on this path.
        endJob();
        throw;
    }
    // The spooler may still refuse the whole document at its end.
    if (const std::optional<std::uint32_t> refused = endJob())
        throw PrintError(errorText("EndDocPrinter", 0, *refused));
    return state;
}

void RawPrinter::startJob()
{
    char16_t *queueName = arenaText(m_arena, m_printerName);
    m_handle = m_arena.allocate<SpoolerHandle>();
    const int opened = m_spooler.openPrinter(queueName, m_handle, nullptr);
    // openPrinter fills m_handle; zero means the queue could not be opened, reported with the
    // spooler's last error.
    if (!opened)
        throw PrintError(errorText("OpenPrint", opened, m_spooler.lastError()));

    auto *docInfo = m_arena.allocate<SpoolerDocInfo>();
    docInfo->docName = arenaText(m_arena, m_printerName);
    docInfo->outputFile = nullptr;
    docInfo->dataType = m_arena.copyText(kRawDataType, std::char_traits<char16_t>::length(kRawDataType));
    const std::uint32_t job = m_spooler.startDocPrinter(*m_handle, 1, docInfo);
    if (!job) {
        // The error is read before closePrinter so the code reported is the one StartDocPrinter
        // left; the opened printer is closed before throwing.
        const std::uint32_t error = m_spooler.lastError();
        m_spooler.closePrinter(*m_handle);
        throw PrintError(errorText("StartDocPrinter", job, error));
    }
}

bool RawPrinter::writeLine(const QByteArray &line)
{
    auto *written = m_arena.allocate<std::uint32_t>();
    const auto length = std::uint32_t(line.size());
    // The line is copied into a zeroed buffer of at least one byte, so an empty line still gets a
    // valid pointer and is written with length 0.
    void *buffer = std::calloc(1, length ? length : 1);
    if (!buffer)
        throw std::bad_alloc();
    if (length)
        std::memcpy(buffer, line.constData(), length);
    const int result = m_spooler.writePrinter(*m_handle, buffer, length, written);
    // Read right after the write and before free so the code belongs to WritePrinter.
    const std::uint32_t error = m_spooler.lastError();
    std::free(buffer);
    // A full write returns the spooler's result, which stops the loop when zero; a short write
    // throws even when the result is nonzero.
    if (*written == length)
        return result != 0;
    throw PrintError(errorText("WritePrinter", result, error));
}

std::optional<std::uint32_t> RawPrinter::endJob()
{
    m_spooler.endPagePrinter(*m_handle);
    std::optional<std::uint32_t> refused;
    // A failed end of document is returned as its error code rather than thrown, so the printer is
    // still closed below.
    if (!m_spooler.endDocPrinter(*m_handle))
        refused = m_spooler.lastError();
    m_spooler.closePrinter(*m_handle);
    return refused;
}
