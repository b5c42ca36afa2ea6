/*
 * Sends print jobs through a real CUPS scheduler prepared by an external script. initTestCase
 * reads the queue names, the capture directories and a second scheduler address from a key=value
 * file named by PDV_CUPS_QUEUE_FILE, and skips outside CI when that file or the queue is missing.
 * Each queue's device writes every job it receives as a job-*.prn file in its capture directory.
 * Tests therefore snapshot that directory before printing and compare only the new files. Tests
 * that target the size-limited scheduler switch to it with cupsSetServer, and cleanup restores the
 * default server and resets Settings.
 */
#include <QtTest>

#include <cups/cups.h>

#include "app/controllers/printer_controller.h"
#include "platform/escpos_builder.h"
#include "platform/settings.h"
#include "platform/native_arena.h"
#include "platform/spooler.h"
#include "platform/spooler_cups.h"
#include "services/custom_printer.h"
#include "services/print_error.h"
#include "services/raw_printer.h"
#include "support/test_environment.h"
#include "support/test_registry.h"

// End to end through the scheduler: the job that reaches the queue's device
// holds exactly the bytes that were built; a job the scheduler refuses or
// aborts is a failure.
class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fiscalReceiptReachesTheQueueUnchanged();
    void printsTheBuiltBytesUnchanged();
    void missingQueueIsAnOpenError();
    void aCupsLibraryThatDoesNotLoadIsAnOpenError_data();
    void aCupsLibraryThatDoesNotLoadIsAnOpenError();
    void documentsThatAreNotRawAreRefused_data();
    void documentsThatAreNotRawAreRefused();
    void jobsRefusedOrAbortedAreFailures_data();
    void jobsRefusedOrAbortedAreFailures();
    void jobUnderTheSizeLimitPrints();

private:
    QStringList capturedJobs(const QString &dir) const;
    QStringList capturedJobs() const { return capturedJobs(m_captureDir); }
    QByteArray printAndCapture(const QByteArray &bytes);
    int activeJobs(const QString &queue) const;

    // Queue on the default scheduler used by the byte-for-byte tests, with m_captureDir as its
    // device's output directory.
    QString m_queue;
    QString m_captureDir;
    // Address of the second scheduler. It is kept as a QByteArray because cupsSetServer takes a C
    // string and the buffer must stay alive while it is used.
    QByteArray m_limitedServer;
    QString m_limitedQueue;
    QString m_limitedCaptureDir;
    QString m_abortingQueue;
};

void TestCupsPrint::initTestCase()
{
    QFile env(qEnvironmentVariable("PDV_CUPS_QUEUE_FILE"));
    if (!env.open(QIODevice::ReadOnly))
        PDV_SKIP_UNLESS_CI(QStringLiteral("no test queue set up (scripts/cups-queue.sh)"));
    // Keys that are not recognised are ignored; a value keeps everything after the first '='.
    for (const QByteArray &line : env.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == "queue")
            m_queue = QString::fromUtf8(value);
        else if (key == "capture_dir")
            m_captureDir = QString::fromUtf8(value);
        else if (key == "limited_server")
            m_limitedServer = value;
        else if (key == "limited_queue")
            m_limitedQueue = QString::fromUtf8(value);
        else if (key == "limited_capture_dir")
            m_limitedCaptureDir = QString::fromUtf8(value);
        else if (key == "aborting_queue")
            m_abortingQueue = QString::fromUtf8(value);
    }
    QVERIFY(!m_queue.isEmpty() && !m_captureDir.isEmpty());
    // A queue file written before the limited-scheduler keys were added fails here with a hint
    // instead of failing later in an obscure way.
    QVERIFY2(!m_limitedServer.isEmpty() && !m_limitedQueue.isEmpty() && !m_abortingQueue.isEmpty(),
             "the queue file is older than scripts/cups-queue.sh: run it again");
    // Confirms that the queue really exists in the default scheduler, not just in the file; the
    // returned destination is freed at once.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_queue.toUtf8().constData(), nullptr);
    if (!dest)
        PDV_SKIP_UNLESS_CI(QStringLiteral("the test queue is not set up in CUPS (scripts/cups-queue.sh)"));
    cupsFreeDests(1, dest);
    QVERIFY(QFileInfo(m_captureDir).isDir());
    QVERIFY(QFileInfo(m_limitedCaptureDir).isDir());
    Spooler::setCurrent(nullptr);
}

void TestCupsPrint::cleanup()
{
    // Restores the default scheduler for later tests after jobsRefusedOrAbortedAreFailures or
    // jobUnderTheSizeLimitPrints switched to the limited one.
    cupsSetServer(nullptr);
    Settings::instance().reset();
}

