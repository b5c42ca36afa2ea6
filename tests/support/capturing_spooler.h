#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/spooler.h"

// A spooler for tests: records every call with its arguments and every byte
// written, and fails the call it is told to with a chosen error code.
// While it lives it is the current spooler.
class CapturingSpooler : public Spooler
{
public:
    enum class Call {
        OpenPrinter,
        StartDocPrinter,
        StartPagePrinter,
        WritePrinter,
        EndPagePrinter,
        EndDocPrinter,
        ClosePrinter,
    };

    struct Record
    {
        Call call = Call::OpenPrinter;
        SpoolerHandle handle = nullptr;
        QString printerName;       // OpenPrinter
        bool defaultsGiven = false; // OpenPrinter
        std::uint32_t level = 0;   // StartDocPrinter
        QString docName;           // StartDocPrinter
        bool outputFileGiven = false;
        QString dataType;
        QByteArray bytes;          // WritePrinter
        int result = 0;
        std::uint32_t error = 0;   // lastError() right after the call
    };

    CapturingSpooler();
    ~CapturingSpooler() override;

    // The given call (its n-th occurrence, from 1) returns 0 and leaves the
    // code; a failed write reports 0 bytes written.
    void failAt(Call call, std::uint32_t error, int occurrence = 1);
    // WritePrinter returns 0 but reports every byte written.
    void failWriteWithWholeCount(std::uint32_t error);
    // WritePrinter returns 1 but reports fewer bytes than it was given.
    void writeShort(std::uint32_t written, std::uint32_t error);
    // The code a successful call leaves behind (the real spooler may
    // overwrite the code of an earlier failure).
    void setSuccessError(std::uint32_t error) { m_successError = error; }

    QList<Record> records() const { return m_records; }
    QList<Call> calls() const;
    QStringList callNames() const;
    QByteArray writtenBytes() const;
    int openHandles() const { return m_openHandles; }
    static QString name(Call call);

    int openPrinter(const char16_t *printerName, SpoolerHandle *handle, void *defaults) override;
    std::uint32_t startDocPrinter(SpoolerHandle handle, std::uint32_t level,
                                  const SpoolerDocInfo *docInfo) override;
    int startPagePrinter(SpoolerHandle handle) override;
    int writePrinter(SpoolerHandle handle, const void *buffer, std::uint32_t length,
                     std::uint32_t *written) override;
    int endPagePrinter(SpoolerHandle handle) override;
    int endDocPrinter(SpoolerHandle handle) override;
    int closePrinter(SpoolerHandle handle) override;
    std::uint32_t lastError() const override { return m_lastError; }

private:
    enum class WriteMode { Normal, WholeCount, Short };
    int finish(Record record);
    int simpleCall(Call call, SpoolerHandle handle);
    bool failsNow(Call call) const;

    QList<Record> m_records;
    std::optional<Call> m_failCall;
    int m_failOccurrence = 1;
    std::uint32_t m_failError = 0;
    WriteMode m_writeMode = WriteMode::Normal;
    std::uint32_t m_shortCount = 0;
    std::uint32_t m_successError = 0;
    std::uint32_t m_lastError = 0;
    int m_openHandles = 0;
    int m_handleCell = 0;
};

// Data-driven tests take the calls as columns.
Q_DECLARE_METATYPE(CapturingSpooler::Call)
