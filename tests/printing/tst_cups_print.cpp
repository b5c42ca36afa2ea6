#include <QtTest>

#include <cups/cups.h>

#include "app/controllers/printer_controller.h"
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
    void printsTheBuiltBytesUnchanged();
    void missingQueueIsAnOpenError();

private:
    QStringList capturedJobs() const;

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
    Settings::instance().printerQueue = m_queue;
    const QStringList before = capturedJobs();

    PrinterController().sendJob(bytes);

    QStringList added;
    QTRY_VERIFY_WITH_TIMEOUT((added = capturedJobs(), added.size() > before.size()), 30000);
    for (const QString &old : before)
        added.removeAll(old);
    QCOMPARE(added.size(), 1);
    QFile job(QDir(m_captureDir).filePath(added.first()));
    QVERIFY(job.open(QIODevice::ReadOnly));
    QCOMPARE(job.readAll().toHex(' '), bytes.toHex(' '));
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

QTEST_GUILESS_MAIN(TestCupsPrint)
#include "tst_cups_print.moc"
