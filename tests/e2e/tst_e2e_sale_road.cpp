/*
 * Drives the point-of-sale app end to end through its real window, against a local back office
 * holding demo data, with every test run once per demo unit through the shared data rows. Each
 * test signs in, opens the register through openTheRegister and sells through sellAtTheCounter. It
 * then checks the screens, the back office's recorded state, the test device library's last call
 * and the bytes that reached a printer. Printing is caught either by a CapturingSpooler, whose
 * WritePrinter records are cut into jobs at each EndDocPrinter, or by the capture folder of a CUPS
 * queue. Receipts are decoded from ESC/POS and compared line by line with templates whose {nota},
 * {chave1}, {chave2} and {data} marks are filled from the recorded sale and the print time. Every
 * snack bar shown during a test is collected in m_snacks by a hook that init installs.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/snack_bar_host.h"
#include "app/views/cashier/cashier_page.h"
#include "app/views/cashier/close_cashier.h"
#include "app/views/cashier/open_cashier.h"
#include "app/views/cashier/position_cashier.h"
#include "app/views/cashier/reopen_cashier_dialog.h"
#include "app/views/cashier/sales_cashier.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/finances/entry_page.h"
#include "app/views/fit.h"
#include "app/views/home_page.h"
#include "app/views/inventory/products.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/materials/new_materials.h"
#include "app/views/morvil_pdv.h"
#include "app/views/reports/sale_professional_list_view.h"
#include "app/views/reports/sales.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/sale_panel.h"
#include "app/views/sales/sale_table.h"
#include "app/views/sales/sales_info.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/sales/sales_show.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/filter_date.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/row_actions_delegate.h"
#include "app/widgets/success_card.h"
#include "back_office_server.h"
#include "demo_history.h"
#include "demo_window.h"
#include "platform/local_store.h"
#include "platform/native_library.h"
#include "platform/real_text.h"
#include "platform/settings.h"
#include "services/io_service.h"
#include "services/store_policy.h"
#include "support/capturing_spooler.h"
#include "support/escpos_decoder.h"
#include "support/sat_device_folder.h"
#include "support/test_environment.h"
#include "support/test_registry.h"

namespace {

// Snack text the app shows once a receipt has been printed; tests wait on it and count it to know
// how many prints have finished.
const QString kPrinted = QStringLiteral("Cupom Fiscal impresso com sucesso.");
// Layout of the timestamp after "Data: " on a printed receipt. It holds whole seconds only, which
// is why receiptLines trims milliseconds from its lower bound.
const QString kReceiptDate = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// The queue the CUPS test prints through, from scripts/cups-queue.sh's file.
struct PrinterQueue {
    // Queue name, read from the file's "queue=" line; it is written into Settings::printerQueue
    // before the sale.
    QString name;
    // Folder where the queue's device drops each job as a job-*.prn file, read from the file's
    // "capture_dir=" line.
    QString captureDir;
};

// Reads the key=value file named by PDV_CUPS_QUEUE_FILE. Lines with other keys are ignored, and a
// later line with the same key overwrites an earlier one. It gives nullopt when the variable is
// empty, the file cannot be opened, no queue name was found, or the capture folder is not an
// existing directory.
std::optional<PrinterQueue> printerQueue()
{
    const QString file = qEnvironmentVariable("PDV_CUPS_QUEUE_FILE");
    QFile env(file);
    if (file.isEmpty() || !env.open(QIODevice::ReadOnly))
        return std::nullopt;
    PrinterQueue queue;
    for (const QByteArray &line : env.readAll().split('\n')) {
        // Everything before the first '=' is the key and everything after it is the value, so a
        // value may itself contain '='.
        const qsizetype equals = line.indexOf('=');
        if (line.left(equals) == "queue")
            queue.name = QString::fromUtf8(line.mid(equals + 1));
        else if (line.left(equals) == "capture_dir")
            queue.captureDir = QString::fromUtf8(line.mid(equals + 1));
    }
    // Both parts are needed: a queue without a readable capture folder leaves nothing to compare.
    if (queue.name.isEmpty() || !QFileInfo(queue.captureDir).isDir())
        return std::nullopt;
    return queue;
}

QStringList jobFiles(const QString &dir)
{
    // Name order, so two snapshots of the folder can be compared; only files are listed, not
    // folders.
    return QDir(dir).entryList({QStringLiteral("job-*.prn")}, QDir::Files, QDir::Name);
}

} // namespace

// The main road of a day at the counter, through the real window against the
// local back office with its demo data, for each demo unit: signing in, the
// register opened, a scanned product and a tapped service, cash paid with
// change, the fiscal document issued and its receipt printed; then the
// register's position, its sales, the sale's details with a reprint, and the
// closing of the register.
class TestEndToEndSaleRoad : public QObject
{
    Q_OBJECT
private slots:
    // Loads the app's configuration once, plus the test device library whose last call the SP
    // checks read back.
    void initTestCase();
    void cleanupTestCase();
    // Each test gets a fresh file folder and a freshly started demo window, with the snack bar
    // hook installed.
    void init();
    void cleanup();

    // Every test has the same two rows, SP (unit 0) and MG (unit 1), so each road is walked once
    // per demo unit.
    void sellsAndClosesTheDay_data() { units(); }
    void sellsAndClosesTheDay();
    void receiptReachesThePrinterQueue_data() { units(); }
    void receiptReachesThePrinterQueue();
    void adjustsAProductsStock_data() { units(); }
    void adjustsAProductsStock();
    void keepsAMaterialAndReadsTheReport_data() { units(); }
    void keepsAMaterialAndReadsTheReport();

private:
    void units();
    // The sales counter on screen, if any (one being replaced may still live).
    SalesPage *shownCounter() const
    {
        const QList<SalesPage *> counters = m_demo.window().findChildren<SalesPage *>();
        for (SalesPage *counter : counters) {
            if (counter->isVisible())
                return counter;
        }
        return nullptr;
    }
    template<typename T>
    T *top() const
    {
        // The page at the top of the navigator's stack, or nullptr when the top is not a T; this
        // lets a QTRY_VERIFY wait for a given dialog or page to come up.
        return qobject_cast<T *>(m_demo.window().navigator()->top());
    }
    template<typename T>
    T *find(const QString &name) const
    {
        // Looks up a widget by object name anywhere under the window; nullptr when absent or of
        // another type.
        return m_demo.window().findChild<T *>(name);
    }
    void openTheRegister();
    void sellAtTheCounter(SalesPage *page);
    void visitTheDaysLists(qint64 saleId, int unit);
    void createAndAdjustAMaterial();
    void readTheReport(int unit);
    QStringList reportTotal() const;
    qint64 recordedSaleId() const;
    QStringList receiptLines(const QByteArray &bytes, const QDateTime &from) const;
    QStringList expectedReceipt(qint64 saleId) const;
    int finishedJobs() const;
    QByteArray job(int index) const;
    QString deviceCall(const char *field) const;
    static QStringList nonFiscalReceipt();
    static QString saleFigures(const BackOfficeJson &sale);
    static QStringList saleLines(const BackOfficeJson &sale);

    // Test device folder, entered once in initTestCase with the two device libraries.
    SatDeviceFolder m_sat;
    // Per-test temporary folder where IoService writes, for example the authorised CF-e XML;
    // removed in cleanup.
    std::unique_ptr<QTemporaryDir> m_files;
    // Stays loaded for the whole test case, so that deviceCall can read what the device library
    // was last given.
    std::unique_ptr<NativeLibrary> m_device;
    // Created only by the tests that inspect print jobs; finishedJobs and job dereference it, so
    // they may be called only after it is set.
    std::unique_ptr<CapturingSpooler> m_spooler;
    // Started in init and stopped in cleanup; it owns the window, the navigator and the local back
    // office server.
    DemoWindow m_demo;
    // Texts of the snack bars shown in the current test, in the order shown; cleared in init.
    QStringList m_snacks;
};

void TestEndToEndSaleRoad::initTestCase()
{
    // Runs before the device folder is entered, so the Settings it reads (satLibDirTest) are
    // already in place.
    MorvilPDV::configure(*qApp);
    // The SP demo unit's device model, served by the test device library,
    // which stays loaded so that what it was last given can be read.
    const QString folder = Settings::instance().satLibDirTest;
    // Both libraries are placed in the device folder; the DIMEP one is then opened directly at its
    // path inside that folder.
    QVERIFY(m_sat.enterAs({{folder + "/SAT_EMULADOR.so", folder + "/SAT_DIMEP.so"}}));
    m_device = NativeLibrary::open(m_sat.filePath(folder + "/SAT_DIMEP.so").toStdString());
    // The SatTestLastCall symbol is required up front, since deviceCall casts and calls it without
    // checking.
    QVERIFY(m_device && m_device->symbol("SatTestLastCall"));
}

void TestEndToEndSaleRoad::cleanupTestCase()
{
    // Clears the IoService folder so nothing keeps pointing at a temporary folder that no longer
    // exists.
    IoService::setFolder(QString());
    m_device.reset();
}

void TestEndToEndSaleRoad::init()
{
    // A new QTemporaryDir per test, so files from one row cannot satisfy the next row's
    // QFile::exists check.
    m_files = std::make_unique<QTemporaryDir>();
    IoService::setFolder(m_files->path());
    m_demo.start();
    // If starting the demo failed, the hook below is not installed and the test function that
    // follows is still entered by QtTest.
    if (QTest::currentTestFailed())
        return;
    // Every snack bar is recorded, and the next one follows at once.
    m_snacks.clear();
    SnackBarHost *snackBars = m_demo.window().navigator()->snackBars();
    // The host's first QTimer child, restarted with 1 ms in the handler, so each snack bar is
    // dismissed almost at once and queued ones follow quickly.
    auto *timer = snackBars->findChild<QTimer *>();
    // The window is the connection's context, so the hook is dropped when the demo window is
    // destroyed.
    connect(snackBars, &SnackBarHost::shown, &m_demo.window(), [this, timer](const QString &text) {
        m_snacks << text;
        timer->start(1);
    });
}

void TestEndToEndSaleRoad::cleanup()
{
    // The demo is stopped first, then the spooler and the temporary folder are released;
    // QTemporaryDir deletes its folder when destroyed.
    m_demo.stop();
    m_spooler.reset();
    m_files.reset();
}

// The receipt of each unit's sale, line by line: the fiscal document holds
// the product (the service is not a fiscal item); what the document's issuer
// numbers is filled in from the recorded sale.
void TestEndToEndSaleRoad::units()
{
    // unit is the demo unit's index, used by signIn and for company and register lookups; state
    // selects the SP or MG path.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("receipt");
    QTest::addColumn<QStringList>("issueSnacks");
    // 48 dashes, the printed separator line.
    const QString rule(48, u'-');
    const QStringList items{
        QStringLiteral("DESCRICAO    QTD        VLUN  DESC         VLTOT"),
        QStringLiteral("Shampoo       1     R$ 29,90 R$ 0,00    R$ 29,90"),
        QStringLiteral("Hidratante"),
        QStringLiteral("300ml"),
    };
    // The {chave…} marks are replaced by expectedReceipt. The six empty strings are blank lines
    // that end the decoded receipt.
    const QStringList key{
        QStringLiteral("CHAVE DE ACESSO DA NOTA FISCAL"),
        QStringLiteral("{chave1}"),
        QStringLiteral("{chave2}"),
        QString(), QString(), QString(), QString(), QString(), QString(),
    };
    // The device's CF-e carries the device's own trade name and address;
    // the change is given on the cash tendered for the product.
    QTest::newRow("SP unit, CF-e on the device")
        << 0 << "SP"
        << QStringList{QStringLiteral("LOJA DE TESTE"),
                       QStringLiteral("14200166000166"),
                       QStringLiteral("RUA DE TESTE, 100"),
                       rule,
                       QStringLiteral("Nota Fiscal Eletronica - SAT "),
                       QStringLiteral("Nenhum CPF/CNPJ informado."),
                       QStringLiteral("Nota: {nota}"),
                       QStringLiteral("Data: {data}"),
                       rule}
               + items
               + QStringList{rule,
                             QStringLiteral("QTD DE ITENS                                   1"),
                             QStringLiteral("SUBTOTAL                                R$ 29,90"),
                             QStringLiteral("DESCONTO                                 R$ 0,00"),
                             QStringLiteral("TROCO                                   R$ 25,10"),
                             QStringLiteral("TOTAL                                   R$ 29,90"),
                             rule,
                             QStringLiteral("FORMAS DE PAGAMENTO                   VALOR PAGO"),
                             QStringLiteral("Dinheiro                                R$ 55,00"),
                             rule}
               + key
        << QStringList{QStringLiteral("Cupom Fiscal Emitido com sucesso"),
                       QStringLiteral("Cupom Fiscal Sincronizado com sucesso")};
    // The back office's NFC-e has no item discounts; its payments, as the CF-e's,
    // cover the product and the change.
    QStringList nfceItems = items;
    // The only difference from the CF-e table: the discount cell is written as R$00,00 with no
    // space after the unit price.
    nfceItems[1] = QStringLiteral("Shampoo       1     R$ 29,90R$ 00,00    R$ 29,90");
    // Issuing on the MG path shows no issue snack bars of its own, so issueSnacks is empty and
    // only the two print snacks are expected.
    QTest::newRow("MG unit, NFC-e from the back office")
        << 1 << "MG"
        << QStringList{QStringLiteral("Unidade Savassi"),
                       QStringLiteral("11222333000181"),
                       QStringLiteral("Rua Pernambuco, 350"),
                       rule,
                       QStringLiteral("Nota Fiscal Eletronica - NFC-E "),
                       QStringLiteral("Nenhum CPF/CNPJ informado."),
                       QStringLiteral("Nota: {nota}"),
                       QStringLiteral("Data: {data}"),
                       rule}
               + nfceItems
               + QStringList{rule,
                             QStringLiteral("QTD DE ITENS                                   1"),
                             QStringLiteral("SUBTOTAL                                R$ 29,90"),
                             QStringLiteral("DESCONTO                                 R$ 0,00"),
                             QStringLiteral("TROCO                                   R$ 25,10"),
                             QStringLiteral("TOTAL                                   R$ 29,90"),
                             rule,
                             QStringLiteral("FORMAS DE PAGAMENTO                   VALOR PAGO"),
                             QStringLiteral("Dinheiro                                R$ 55,00"),
                             rule}
               + key
        << QStringList{};
}

// The counter once its register is open: the demo units have none, so the
// counter asks for one; the opening brings a fresh counter.
void TestEndToEndSaleRoad::openTheRegister()
{
    // The register counts as open once the visible counter's first cashier check has a positive
    // id; a missing id is treated as -1.
    const auto registerOpen = [this] {
        SalesPage *page = shownCounter();
        return page && !page->cashierCheck().isEmpty() && page->cashierCheck().first().id.value_or(-1) > 0;
    };
    // The demo units start with no register, but a leftover open one is also accepted; in that
    // case the opening modal never appears and its branch is skipped.
    QTRY_VERIFY_WITH_TIMEOUT(registerOpen() || top<OpenCashModal>(), 10000);
    if (auto *opening = top<OpenCashModal>()) {
        // Waits until the field's whole text is selected, so the typed digits replace it instead
        // of being appended.
        QTRY_VERIFY(opening->amountField()->selectedText() == opening->amountField()->text());
        // The digits fill from the right with two decimals: "10000" reads as 100,00.
        QTest::keyClicks(opening->amountField(), QStringLiteral("10000"));
        QCOMPARE(opening->amountField()->text(), QStringLiteral("100,00"));
        DemoWindow::click(opening->findChild<QPushButton *>(QStringLiteral("openCashOpenButton")));
        QTRY_COMPARE_WITH_TIMEOUT(top<SuccessCard>() ? top<SuccessCard>()->text() : QString(),
                                  QStringLiteral("Caixa aberto com sucesso!"), 10000);
    }
    // Opening replaces the counter, so this waits for the new counter, open and shown on the home
    // page.
    QTRY_VERIFY_WITH_TIMEOUT(registerOpen() && top<HomePage>(), 10000);
    // isVisibleReported is waited on separately from isVisible because the page reports it on its
    // own; an empty value counts as not yet.
    QTRY_VERIFY(shownCounter()->isVisibleReported().value_or(false));
    // The product and service cards load from the back office; sellAtTheCounter looks up a card by
    // name, so they must be present first.
    QTRY_VERIFY_WITH_TIMEOUT(!shownCounter()->cards().isEmpty(), 10000);
}

// A product scanned and a service tapped, paid with R$ 100,00 in cash.
void TestEndToEndSaleRoad::sellAtTheCounter(SalesPage *page)
{
    // The scanner types its digits quickly into whatever has the focus.
    page->table()->setFocus();
    // The focused widget may be a child of the table, so keys are sent to whatever actually holds
    // focus, as a scanner's would be.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused && focused->window() == &m_demo.window());
    // The product's barcode, followed by Return, which ends the scan.
    QTest::keyClicks(focused, QStringLiteral("7891000100103"));
    QTest::keyClick(focused, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(page->saleRows().count(), 1, 10000);

    CardItem *service = nullptr;
    // Card names are shortened for display, so the service is matched through the same
    // CardItem::shortName.
    for (CardItem *card : page->cards()) {
        if (card->nameText() == CardItem::shortName(QStringLiteral("Corte Masculino")))
            service = card;
    }
    DemoWindow::click(service);
    // Tapping a card adds its row at once, so a plain QCOMPARE is enough here, while the scanned
    // product needed a wait.
    QCOMPARE(page->saleRows().count(), 2);

    // Code, name, price, quantity, discount and subtotal of each row.
    const QAbstractItemModel *rows = page->table()->table()->model();
    QCOMPARE(rows->rowCount(), 2);
    // The cells of a row joined by " | ", leaving out the model's last column.
    const auto rowText = [rows](int row) {
        QStringList cells;
        for (int column = 0; column < rows->columnCount() - 1; ++column)
            cells << rows->index(row, column).data().toString();
        return cells.join(QStringLiteral(" | "));
    };
    QCOMPARE(rowText(0), QStringLiteral("101 | Shampoo Hidratante 300ml | R$29,90 | 1.0 | R$0,00 | R$29,90"));
    QCOMPARE(rowText(1), QStringLiteral("201 | Corte Masculino | R$45,00 | 1.0 | R$0,00 | R$45,00"));
    // The panel labels put a non-breaking space (U+00A0) between R$ and the amount, while the
    // table cells have none. Subtotal 29,90 + 45,00 = 74,90.
    QCOMPARE(find<QLabel>(QStringLiteral("panelSubtotal"))->text(), QStringLiteral(u"R$\u00A074,90"));
    QCOMPARE(find<QLabel>(QStringLiteral("panelDiscount"))->text(), QStringLiteral(u"R$\u00A00,00"));
    QCOMPARE(find<QLabel>(QStringLiteral("panelTotal"))->text(), QStringLiteral(u"R$\u00A074,90"));

    DemoWindow::click(page->payButton());
    SalesModal *payment = nullptr;
    QTRY_VERIFY((payment = top<SalesModal>()) != nullptr);
    // The payment methods load after the modal opens; waiting for the Dinheiro button also means
    // its list is ready.
    QTRY_VERIFY_WITH_TIMEOUT(payment->methodButton(QStringLiteral("Dinheiro")), 10000);
    QTRY_VERIFY(payment->amountField()->hasSelectedText());
    QTest::keyClicks(payment->amountField(), QStringLiteral("10000"));
    QCOMPARE(payment->amountField()->text(), QStringLiteral("100,00"));
    // The amount typed first is applied as a Dinheiro payment by clicking the method.
    DemoWindow::click(payment->methodButton(QStringLiteral("Dinheiro")));
    // Reads the label named <name>Value; a hidden or missing label gives "<not shown>", so a
    // failing compare says which case it was.
    const auto shown = [payment](const char *name) {
        auto *label = payment->findChild<QLabel *>(QLatin1String(name) + QStringLiteral("Value"));
        return label && label->isVisible() ? label->text() : QStringLiteral("<not shown>");
    };
    QCOMPARE(shown("salesTotal"), QStringLiteral("R$74,90"));
    QCOMPARE(shown("salesPaid"), QStringLiteral("R$100,00"));
    QCOMPARE(shown("salesDue"), QStringLiteral("R$0,00"));
    // 100,00 paid − 74,90 total = 25,10 change, with nothing left due.
    QCOMPARE(shown("salesChange"), QStringLiteral("R$25,10"));
    DemoWindow::click(payment->finishButton());
    // The sale counts as finished once the back office holds exactly one sale; each test starts
    // from demo data with none.
    QTRY_VERIFY_WITH_TIMEOUT(m_demo.server().state().list("sales").size() == 1, 10000);
}

qint64 TestEndToEndSaleRoad::recordedSaleId() const
{
    const BackOfficeJson &sales = m_demo.server().state().list("sales");
    // The last recorded sale, or -1 when there is none.
    return sales.empty() ? -1 : sales.back()["id"].get<qint64>();
}

// The decoded lines, with the print date checked to be a moment from `from`
// on and shown as "{data}".
QStringList TestEndToEndSaleRoad::receiptLines(const QByteArray &bytes, const QDateTime &from) const
{
    // Decodes the printer's ESC/POS bytes into text lines.
    QStringList lines = EscPosDecoder::decode(bytes).lines;
    // The upper bound is taken once, when decoding, so the printed moment must not be later than
    // now.
    const QDateTime to = QDateTime::currentDateTime();
    for (QString &line : lines) {
        if (!line.startsWith(QStringLiteral("Data: ")))
            continue;
        const QDateTime printed = QDateTime::fromString(line.mid(6), kReceiptDate);
        // The lower bound drops from's milliseconds because the receipt prints whole seconds: from
        // 12:00:05.700 becomes 12:00:05.000, so a receipt stamped 12:00:05 still passes.
        const QDateTime first = from.addMSecs(-from.time().msec());
        // A date outside the window, or one that fails to parse, leaves the line as printed, so
        // the line compare fails and shows it.
        if (printed.isValid() && printed >= first && printed <= to)
            line = QStringLiteral("Data: {data}");
    }
    return lines;
}

int TestEndToEndSaleRoad::finishedJobs() const
{
    // Each finished job ends with one EndDocPrinter call, so their count is the number of finished
    // jobs.
    return int(m_spooler->calls().count(CapturingSpooler::Call::EndDocPrinter));
}

// The bytes of the index-th job the capturing spooler was given.
QByteArray TestEndToEndSaleRoad::job(int index) const
{
    // Joins the WritePrinter bytes that come after index EndDocPrinter calls and before the next
    // one. Index 0 is the first job; an index past the last job gives empty bytes.
    QByteArray bytes;
    int current = 0;
    for (const CapturingSpooler::Record &record : m_spooler->records()) {
        if (record.call == CapturingSpooler::Call::EndDocPrinter)
            ++current;
        else if (record.call == CapturingSpooler::Call::WritePrinter && current == index)
            bytes += record.bytes;
    }
    return bytes;
}

QString TestEndToEndSaleRoad::deviceCall(const char *field) const
{
    using LastCall = const char *(*)(const char *);
    // The symbol is called as a C function taking a field name, for example "function", "code" or
    // "data", and returning UTF-8 text.
    return QString::fromUtf8(reinterpret_cast<LastCall>(m_device->symbol("SatTestLastCall"))(field));
}

// The receipt table with the recorded sale's number and access key, the key
// in groups of four, nine groups a line.
namespace {

QString textOf(const BackOfficeJson &value)
{
    // String values come out without quotes; every other JSON value is dumped as JSON text, so a
    // number reads as it is stored and a missing value reads "null".
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

} // namespace

// Every line of the sale and the cash as tendered; the demo units are of the
// test environment, whose emitter the receipt names.
QStringList TestEndToEndSaleRoad::nonFiscalReceipt()
{
    // Unlike the fiscal receipt, both items are listed: 29,90 + 45,00 = 74,90. The payment shows
    // the R$ 100,00 tendered, and there is no change line.
    const QString rule(48, u'-');
    return {QStringLiteral("NOME DA SUA EMPRESA"),
            QStringLiteral("14200166000166"),
            rule,
            QStringLiteral("RECIBO SEM VALOR FISCAL"),
            QStringLiteral("Nenhum CPF/CNPJ informado."),
            QStringLiteral("Data: {data}"),
            rule,
            QStringLiteral("DESCRICAO    QTD    VLUN      DESC         VLTOT"),
            QStringLiteral("Shampoo       1   R$ 29,90   R$ 0,00    R$ 29,90"),
            QStringLiteral("Hidratante"),
            QStringLiteral("300ml"),
            QStringLiteral("Corte         1   R$ 45,00   R$ 0,00    R$ 45,00"),
            QStringLiteral("Masculino"),
            rule,
            QStringLiteral("QTD DE ITENS                                   2"),
            QStringLiteral("SUBTOTAL                                R$ 74,90"),
            QStringLiteral("DESCONTO                                 R$ 0,00"),
            QStringLiteral("TOTAL                                   R$ 74,90"),
            rule,
            QStringLiteral("FORMAS DE PAGAMENTO                   VALOR PAGO"),
            QStringLiteral("Dinheiro                               R$ 100,00"),
            rule,
            QStringLiteral("   SIMPLES CONFERENCIA"),
            QStringLiteral("    SEM VALOR FISCAL"),
            QString(), QString(), QString(), QString(), QString(), QString()};
}

QString TestEndToEndSaleRoad::saleFigures(const BackOfficeJson &sale)
{
    // Status and totals on one line, so one compare shows every figure; for example "ISSUED total
    // 74.90 subtotal 74.90 discount 0.00 change 25.10".
    return QStringLiteral("%1 total %2 subtotal %3 discount %4 change %5")
        .arg(textOf(sale["status"]), textOf(sale["total"]), textOf(sale["subtotal"]), textOf(sale["discount"]),
             textOf(sale["change"]));
}

// The recorded items, then the payments.
QStringList TestEndToEndSaleRoad::saleLines(const BackOfficeJson &sale)
{
    // Each item becomes "type id name qty x price = subtotal"; each payment becomes "method
    // amount".
    QStringList lines;
    for (const BackOfficeJson &item : sale["sale_items"]) {
        lines << QStringLiteral("%1 %2 %3 %4 x %5 = %6")
                     .arg(textOf(item["item_type"]), textOf(item["item_id"]), textOf(item["item_name"]),
                          textOf(item["qty"]), textOf(item["price"]), textOf(item["subtotal"]));
    }
    for (const BackOfficeJson &payment : sale["sale_payments"])
        lines << textOf(payment["payment_method_name"]) + " " + textOf(payment["amount"]);
    return lines;
}

QStringList TestEndToEndSaleRoad::expectedReceipt(qint64 saleId) const
{
    // Takes the receipt template from the current data row, so it may be called only from a
    // data-driven test function.
    QFETCH(QStringList, receipt);
    const BackOfficeJson *sale = m_demo.server().state().find("sales", saleId);
    if (!sale)
        return {QStringLiteral("<no sale %1>").arg(saleId)};
    // A sale without invoice_number gives a null value, which textOf writes as "null".
    const BackOfficeJson number = sale->value("invoice_number", BackOfficeJson());
    const QString nota = textOf(number);
    const QString accessKey = QString::fromStdString(sale->value("access_key", std::string()));
    QStringList groups;
    // A 44-digit access key gives eleven groups: nine (36 digits) fill {chave1}, and the remaining
    // two (8 digits) fill {chave2}.
    for (qsizetype at = 0; at < accessKey.size(); at += 4)
        groups << accessKey.mid(at, 4);
    for (QString &line : receipt) {
        line.replace(QStringLiteral("{nota}"), nota);
        line.replace(QStringLiteral("{chave1}"), groups.mid(0, 9).join(u' '));
        line.replace(QStringLiteral("{chave2}"), groups.mid(9).join(u' '));
    }
    return receipt;
}

void TestEndToEndSaleRoad::sellsAndClosesTheDay()
{
    QFETCH(int, unit);
    QFETCH(QString, state);
    // Created before signing in, so every print job in this test is captured and job(0) is the
    // sale's receipt.
    m_spooler = std::make_unique<CapturingSpooler>();

    // The demo window opens on the login screen.
    QVERIFY(find<QWidget>(QStringLiteral("loginUserField")));
    m_demo.signIn(unit);
    openTheRegister();
    QVERIFY(!QTest::currentTestFailed());
    // QPointer, because the counter is replaced after the sale; the wait further down relies on
    // this pointer becoming null once the old page is gone.
    QPointer<SalesPage> counter = shownCounter();
    // Taken before selling, so it is earlier than the receipt's print time and serves as
    // receiptLines' lower bound.
    const QDateTime soldAt = QDateTime::currentDateTime();
    sellAtTheCounter(counter);
    QVERIFY(!QTest::currentTestFailed());

    // SP issues at once; MG offers the issue on the card.
    QTRY_VERIFY_WITH_TIMEOUT(top<SuccessCard>(), 10000);
    QCOMPARE(top<SuccessCard>()->text(), QStringLiteral("Venda concluída com sucesso!"));
    if (state == QLatin1String("MG"))
        DemoWindow::click(top<SuccessCard>()->findChild<QPushButton *>(QStringLiteral("emitNfeButton")));
    // The receipt is printed after issuing; the print snack is the signal that the single job has
    // finished.
    QTRY_VERIFY_WITH_TIMEOUT(m_snacks.contains(kPrinted), 15000);
    QCOMPARE(finishedJobs(), 1);
    QFETCH(QStringList, issueSnacks);
    const QStringList printedSnacks{QStringLiteral("Cupom impresso com sucesso."), kPrinted};
    // The exact sequence: the issue snacks of the unit, then the two print snacks in that order.
    QCOMPARE(m_snacks, issueSnacks + printedSnacks);

    // The back office holds the sale as paid, with its fiscal document.
    const qint64 saleId = recordedSaleId();
    const BackOfficeJson sale = *m_demo.server().state().find("sales", saleId);
    QCOMPARE(saleFigures(sale), QStringLiteral("ISSUED total 74.90 subtotal 74.90 discount 0.00 change 25.10"));
    QCOMPARE(saleLines(sale), (QStringList{QStringLiteral("Product 101 Shampoo Hidratante 300ml 1.000 x 29.90 = 29.90"),
                                           QStringLiteral("Service 201 Corte Masculino 1.000 x 45.00 = 45.00"),
                                           QStringLiteral("Dinheiro 100.00")}));
    const QString accessKey = QString::fromStdString(sale.value("access_key", std::string()));
    // 44 digits in all: two that depend on the unit's state, then 42 more.
    QVERIFY2(QRegularExpression(QStringLiteral("^%1[0-9]{42}$").arg(state == QLatin1String("SP") ? "35" : "31"))
                 .match(accessKey)
                 .hasMatch(),
             qPrintable(accessKey));
    const QString authorised = QString::fromStdString(sale.value("authorization_xml", std::string()));
    QVERIFY(authorised.contains(accessKey));
    if (state == QLatin1String("SP")) {
        // The device was given the sale with the unit's activation code.
        QCOMPARE(deviceCall("function"), QStringLiteral("EnviarDadosVenda"));
        QCOMPARE(deviceCall("code"), QStringLiteral("12345678"));
        QVERIFY(deviceCall("data").contains(QStringLiteral("<cProd>101</cProd>")));
        // The authorised CF-e is written into this test's IoService folder, named after the sale
        // id.
        QVERIFY(QFile::exists(m_files->path() + QStringLiteral("/sale_%1_cfe_autorizado.xml").arg(saleId)));
    } else {
        QVERIFY(authorised.contains(QStringLiteral("<nfeProc")));
    }
    QCOMPARE(receiptLines(job(0), soldAt), expectedReceipt(saleId));

    // The register's day: its position counts the sale, net of the change.
    QTRY_VERIFY_WITH_TIMEOUT(!counter && top<HomePage>() && shownCounter()
                                 && !shownCounter()->cashierCheck().isEmpty(),
                             10000);
    QVERIFY(shownCounter()->saleRows().isEmpty());
    DemoWindow::click(shownCounter()->findChild<QPushButton *>(QStringLiteral("registerPositionButton")));
    QTRY_VERIFY_WITH_TIMEOUT(top<PositionModal>(), 10000);
    PositionModal *position = top<PositionModal>();
    // Opening amount 100,00 + cash 74,90 = 174,90 at closing; the cash is the 100,00 tendered less
    // the 25,10 change.
    const QStringList figures{QStringLiteral("positionStartAmountValue=R$100,00"),
                              QStringLiteral("positionPaymentName0=Dinheiro"),
                              QStringLiteral("positionPaymentValue0=R$74,90"),
                              QStringLiteral("positionPaymentValue3=R$0,00"),
                              QStringLiteral("positionTotalValue=R$74,90"),
                              QStringLiteral("positionClosingValue=R$174,90")};
    for (const QString &figure : figures) {
        const QString name = figure.section(u'=', 0, 0);
        auto *label = position->findChild<QLabel *>(name);
        QCOMPARE(name + "=" + (label ? label->text() : QStringLiteral("<none>")), figure);
    }

    // Its sales list shows the sale; its details reprint the receipt.
    DemoWindow::click(position->findChild<QPushButton *>(QStringLiteral("positionSalesButton")));
    QTRY_VERIFY_WITH_TIMEOUT(top<SalesCashier>(), 10000);
    SalesCashier *list = top<SalesCashier>();
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->records().first().id, std::optional<qint64>(saleId));
    QStringList cells;
    for (int column = 0; column < list->model()->columnCount() - 1; ++column)
        cells << list->model()->index(0, column).data().toString();
    // Day and hour as the back office wrote the sale's time.
    const QString createdAt = textOf(sale["created_at"]);
    // The first cell is built from the back office's created_at text: characters 8–9 are the day,
    // 5–6 the month and 11–15 the hour and minute. Amounts here show a dot and no padding.
    QCOMPARE(cells.join(QStringLiteral(" | ")),
             QStringLiteral("%1/%2 | %3 | REALIZADA | VENDA BALCÃO | Ana Souza | R$0.0 | R$74.9")
                 .arg(createdAt.mid(8, 2), createdAt.mid(5, 2), createdAt.mid(11, 5)));
    const QModelIndex status = list->model()->index(0, 2);
    QVERIFY(status.data(RecordTableRole::BadgeColour).isValid());
    QCOMPARE(status.data().toString(), QStringLiteral("REALIZADA"));

    // The details through the painted button of the row.
    const QRect detailsButton = list->table()->delegate()->actionRect(
        list->model()->index(0, list->model()->columnCount() - 1), QStringLiteral("Details"));
    QVERIFY(!detailsButton.isEmpty());
    QTest::mouseClick(list->table()->view()->viewport(), Qt::LeftButton, {}, detailsButton.center());
    QTRY_VERIFY(top<SalesInfo>());
    SalesInfo *details = top<SalesInfo>();
    QCOMPARE(details->findChild<QLabel *>(QStringLiteral("salesInfoTitle"))->text(),
             QStringLiteral("VENDA %1").arg(saleId));
    QCOMPARE(details->findChild<QLabel *>(QStringLiteral("salesInfoAccessKey"))->text(), accessKey);
    auto *reprint = details->findChild<QPushButton *>(QStringLiteral("salesInfoFiscalButton"));
    QVERIFY(reprint);
    QCOMPARE(reprint->text(), QStringLiteral("IMPRIMIR NFE "));
    // Taken just before the click, as the lower bound for the reprint's date.
    const QDateTime reprintedAt = QDateTime::currentDateTime();
    DemoWindow::click(reprint);
    QTRY_COMPARE_WITH_TIMEOUT(finishedJobs(), 2, 10000);
    QTRY_COMPARE(m_snacks.count(kPrinted), 2);
    // A reprint shows the two print snacks again and no new issue snacks.
    QCOMPARE(m_snacks, issueSnacks + printedSnacks + printedSnacks);
    QCOMPARE(receiptLines(job(1), reprintedAt), expectedReceipt(saleId));
    // Closing the details returns to the same sales list instance.
    QCOMPARE(top<SalesCashier>(), list);

    // The non-fiscal receipt of the whole sale, through the bar's details button this time.
    DemoWindow::click(list->findChild<QPushButton *>(QStringLiteral("salesCashierRowDetails")));
    QTRY_VERIFY(top<SalesInfo>());
    const QDateTime receiptAt = QDateTime::currentDateTime();
    DemoWindow::click(top<SalesInfo>()->findChild<QPushButton *>(QStringLiteral("salesInfoReceiptButton")));
    QTRY_COMPARE_WITH_TIMEOUT(finishedJobs(), 3, 10000);
    QTRY_COMPARE(m_snacks.count(kPrinted), 3);
    // The receipt button prints the non-fiscal receipt as a third job, which has the fixed
    // template with no sale marks.
    QCOMPARE(receiptLines(job(2), receiptAt), nonFiscalReceipt());
    QCOMPARE(top<SalesCashier>(), list);

    // Closing the register with a deposit.
    DemoWindow::click(list->findChild<QPushButton *>(QStringLiteral("salesCashierCloseButton")));
    // The list's close button returns to the same position modal rather than a new one.
    QCOMPARE(top<PositionModal>(), position);
    DemoWindow::click(position->findChild<QPushButton *>(QStringLiteral("positionCloseCashierButton")));
    QTRY_VERIFY(top<FecharCaixaModal>());
    FecharCaixaModal *closing = top<FecharCaixaModal>();
    // The modal waits for the register's check before it accepts input.
    QTRY_VERIFY_WITH_TIMEOUT(closing->hasCheck(), 10000);
    // Typed as cents, like the opening amount: "5000" reads as 50,00.
    QTest::keyClicks(closing->depositField(), QStringLiteral("5000"));
    DemoWindow::click(closing->findChild<QPushButton *>(QStringLiteral("fecharCaixaConfirmButton")));
    QTRY_COMPARE_WITH_TIMEOUT(top<SuccessCard>() ? top<SuccessCard>()->text() : QString(),
                              QStringLiteral("Caixa fechado com sucesso!"), 10000);
    // Once closed, the store holds -1 as the register id.
    QTRY_COMPARE(StorePolicy::store().read(QStringLiteral("cashierID")), Json(-1));
    QTRY_VERIFY_WITH_TIMEOUT(top<HomePage>(), 10000);
    QCOMPARE(top<HomePage>()->selectedIndex(), 1);
    const BackOfficeJson &registers = m_demo.server().state().list("cashiers");
    QCOMPARE(registers.size(), std::size_t(1));
    QVERIFY(!registers.front()["closed_at"].is_null());
    // The back office stores these amounts as JSON strings, hence the quotes in the dump: end
    // 174.90, with 50.00 deposited.
    QCOMPARE(QString::fromStdString(registers.front()["end_amount"].dump() + " " + registers.front()["deposit"].dump()),
             QStringLiteral("\"174.90\" \"50.00\""));
    // The back office is queried with unit + 1, and no register may still be open.
    QVERIFY(!m_demo.server().state().openCashier(unit + 1));
    // Closing the register prints nothing more; the count stays at the three jobs above.
    QCOMPARE(finishedJobs(), 3);

    visitTheDaysLists(saleId, unit);
}

// After the closing: the day's sales list shows the sale and opens it, the
// finance page shows its entry, and the history shows the register closed and
// reopens it, so that the counter finds it open again.
void TestEndToEndSaleRoad::visitTheDaysLists(qint64 saleId, int unit)
{
    // After closing, the home page's selected section shows the sales list, which is looked up
    // anywhere in the window rather than on top.
    QTRY_VERIFY_WITH_TIMEOUT(m_demo.window().findChild<SalesShow *>(), 10000);
    SalesShow *sales = m_demo.window().findChild<SalesShow *>();
    QTRY_COMPARE_WITH_TIMEOUT(sales->model()->rowCount(), 1, 10000);
    QCOMPARE(sales->model()->record(0).id, std::optional<qint64>(saleId));
    QCOMPARE(sales->model()->record(0).status, std::optional<QString>(QStringLiteral("ISSUED")));
    // The row-details button acts on the table's current row, so row 0 is selected first.
    sales->table()->table()->setCurrentRow(0);
    DemoWindow::click(sales->findChild<QPushButton *>(QStringLiteral("salesRowDetails")));
    QTRY_VERIFY_WITH_TIMEOUT(top<SalesInfo>(), 10000);
    QCOMPARE(top<SalesInfo>()->findChild<QLabel *>(QStringLiteral("salesInfoTitle"))->text(),
             QStringLiteral("VENDA %1").arg(saleId));

    // Replaces the whole stack with the home shell opened at section 4, where the finance entries
    // are listed.
    m_demo.window().navigator()->replaceAll(Routes::home(4));
    QTRY_VERIFY_WITH_TIMEOUT(m_demo.window().findChild<Entry *>(), 10000);
    Entry *entries = m_demo.window().findChild<Entry *>();
    QTRY_VERIFY_WITH_TIMEOUT(entries->model()->rowCount() > 0, 10000);
    QStringList related;
    for (int row = 0; row < entries->model()->rowCount(); ++row)
        related << entries->model()->index(row, 3).data().toString();
    QVERIFY2(related.contains(QStringLiteral("VENDA %1").arg(saleId)), qPrintable(related.join(u',')));

    // Section 5 lists the register history; it holds just the one register closed above.
    m_demo.window().navigator()->replaceAll(Routes::home(5));
    QTRY_VERIFY_WITH_TIMEOUT(m_demo.window().findChild<Cashiers *>(), 10000);
    Cashiers *history = m_demo.window().findChild<Cashiers *>();
    QTRY_COMPARE_WITH_TIMEOUT(history->model()->rowCount(), 1, 10000);
    const qint64 registerId = *history->model()->record(0).id;
    QCOMPARE(history->model()->index(0, 4).data().toString(), QStringLiteral("Ana Souza"));
    history->table()->table()->setCurrentRow(0);
    DemoWindow::click(history->findChild<QPushButton *>(QStringLiteral("cashiersRowReopen")));
    QTRY_VERIFY(top<ReopenCashierDialog>());
    DemoWindow::click(top<ReopenCashierDialog>()->confirmButton());
    // Reopening lands on home section 0 with a counter whose check is that same register.
    QTRY_VERIFY_WITH_TIMEOUT(top<HomePage>() && top<HomePage>()->sectionIndex() == 0 && shownCounter()
                                 && !shownCounter()->cashierCheck().isEmpty(),
                             10000);
    QCOMPARE(shownCounter()->cashierCheck().first().id, std::optional<qint64>(registerId));
    QVERIFY(m_demo.server().state().openCashier(unit + 1));
}

// The same sale printed by the system's spooler to the raw CUPS test queue:
// what its device receives reads the same, line by line.
void TestEndToEndSaleRoad::receiptReachesThePrinterQueue()
{
    QFETCH(int, unit);
    QFETCH(QString, state);
    // No CapturingSpooler is created here, so printing goes through the system spooler to the
    // named queue.
    const std::optional<PrinterQueue> queue = printerQueue();
    if (!queue)
        PDV_SKIP_UNLESS_CI(QStringLiteral("no test queue set up (scripts/cups-queue.sh)"));
    Settings::instance().printerQueue = queue->name;
    // Job files already in the folder are noted, so only this sale's job is read.
    const QStringList before = jobFiles(queue->captureDir);

    m_demo.signIn(unit);
    openTheRegister();
    QVERIFY(!QTest::currentTestFailed());
    SalesPage *page = shownCounter();
    const QDateTime soldAt = QDateTime::currentDateTime();
    sellAtTheCounter(page);
    QVERIFY(!QTest::currentTestFailed());
    QTRY_VERIFY_WITH_TIMEOUT(top<SuccessCard>(), 10000);
    if (state == QLatin1String("MG"))
        DemoWindow::click(top<SuccessCard>()->findChild<QPushButton *>(QStringLiteral("emitNfeButton")));
    // The timeout is longer than with the capturing spooler, since a real spooler is involved.
    QTRY_VERIFY_WITH_TIMEOUT(m_snacks.contains(kPrinted), 30000);

    // The queue's device may write the job after the spooler reported it.
    const auto newJobs = [&] {
        QStringList added = jobFiles(queue->captureDir);
        for (const QString &old : before)
            added.removeAll(old);
        return added;
    };
    // Exactly one new job file is expected; the wait also covers the device writing it late.
    QTRY_COMPARE_WITH_TIMEOUT(newJobs().size(), 1, 30000);
    const QStringList added = newJobs();
    QFile printed(QDir(queue->captureDir).filePath(added.first()));
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // The same line-by-line compare as for a captured job, with the sale taken as the latest one
    // recorded.
    QCOMPARE(receiptLines(printed.readAll(), soldAt), expectedReceipt(recordedSaleId()));
}

// A product's stock is adjusted from the products section and its row shows
// the new quantity once the table has loaded again.
void TestEndToEndSaleRoad::adjustsAProductsStock()
{
    QFETCH(int, unit);
    m_demo.signIn(unit);
    openTheRegister();
    QVERIFY(!QTest::currentTestFailed());
    QTRY_VERIFY_WITH_TIMEOUT(top<HomePage>(), 10000);
    // Three clicks through the drawer: the drawer button, the stock group, then the products
    // entry.
    DemoWindow::click(find<QWidget>(QStringLiteral("drawerButton")));
    DemoWindow::click(find<QWidget>(QStringLiteral("drawerEstoque")));
    DemoWindow::click(find<QWidget>(QStringLiteral("drawerProdutos")));
    QTRY_VERIFY(find<Products>(QStringLiteral("products")));
    Products *products = find<Products>(QStringLiteral("products"));
    // At least 23 products must be loaded before the rows are read; a smaller list means loading
    // has not finished.
    QTRY_VERIFY_WITH_TIMEOUT(products->allProducts().size() >= 23, 10000);
    QAbstractItemModel *rows = products->table()->view()->model();
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Shampoo Hidratante 300ml"));
    // Taken from the first loaded product, which the check above shows is also the table's first
    // row; a missing quantity counts as 0.
    const double before = products->allProducts().first().available.value_or(0);

    products->table()->table()->setCurrentRow(0);
    DemoWindow::click(products->table()->table()->findChild<QPushButton *>(QStringLiteral("productsRowAdjust")));
    QTRY_VERIFY(top<Fit>());
    // Quantity 5 with reason "Compra" raises the stock; the row's text must become
    // RealText::plain(before + 5).
    QTest::keyClicks(top<Fit>()->findChild<QLineEdit *>(QStringLiteral("fitQuantityField")), QStringLiteral("5"));
    QTest::keyClicks(top<Fit>()->findChild<QLineEdit *>(QStringLiteral("fitReasonField")), QStringLiteral("Compra"));
    DemoWindow::click(top<Fit>()->findChild<QPushButton *>(QStringLiteral("fitSaveButton")));
    QTRY_VERIFY_WITH_TIMEOUT(top<SuccessCard>(), 10000);
    QCOMPARE(top<SuccessCard>()->text(), QStringLiteral("Ajuste concluído com sucesso!"));
    const QString expected = RealText::plain(before + 5);
    // Waits because the table reloads after the adjustment.
    QTRY_COMPARE_WITH_TIMEOUT(rows->index(0, 1).data().toString(), expected, 10000);
}

// Sections 6 and 8 have no way in from the drawer: the home shell is opened
// at their index. A new material is registered and its stock adjusted; after
// a sale at the counter the report's total for today is that sale, and over
// the past days it counts every sale of the unit.
void TestEndToEndSaleRoad::keepsAMaterialAndReadsTheReport()
{
    QFETCH(int, unit);
    QFETCH(QString, state);
    // A capturing spooler is set here so the sale's printing is captured rather than sent to a
    // real queue.
    m_spooler = std::make_unique<CapturingSpooler>();
    m_demo.signIn(unit);
    openTheRegister();
    QVERIFY(!QTest::currentTestFailed());
    QPointer<SalesPage> counter = shownCounter();
    sellAtTheCounter(counter);
    QVERIFY(!QTest::currentTestFailed());
    QTRY_VERIFY_WITH_TIMEOUT(top<SuccessCard>(), 10000);
    if (state == QLatin1String("MG"))
        DemoWindow::click(top<SuccessCard>()->findChild<QPushButton *>(QStringLiteral("newSaleButton")));
    // The sold-through counter must be gone before navigating away.
    QTRY_VERIFY_WITH_TIMEOUT(!counter && top<HomePage>(), 10000);

    createAndAdjustAMaterial();
    QVERIFY(!QTest::currentTestFailed());
    readTheReport(unit);
}

void TestEndToEndSaleRoad::createAndAdjustAMaterial()
{
    // Opens the home shell directly at section 6, the materials list.
    m_demo.window().navigator()->replaceAll(Routes::home(6));
    QTRY_VERIFY(find<Mymaterials>(QStringLiteral("mymaterials")));
    Mymaterials *materials = find<Mymaterials>(QStringLiteral("mymaterials"));
    QTRY_VERIFY_WITH_TIMEOUT(!materials->allMaterials().isEmpty(), 10000);
    // The count before registering, so exactly one new material is expected.
    const qsizetype before = materials->allMaterials().size();
    DemoWindow::click(materials->newButton());
    QTRY_VERIFY(top<NewMaterials>());
    NewMaterials *dialog = top<NewMaterials>();
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("newMaterialNameField")), QStringLiteral("Touca"));
    // Available 30 and minimum 10, read back below from columns 1 and 2.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("newMaterialAvailableField")), QStringLiteral("30"));
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("newMaterialMinimumField")), QStringLiteral("10"));
    DemoWindow::click(dialog->findChild<QPushButton *>(QStringLiteral("newMaterialConfirmButton")));
    QTRY_VERIFY_WITH_TIMEOUT(top<SuccessCard>(), 10000);
    QCOMPARE(top<SuccessCard>()->text(), QStringLiteral("Cadastro concluído com sucesso!"));
    QTRY_COMPARE_WITH_TIMEOUT(materials->allMaterials().size(), before + 1, 10000);
    // Waits for the success card to leave, so the next top<> lookups do not find it.
    QTRY_VERIFY_WITH_TIMEOUT(!top<SuccessCard>(), 5000);

    // The search is typed in lower case, and the new "Touca" is still the single match.
    materials->searchField()->setText(QStringLiteral("touca"));
    QCOMPARE(materials->filteredMaterials().size(), 1);
    QAbstractItemModel *rows = materials->table()->view()->model();
    QTRY_VERIFY_WITH_TIMEOUT(!materials->isLoading(), 5000);
    QCOMPARE(rows->index(0, 1).data().toString(), QStringLiteral("30"));
    QCOMPARE(rows->index(0, 2).data().toString(), QStringLiteral("10"));
    materials->table()->setCurrentRow(0);
    DemoWindow::click(materials->table()->findChild<QPushButton *>(QStringLiteral("materialsAdjust")));
    QTRY_VERIFY(top<Fit>());
    // With the exit button pressed first, the quantity is taken away: 30 − 4 = 26.
    DemoWindow::click(top<Fit>()->findChild<QPushButton *>(QStringLiteral("fitExitButton")));
    QTest::keyClicks(top<Fit>()->findChild<QLineEdit *>(QStringLiteral("fitQuantityField")), QStringLiteral("4"));
    QTest::keyClicks(top<Fit>()->findChild<QLineEdit *>(QStringLiteral("fitReasonField")), QStringLiteral("Uso"));
    DemoWindow::click(top<Fit>()->findChild<QPushButton *>(QStringLiteral("fitSaveButton")));
    QTRY_VERIFY_WITH_TIMEOUT(top<SuccessCard>(), 10000);
    // The search still holds after the reload.
    QTRY_COMPARE_WITH_TIMEOUT(rows->index(0, 1).data().toString(), QStringLiteral("26"), 10000);
    // The search filter survives the reload; the single row is still the adjusted material.
    QCOMPARE(materials->filteredMaterials().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!top<SuccessCard>(), 5000);
}

QStringList TestEndToEndSaleRoad::reportTotal() const
{
    // The report's last row is its totals row; its cells are read leaving out the last column.
    Sales *report = find<Sales>(QStringLiteral("salesReport"));
    QAbstractItemModel *model = report->listView()->table()->view()->model();
    QStringList cells;
    for (int column = 0; column < model->columnCount() - 1; ++column)
        cells << model->index(model->rowCount() - 1, column).data().toString();
    return cells;
}

void TestEndToEndSaleRoad::readTheReport(int unit)
{
    // Opens the home shell at section 8, the sales report.
    m_demo.window().navigator()->replaceAll(Routes::home(8));
    QTRY_VERIFY(find<Sales>(QStringLiteral("salesReport")));
    Sales *report = find<Sales>(QStringLiteral("salesReport"));
    // Today: the one sale made at the counter, a product and a service.
    QTRY_COMPARE_WITH_TIMEOUT(report->filteredItems().size(), 1, 10000);
    // The one sale today: 29,90 for the product, 45,00 for the service, 74,90 in total.
    QCOMPARE(reportTotal(), (QStringList{"TOTAL", "1", "R$29,90", "R$45,00", "R$74,90", "R$74,90"}));

    // The days before hold the unit's history: several professionals, each
    // line's payments one amount per method after the line's total.
    DemoHistory::seed(m_demo.server().state(), 3);
    const QDate today = QDate::currentDate();
    // The unit's company is found by its index in the companies list.
    const qint64 companyId = m_demo.server().state().list("companies").at(unit)["id"].get<qint64>();
    int sold = 0;
    for (const BackOfficeJson &sale : m_demo.server().state().list("sales")) {
        // Every non-canceled sale of the company counts, today's sale included.
        if (sale.value("company_id", qint64(0)) == companyId && sale.value("status", "") != "CANCELED")
            ++sold;
    }
    Reports::FilterDate *range = report->filterDate();
    // The start date is picked first; the picker then comes up again for the end date.
    DemoWindow::click(range->startButton());
    QTRY_VERIFY(top<BoundedDatePicker>());
    top<BoundedDatePicker>()->pick(today.addDays(-3));
    QTRY_VERIFY(top<BoundedDatePicker>());
    top<BoundedDatePicker>()->pick(today);
    QTRY_VERIFY_WITH_TIMEOUT(report->filteredItems().size() > 1, 10000);
    // The second cell of the totals row is the sale count and must match the back office count.
    QCOMPARE(reportTotal().at(1), QString::number(sold));
    qint64 counted = 0;
    for (const SalePerProfessional &line : report->filteredItems()) {
        counted += line.salesCount.value_or(0);
        // One payments entry per payment method plus one more per line.
        QCOMPARE(line.payments.size(), qsizetype(1 + m_demo.server().state().list("payment_methods").size()));
    }
    QCOMPARE(counted, qint64(sold));
}

PDV_TEST_MAIN(TestEndToEndSaleRoad)
#include "tst_e2e_sale_road.moc"
