/*
 * Tests PrinterController against a CapturingSpooler that records each spooler call, the printer
 * name and the written bytes, and can fail a chosen call with a chosen error code. Each test
 * creates its own spooler on the stack and inspects it after printing. init builds a fresh
 * NavigatorHost window whose snack bar should show the success text only when a job completes;
 * cleanup destroys that window and resets Settings. Async print steps go through outcome, which
 * turns PrintError and FiscalDocumentError into comparable text. Receipt content is checked by
 * decoding the ESC/POS bytes into lines with the date line masked.
 */
#include <QtTest>

#include <QCoroTask>
#include <QWidget>

#include "app/controllers/printer_controller.h"
#include "app/routes/navigator.h"
#include "app/routes/snack_bar_host.h"
#include "platform/fiscal_document_error.h"
#include "platform/settings.h"
#include "services/custom_printer.h"
#include "services/print_error.h"
#include "support/capturing_spooler.h"
#include "support/escpos_decoder.h"
#include "support/navigator_host.h"
#include "support/test_registry.h"

using Call = CapturingSpooler::Call;

namespace {

// Runs a print step to its end; the text of its failure, "" when it succeeded.
QString outcome(QCoro::Task<> task)
{
    // Stays empty on success, so callers compare the result with QString().
    QString failure;
    auto run = [](QCoro::Task<> step, QString *text) -> QCoro::Task<> {
        try {
            co_await std::move(step);
        } catch (const PrintError &e) {
            *text = e.message();
        } catch (const FiscalDocumentError &e) {
            *text = QStringLiteral("build: ") + QString::fromUtf8(e.what());
        }
    };
    QCoro::waitFor(run(std::move(task), &failure));
    return failure;
}

QString fixture(const char *name)
{
    QFile file(qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/tests/fixtures/receipts/") + QLatin1String(name));
    // A missing fixture aborts the whole run instead of failing a single test.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QString::fromUtf8(file.readAll());
}

// The receipt's lines with the printing time left out.
QStringList undated(const QByteArray &receipt)
{
    QStringList lines = EscPosDecoder::decode(receipt).lines;
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("Data: ")))
            line = QStringLiteral("Data: -");
    return lines;
}

// Minimal receipt without fiscal value. The empty CPF element is what produces the "no CPF/CNPJ"
// line checked below.
const QString kCupom = QStringLiteral(
    "<Cupom><infCFe>"
    "<emit><CNPJ>12345678000190</CNPJ><company>Loja Centro</company></emit>"
    "<dest><CPF/></dest>"
    "<det><prod><xProd>Corte</xProd><qCom>1.0000</qCom><vUnCom>30.00</vUnCom><vDesc>0.00</vDesc>"
    "<vItem>30.00</vItem></prod></det>"
    "<total><vProd>30.0</vProd><vDesc>0.0</vDesc><vNF>30.0</vNF></total>"
    "<pgto><MP><cMP>PIX</cMP><vMP>30.00</vMP></MP></pgto>"
    "</infCFe></Cupom>");

}

class TestPrinterController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sendsTheReceiptToTheConfiguredQueue();
    void jobFailures_data();
    void jobFailures();
    void parseXml_data();
    void parseXml();
    void printsTheFiscalReceipt();
    void printsTheReceiptWithoutFiscalValue();
    void failedReceiptJobShowsNoSnackBar_data();
    void failedReceiptJobShowsNoSnackBar();
    void receiptThatCannotBeBuiltOpensNothing();

private:
    // Empty when no snack bar is showing, which the failure tests rely on.
    QString snackBar() const { return m_shell->navigator->snackBars()->currentText(); }

    std::unique_ptr<NavigatorHost> m_shell;
};

void TestPrinterController::init()
{
    m_shell = std::make_unique<NavigatorHost>(QSize(800, 600), new QWidget);
    m_shell->window->show();
}

void TestPrinterController::cleanup()
{
    m_shell.reset();
    Settings::instance().reset();
}

void TestPrinterController::sendsTheReceiptToTheConfiguredQueue()
{
    Settings::instance().printerQueue = QStringLiteral("BALCAO_2");
    CapturingSpooler spooler;
    const QByteArray receipt("\x1b@\x1bt\x10linha\n", 10);

    PrinterController::sendJob(receipt);

    // The queue name comes from Settings at the moment of sending.
    QCOMPARE(spooler.records().first().printerName, QStringLiteral("BALCAO_2"));
    QCOMPARE(spooler.calls().count(Call::WritePrinter), 1);
    QCOMPARE(spooler.writtenBytes(), receipt);
    QCOMPARE(snackBar(), QStringLiteral("Cupom impresso com sucesso."));
}

void TestPrinterController::jobFailures_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("message");
    // Each row fails one step with code 1801. Most messages name the failed step and echo the
    // code, while a refused page gives a fixed generic text without a code.
    QTest::newRow("queue missing") << Call::OpenPrinter << "OpenPrint error, status: 0, error: 1801";
    QTest::newRow("document refused") << Call::StartDocPrinter << "StartDocPrinter error, status: 0, error: 1801";
    QTest::newRow("page refused") << Call::StartPagePrinter << "Erro na impresão, tente novamente";
    QTest::newRow("write of nothing") << Call::WritePrinter << "WritePrinter error, status: 0, error: 1801";
    QTest::newRow("document refused at its end") << Call::EndDocPrinter
                                                 << "EndDocPrinter error, status: 0, error: 1801";
}