QStringList TestCupsPrint::capturedJobs(const QString &dir) const
{
    return QDir(dir).entryList({ QStringLiteral("job-*.prn") }, QDir::Files);
}

// Jobs of the queue that are still waiting, held or printing.
int TestCupsPrint::activeJobs(const QString &queue) const
{
    cups_job_t *jobs = nullptr;
    // Only the count is used, so the job list is freed right away.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

// Sends one job and gives back what the queue's device received.
QByteArray TestCupsPrint::printAndCapture(const QByteArray &bytes)
{
    Settings::instance().printerQueue = m_queue;
    const QStringList before = capturedJobs();

    // Polling follows because the device writes the capture file some time after sendJob returns.
    PrinterController::sendJob(bytes);

    QStringList added;
    // Waits up to 30 s. The assignment inside the lambda keeps the last listing so the new name
    // can be found without listing the directory again.
    if (!QTest::qWaitFor([&] { return (added = capturedJobs()).size() > before.size(); }, 30000))
        return QByteArray("(no job captured)");
    for (const QString &old : before)
        added.removeAll(old);
    QFile job(QDir(m_captureDir).filePath(added.value(0)));
    // More than one new file means another job reached the queue too, so the result is refused as
    // ambiguous.
    if (added.size() != 1 || !job.open(QIODevice::ReadOnly))
        return QByteArray("(not one readable job)");
    return job.readAll();
}

void TestCupsPrint::fiscalReceiptReachesTheQueueUnchanged()
{
    QFile file(qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/tests/fixtures/receipts/cfe_sale.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<FiscalDocument> document = PrinterController().parseXml(QString::fromUtf8(file.readAll()));
    QVERIFY(document);
    // A fixed printing time keeps the receipt bytes deterministic.
    const QByteArray receipt =
        CustomPrinter().receiptBytes(*document, QDateTime(QDate(2026, 12, 14), QTime(15, 31, 2)));
    // Guards against a near-empty receipt that would match trivially.
    QVERIFY(receipt.size() > 500);

    // Hex with spaces makes any mismatch readable byte by byte.
    QCOMPARE(printAndCapture(receipt).toHex(' '), receipt.toHex(' '));
}

void TestCupsPrint::printsTheBuiltBytesUnchanged()
{
    EscPosBuilder builder;
    // Accented text, a table row, a QR code and a cut give a job full of control sequences and
    // multibyte text that must pass untouched.
    builder.begin()
        .align(EscPosAlign::Center)
        .text(QString::fromUtf8("Não fiscal — café"), { true, EscPosAlign::Center })
        .rule()
        .row({ { QStringLiteral("TOTAL"), 6, { true } }, { QStringLiteral("R$ 12,50"), 6, { true, EscPosAlign::Right } } })
        .qrCode(QStringLiteral("https://example.invalid/qr?p=1"))
        .cut()
        .reset();
    QByteArray bytes = builder.bytes();
    bytes += QByteArray("\x00\xff\x0d\x1b", 4); // bytes no text filter would keep
    QCOMPARE(printAndCapture(bytes).toHex(' '), bytes.toHex(' '));
}

void TestCupsPrint::missingQueueIsAnOpenError()
{
    // The message carries the status and error code that the CUPS spooler reports when the named
    // queue does not exist.
    Settings::instance().printerQueue = QStringLiteral("PDV_NO_SUCH_QUEUE");
    try {
        PrinterController().sendJob(QByteArray("x"));
        QFAIL("printing to a missing queue succeeded");
    } catch (const PrintError &e) {
        QCOMPARE(e.message(), QStringLiteral("OpenPrint error, status: 0, error: 1801"));
    }
}

void TestCupsPrint::aCupsLibraryThatDoesNotLoadIsAnOpenError_data()
{
    QTest::addColumn<QString>("library");
    // Two ways to fail loading: the file is absent, or the library loads but lacks the CUPS
    // functions; both must give the same error.
    QTest::newRow("missing") << "libcups-pdv-absent.so.2";
    QTest::newRow("without the CUPS functions") << "libc.so.6";
}

// Printing is the first use of libcups: a library that does not load fails
// the job at its opening with the code the Windows spooler gives a missing module.
void TestCupsPrint::aCupsLibraryThatDoesNotLoadIsAnOpenError()
{
    QFETCH(QString, library);
    // The library name is passed explicitly, so the library load happens inside printLines and
    // fails there.
    SpoolerCups spooler(std::chrono::seconds(10), library.toStdString());
    NativeArena arena;
    const QStringList before = capturedJobs();
    try {
        RawPrinter(m_queue, arena, spooler).printLines({QByteArray("x")});
        QFAIL("printed without libcups");
    } catch (const PrintError &e) {
        QCOMPARE(e.message(), QStringLiteral("OpenPrint error, status: 0, error: 126"));
    }
    // Nothing may reach the queue when the library is unusable.
    QCOMPARE(capturedJobs(), before);
}

void TestCupsPrint::documentsThatAreNotRawAreRefused_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<uint>("error");
    // Only level 1 documents with data type RAW are accepted. Another level gives InvalidLevel,
    // and another or missing data type gives InvalidDataType.
    QTest::newRow("level 2") << 2 << "RAW" << uint(SpoolerError::InvalidLevel);
    QTest::newRow("text data") << 1 << "TEXT" << uint(SpoolerError::InvalidDataType);
    QTest::newRow("no data type") << 1 << QString() << uint(SpoolerError::InvalidDataType);
}

void TestCupsPrint::documentsThatAreNotRawAreRefused()
{
    QFETCH(int, level);
    QFETCH(QString, dataType);
    QFETCH(uint, error);
    Spooler &spooler = Spooler::system();
    // These strings are kept as locals because SpoolerDocInfo holds raw pointers into them for the
    // duration of the calls.
    std::u16string queue = m_queue.toStdU16String();
    std::u16string name = u"teste";
    std::u16string type = dataType.toStdU16String();
    SpoolerHandle handle = nullptr;
    QVERIFY(spooler.openPrinter(queue.c_str(), &handle, nullptr));
    SpoolerDocInfo info;
    info.docName = name.data();
    // A null QString means a null data type pointer, as opposed to an empty string.
    info.dataType = dataType.isNull() ? nullptr : type.data();
    const QStringList before = capturedJobs();

    // A refused document returns 0 and leaves the reason in lastError.
    QCOMPARE(spooler.startDocPrinter(handle, std::uint32_t(level), &info), 0u);
    QCOMPARE(uint(spooler.lastError()), error);
    // The printer handle still has to be closed after the refusal.
    QVERIFY(spooler.closePrinter(handle));
    QCOMPARE(capturedJobs(), before);
}

// Through the private scheduler that refuses requests over 4 KiB.
void TestCupsPrint::jobsRefusedOrAbortedAreFailures_data()
{
    QTest::addColumn<bool>("aborting");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    // The scheduler may refuse the oversized request while it is still being
    // written or only when it ends: either way the job fails.
    QTest::newRow("queue over its size limit (413)")
        << false << 64 * 1024
        << QStringLiteral("^(WritePrinter error, status: 0, error: 29|EndDocPrinter error, status: 0, error: 223)$");
    // The aborting queue's device fails the job, so the error surfaces only when the document
    // ends.
    QTest::newRow("job aborted by its device")
        << true << 100 << QStringLiteral("^EndDocPrinter error, status: 0, error: 31$");
}

void TestCupsPrint::jobsRefusedOrAbortedAreFailures()
{
    QFETCH(bool, aborting);
    QFETCH(int, size);
    QFETCH(QString, message);
    // Jobs in this test go to the limited scheduler until cleanup resets the server.
    cupsSetServer(m_limitedServer.constData());
    const QString queue = aborting ? m_abortingQueue : m_limitedQueue;
    Settings::instance().printerQueue = queue;
    const QStringList before = capturedJobs(m_limitedCaptureDir);

    try {
        PrinterController::sendJob(QByteArray(size, 'x'));
        QFAIL("a refused job was reported as printed");
    } catch (const PrintError &e) {
        QVERIFY2(QRegularExpression(message).match(e.message()).hasMatch(), qPrintable(e.message()));
    }
    // Nothing of it is left to print later.
    QCOMPARE(activeJobs(queue), 0);
    QCOMPARE(capturedJobs(m_limitedCaptureDir), before);
}

void TestCupsPrint::jobUnderTheSizeLimitPrints()
{
    cupsSetServer(m_limitedServer.constData());
    Settings::instance().printerQueue = m_limitedQueue;
    const QStringList before = capturedJobs(m_limitedCaptureDir);
    // 1000 bytes stays under the 4 KiB limit of this scheduler.
    const QByteArray receipt(1000, 'r');

    PrinterController::sendJob(receipt);

    // Reported only once the job is completed, so its bytes are there.
    QStringList added = capturedJobs(m_limitedCaptureDir);
    for (const QString &old : before)
        added.removeAll(old);
    QCOMPARE(added.size(), 1);
    QFile job(QDir(m_limitedCaptureDir).filePath(added.first()));
    QVERIFY(job.open(QIODevice::ReadOnly));
    QCOMPARE(job.readAll(), receipt);
}

PDV_TEST_GUILESS_MAIN(TestCupsPrint)
#include "tst_cups_print.moc"
