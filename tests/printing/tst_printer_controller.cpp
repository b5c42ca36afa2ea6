#include <QtTest>

#include "app/controllers/printer_controller.h"
#include "platform/settings.h"
#include "services/print_error.h"
#include "support/capturing_spooler.h"

using Call = CapturingSpooler::Call;
Q_DECLARE_METATYPE(Call)

class TestPrinterController : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Settings::instance().reset(); }
    void sendsTheReceiptToTheConfiguredQueue();
    void jobFailures_data();
    void jobFailures();
};

void TestPrinterController::sendsTheReceiptToTheConfiguredQueue()
{
    Settings::instance().printerQueue = QStringLiteral("BALCAO_2");
    CapturingSpooler spooler;
    const QByteArray receipt("\x1b@\x1bt\x10linha\n", 10);

    PrinterController().sendJob(receipt);

    QCOMPARE(spooler.records().first().printerName, QStringLiteral("BALCAO_2"));
    QCOMPARE(spooler.calls().count(Call::WritePrinter), 1);
    QCOMPARE(spooler.writtenBytes(), receipt);
}

void TestPrinterController::jobFailures_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("queue missing") << Call::OpenPrinter << "OpenPrint error, status: 0, error: 1801";
    QTest::newRow("document refused") << Call::StartDocPrinter << "StartDocPrinter error, status: 0, error: 1801";
    QTest::newRow("page refused") << Call::StartPagePrinter << "Erro na impresão, tente novamente";
    QTest::newRow("write of nothing") << Call::WritePrinter << "WritePrinter error, status: 0, error: 1801";
}

void TestPrinterController::jobFailures()
{
    QFETCH(Call, call);
    QFETCH(QString, message);
    CapturingSpooler spooler;
    spooler.failAt(call, 1801);

    try {
        PrinterController().sendJob(QByteArray("x"));
        QFAIL("the job did not fail");
    } catch (const PrintError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(spooler.openHandles(), 0);
}

QTEST_GUILESS_MAIN(TestPrinterController)
#include "tst_printer_controller.moc"
