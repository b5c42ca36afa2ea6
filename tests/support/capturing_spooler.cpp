/*
 * Implements the spooler interface by appending one Record per call to m_records and taking each
 * result from the failure settings rather than from a device. failAt picks a call and its n-th
 * occurrence to fail, while writePrinter also follows a write mode set by failWriteWithWholeCount
 * or writeShort. Each call stores the code that lastError returns afterwards. Because failsNow
 * counts the records already stored, a call's record is appended only after its own outcome is
 * decided. Construction makes this object the current spooler.
 */
#include "support/capturing_spooler.h"

namespace {
CapturingSpooler::Record makeRecord(CapturingSpooler::Call call, SpoolerHandle handle)
{
    CapturingSpooler::Record r;
    r.call = call;
    r.handle = handle;
    return r;
}

QString fromUtf16(const char16_t *text)
{
    // A null pointer records as an empty string.
    return text ? QString::fromUtf16(text) : QString();
}
}

CapturingSpooler::CapturingSpooler()
{
    Spooler::setCurrent(this);
}

CapturingSpooler::~CapturingSpooler()
{
    // The current spooler is cleared only while it is still this one, so a spooler installed later
    // is left in place.
    if (&Spooler::current() == this)
        Spooler::setCurrent(nullptr);
}

void CapturingSpooler::failAt(Call call, std::uint32_t error, int occurrence)
{
    m_failCall = call;
    m_failError = error;
    m_failOccurrence = occurrence;
}

void CapturingSpooler::failWriteWithWholeCount(std::uint32_t error)
{
    // Any failAt setting stays in place and still wins over this mode in writePrinter.
    m_writeMode = WriteMode::WholeCount;
    m_failError = error;
}

void CapturingSpooler::writeShort(std::uint32_t written, std::uint32_t error)
{
    m_writeMode = WriteMode::Short;
    m_shortCount = written;
    m_failError = error;
}

QList<CapturingSpooler::Call> CapturingSpooler::calls() const
{
    QList<Call> out;
    for (const Record &r : m_records)
        out << r.call;
    return out;
}

QStringList CapturingSpooler::callNames() const
{
    QStringList out;
    for (const Record &r : m_records)
        out << name(r.call);
    return out;
}

QByteArray CapturingSpooler::writtenBytes() const
{
    QByteArray out;
    for (const Record &r : m_records)
        if (r.call == Call::WritePrinter)
            out += r.bytes;
    return out;
}

QString CapturingSpooler::name(Call call)
{
    switch (call) {
    case Call::OpenPrinter: return QStringLiteral("OpenPrinterW");
    case Call::StartDocPrinter: return QStringLiteral("StartDocPrinterW");
    case Call::StartPagePrinter: return QStringLiteral("StartPagePrinter");
    case Call::WritePrinter: return QStringLiteral("WritePrinter");
    case Call::EndPagePrinter: return QStringLiteral("EndPagePrinter");
    case Call::EndDocPrinter: return QStringLiteral("EndDocPrinter");
    case Call::ClosePrinter: return QStringLiteral("ClosePrinter");
    }
    return {};
}

bool CapturingSpooler::failsNow(Call call) const
{
    if (!m_failCall || *m_failCall != call)
        return false;
    int seen = 0;
    for (const Record &r : m_records)
        if (r.call == call)
            ++seen;
    // Counts the earlier records of the same call, failed or not; e.g. with occurrence 2 the first
    // call sees 0 and passes, and the second sees 1 and fails.
    return seen + 1 == m_failOccurrence;
}

int CapturingSpooler::finish(Record record)
{
    if (failsNow(record.call)) {
        record.result = 0;
        m_lastError = m_failError;
    } else {
        m_lastError = m_successError;
    }
    record.error = m_lastError;
    m_records << record;
    return record.result;
}

int CapturingSpooler::simpleCall(Call call, SpoolerHandle handle)
{
    Record r = makeRecord(call, handle);
    r.result = 1;
    return finish(r);
}

int CapturingSpooler::openPrinter(const char16_t *printerName, SpoolerHandle *handle, void *defaults)
{
    Record r = makeRecord(Call::OpenPrinter, nullptr);
    r.printerName = fromUtf16(printerName);
    r.defaultsGiven = defaults != nullptr;
    r.result = 1;
    const int result = finish(r);
    // The handle given out is the address of a member, so closePrinter can recognise it; when the
    // call fails, *handle is not written.
    if (result) {
        *handle = &m_handleCell;
        ++m_openHandles;
    }
    // The handle is set on the stored record because it exists only after finish has decided
    // success.
    m_records.last().handle = result ? *handle : nullptr;
    return result;
}

std::uint32_t CapturingSpooler::startDocPrinter(SpoolerHandle handle, std::uint32_t level,
                                                const SpoolerDocInfo *docInfo)
{
    Record r = makeRecord(Call::StartDocPrinter, handle);
    r.level = level;
    if (docInfo) {
        r.docName = fromUtf16(docInfo->docName);
        r.outputFileGiven = docInfo->outputFile != nullptr;
        r.dataType = fromUtf16(docInfo->dataType);
    }
    // A failing call returns 0 instead of this job id.
    r.result = 7; // job id
    return std::uint32_t(finish(r));
}

int CapturingSpooler::startPagePrinter(SpoolerHandle handle)
{
    return simpleCall(Call::StartPagePrinter, handle);
}

int CapturingSpooler::writePrinter(SpoolerHandle handle, const void *buffer, std::uint32_t length,
                                   std::uint32_t *written)
{
    Record r = makeRecord(Call::WritePrinter, handle);
    // Bytes are copied before the outcome is decided, so writtenBytes also holds the bytes of
    // failed writes.
    r.bytes = QByteArray(static_cast<const char *>(buffer), qsizetype(length));
    r.result = 1;
    r.error = m_successError;
    std::uint32_t count = length;
    // A chosen failure wins over the write mode and reports 0 bytes; WholeCount returns 0 but
    // reports the full length, Short returns 1 with m_shortCount, and both modes leave m_failError
    // as the code.
    if (failsNow(Call::WritePrinter)) {
        r.result = 0;
        r.error = m_failError;
        count = 0;
    } else if (m_writeMode == WriteMode::WholeCount) {
        r.result = 0;
        r.error = m_failError;
    } else if (m_writeMode == WriteMode::Short) {
        r.error = m_failError;
        count = m_shortCount;
    }
    m_lastError = r.error;
    m_records << r;
    *written = count;
    return r.result;
}

int CapturingSpooler::endPagePrinter(SpoolerHandle handle)
{
    return simpleCall(Call::EndPagePrinter, handle);
}

int CapturingSpooler::endDocPrinter(SpoolerHandle handle)
{
    return simpleCall(Call::EndDocPrinter, handle);
}

int CapturingSpooler::closePrinter(SpoolerHandle handle)
{
    const int result = simpleCall(Call::ClosePrinter, handle);
    // Only the handle that openPrinter gave lowers the count.
    if (handle == &m_handleCell)
        --m_openHandles;
    return result;
}