void TestPrinterController::jobFailures()
{
    QFETCH(Call, call);
    QFETCH(QString, message);
    CapturingSpooler spooler;
    spooler.failAt(call, 1801);

    try {
        PrinterController::sendJob(QByteArray("x"));
        QFAIL("the job did not fail");
    } catch (const PrintError &e) {
        QCOMPARE(e.message(), message);
    }
    // Every opened handle must be closed even on failure, and no success snack bar may appear.
    QCOMPARE(spooler.openHandles(), 0);
    QCOMPARE(snackBar(), QString());
}

void TestPrinterController::parseXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("read");
    // Only CF-e SAT and NFC-e authorisation documents parse. A receipt without fiscal value,
    // another root, malformed or empty input all give nullopt.
    QTest::newRow("CF-e SAT") << fixture("cfe_sale.xml") << true;
    QTest::newRow("NFC-e authorisation") << fixture("nfce_proc.xml") << true;
    QTest::newRow("receipt without fiscal value")
        << QStringLiteral("<Cupom><infCFe versaoDadosEnt=\"0.07\"><emit><CNPJ>1</CNPJ></emit></infCFe></Cupom>") << false;
    QTest::newRow("other root") << QStringLiteral("<nota><x>1</x></nota>") << false;
    QTest::newRow("malformed") << QStringLiteral("<CFe><infCFe>") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPrinterController::parseXml()
{
    QFETCH(QString, xml);
    QFETCH(bool, read);
    QCOMPARE(PrinterController().parseXml(xml).has_value(), read);
}

void TestPrinterController::printsTheFiscalReceipt()
{
    CapturingSpooler spooler;
    const std::optional<FiscalDocument> document = PrinterController().parseXml(fixture("cfe_sale.xml"));
    QVERIFY(document);

    QCOMPARE(outcome(PrinterController().printNFE(*document)), QString());

    QCOMPARE(spooler.calls().count(Call::WritePrinter), 1);
    const QByteArray job = spooler.writtenBytes();
    QVERIFY(job.startsWith(QByteArray("\x1b@\x1bt\x10", 5)));
    // The reference receipt is built independently after printing, so only the undated lines can
    // match.
    QCOMPARE(undated(job), undated(CustomPrinter().receiptBytes(*document, QDateTime::currentDateTime())));
    QCOMPARE(snackBar(), QStringLiteral("Cupom impresso com sucesso."));
}

void TestPrinterController::printsTheReceiptWithoutFiscalValue()
{
    CapturingSpooler spooler;

    // printCupomXml prints a receipt without fiscal value from the cupom XML directly, with no
    // parse step.
    QCOMPARE(outcome(PrinterController().printCupomXml(kCupom)), QString());

    QCOMPARE(spooler.calls().count(Call::WritePrinter), 1);
    const QByteArray job = spooler.writtenBytes();
    QVERIFY(job.startsWith(QByteArray("\x1b@\x1bt\x10", 5)));
    QVERIFY(job.endsWith(QByteArray("\x1dV\x00\x1b@", 5)));
    const QStringList lines = EscPosDecoder::decode(job).lines;
    QVERIFY(lines.contains(QStringLiteral("RECIBO SEM VALOR FISCAL")));
    QVERIFY(lines.contains(QStringLiteral("Nenhum CPF/CNPJ informado.")));
    QCOMPARE(snackBar(), QStringLiteral("Cupom impresso com sucesso."));
}

void TestPrinterController::failedReceiptJobShowsNoSnackBar_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<uint>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("page refused") << Call::StartPagePrinter << 5u << "Erro na impresão, tente novamente";
    // The spooler error codes appear in the messages: FileTooLarge as 223 and PrintCancelled as
    // 63.
    QTest::newRow("queue over its size limit")
        << Call::EndDocPrinter << uint(SpoolerError::FileTooLarge) << "EndDocPrinter error, status: 0, error: 223";
    QTest::newRow("job cancelled after it was sent")
        << Call::EndDocPrinter << uint(SpoolerError::PrintCancelled) << "EndDocPrinter error, status: 0, error: 63";
}

void TestPrinterController::failedReceiptJobShowsNoSnackBar()
{
    QFETCH(Call, call);
    QFETCH(uint, error);
    QFETCH(QString, message);
    // Both the fiscal and the non-fiscal path must handle the same failure in the same way; each
    // pass gets a fresh spooler.
    for (bool fiscal : { true, false }) {
        CapturingSpooler spooler;
        spooler.failAt(call, error);
        const std::optional<FiscalDocument> document = PrinterController().parseXml(fixture("cfe_sale.xml"));
        QVERIFY(document);
        QCOMPARE(outcome(fiscal ? PrinterController().printNFE(*document)
                                : PrinterController().printCupomXml(kCupom)),
                 message);
        // ClosePrinter being the last call shows the handle is closed after the failure, not
        // before it.
        QCOMPARE(spooler.calls().last(), Call::ClosePrinter);
        QCOMPARE(spooler.openHandles(), 0);
        QCOMPARE(snackBar(), QString());
    }
}

void TestPrinterController::receiptThatCannotBeBuiltOpensNothing()
{
    CapturingSpooler spooler;
    // A non-numeric vNF makes the receipt impossible to build.
    const QString xml = QString(kCupom).replace(QStringLiteral("<vNF>30.0</vNF>"), QStringLiteral("<vNF>trinta</vNF>"));
    QVERIFY(outcome(PrinterController().printCupomXml(xml)).startsWith(QLatin1String("build: ")));
    // No spooler call at all shows the receipt is built before the printer is opened.
    QVERIFY(spooler.records().isEmpty());
}

PDV_TEST_MAIN(TestPrinterController)
#include "tst_printer_controller.moc"
