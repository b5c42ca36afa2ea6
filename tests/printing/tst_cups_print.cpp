#include <QtTest>

#include <cups/cups.h>

#include "app/controllers/printer_controller.h"
#include "app/widgets/custom_printer.h"
#include "platform/escpos_builder.h"
#include "platform/settings.h"
#include "platform/spooler.h"
#include "services/print_error.h"

// End to end through the scheduler: the job that reaches the queue's device
// holds exactly the bytes that were built.
class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { Settings::instance().reset(); }
    void fiscalReceiptReachesTheQueueUnchanged();
    void printsTheBuiltBytesUnchanged();
    void missingQueueIsAnOpenError();
    void documentsThatAreNotRawAreRefused_data();
    void documentsThatAreNotRawAreRefused();

private:
    QStringList capturedJobs() const;
    QByteArray printAndCapture(const QByteArray &bytes);

    QString m_queue;
    QString m_captureDir;
};

void TestCupsPrint::initTestCase()
{
    QFile env(qEnvironmentVariable("PDV_CUPS_QUEUE_FILE"));
    if (!env.open(QIODevice::ReadOnly))
        QSKIP("no test queue set up (scripts/cups-queue.sh)");
    for (const QByteArray &line : env.readAll().split('\n')) {
        if (line.startsWith("queue="))
            m_queue = QString::fromUtf8(line.mid(6));
        else if (line.startsWith("capture_dir="))
            m_captureDir = QString::fromUtf8(line.mid(12));
    }
    QVERIFY(!m_queue.isEmpty() && !m_captureDir.isEmpty());
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_queue.toUtf8().constData(), nullptr);
    if (!dest)
        QSKIP("the test queue is not set up in CUPS (scripts/cups-queue.sh)");
    cupsFreeDests(1, dest);
    QVERIFY(QFileInfo(m_captureDir).isDir());
    Spooler::setCurrent(nullptr);
}

QStringList TestCupsPrint::capturedJobs() const
{
    return QDir(m_captureDir).entryList({ QStringLiteral("job-*.prn") }, QDir::Files);
}

// Sends one job and gives back what the queue's device received.
QByteArray TestCupsPrint::printAndCapture(const QByteArray &bytes)
{
    Settings::instance().printerQueue = m_queue;
    const QStringList before = capturedJobs();

    PrinterController::sendJob(bytes);

    QStringList added;
    if (!QTest::qWaitFor([&] { return (added = capturedJobs()).size() > before.size(); }, 30000))
        return QByteArray("(no job captured)");
    for (const QString &old : before)
        added.removeAll(old);
    QFile job(QDir(m_captureDir).filePath(added.value(0)));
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
    const QByteArray receipt =
        CustomPrinter().receiptBytes(*document, QDateTime(QDate(2026, 12, 14), QTime(15, 31, 2)));
    QVERIFY(receipt.size() > 500);

    QCOMPARE(printAndCapture(receipt).toHex(' '), receipt.toHex(' '));
}

void TestCupsPrint::printsTheBuiltBytesUnchanged()
{
    EscPosBuilder builder;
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
    Settings::instance().printerQueue = QStringLiteral("PDV_NO_SUCH_QUEUE");
    try {
        PrinterController().sendJob(QByteArray("x"));
        QFAIL("printing to a missing queue succeeded");
    } catch (const PrintError &e) {
        QCOMPARE(e.message(), QStringLiteral("OpenPrint error, status: 0, error: 1801"));
    }
}

void TestCupsPrint::documentsThatAreNotRawAreRefused_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<uint>("error");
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
    std::u16string queue = m_queue.toStdU16String();
    std::u16string name = u"teste";
    std::u16string type = dataType.toStdU16String();
    SpoolerHandle handle = nullptr;
    QVERIFY(spooler.openPrinter(queue.c_str(), &handle, nullptr));
    SpoolerDocInfo info;
    info.docName = name.data();
    info.dataType = dataType.isNull() ? nullptr : type.data();
    const QStringList before = capturedJobs();

    QCOMPARE(spooler.startDocPrinter(handle, std::uint32_t(level), &info), 0u);
    QCOMPARE(uint(spooler.lastError()), error);
    QVERIFY(spooler.closePrinter(handle));
    QCOMPARE(capturedJobs(), before);
}

QTEST_GUILESS_MAIN(TestCupsPrint)
#include "tst_cups_print.moc"
