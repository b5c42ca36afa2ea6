/*
 * Drives whole sales through the app against a local back office server and the test SAT device
 * folder, once for each demo unit through data rows and once for a combo priced below its parts.
 * initTestCase enters the device folder once for the whole case. init builds a fresh store,
 * server, print spooler, output folder and window shell for every test function, and cleanup tears
 * them down again. Each test signs in, opens a register, and records a sale through SaleOutcome
 * with a SalesController. It then checks the snack bars, the sale as the server returns it, the
 * files written into the IoService folder and the navigator's top page.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <QPushButton>

#include "app/controllers/sales_controller.h"
#include "app/models/sale_request.h"
#include "app/models/check_cashier.h"
#include "app/routes/navigator.h"
#include "app/views/sales/sale_outcome.h"
#include "app/widgets/success_card.h"
#include "back_office_server.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/api_service.h"
#include "services/io_service.h"
#include "support/capturing_spooler.h"
#include "support/navigator_host.h"
#include "support/sale_fixtures.h"
#include "support/sat_device_folder.h"
#include "support/task_runner.h"
#include "support/temp_store.h"
#include "support/test_registry.h"

// A sale from recording to fiscal document, receipt, e-mail and cancellation,
// against the local back office and the test SAT device, for both demo units.
class TestSalesRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sellsIssuesAndCancels_data();
    void sellsIssuesAndCancels();
    void issuesAComboSoldBelowItsComponentsPrices();

private:
    SatDeviceFolder m_sat;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<BackOfficeServer> m_server;
    std::unique_ptr<CapturingSpooler> m_spooler;
    std::unique_ptr<NavigatorHost> m_shell;
};

void TestSalesRoad::initTestCase()
{
    // The SP demo unit's model is served by the test device library.
    const QString folder = Settings::instance().satLibDirTest;
    // Both device library paths come from the test library directory in Settings. If entering the
    // folder fails, the whole case stops before any test runs.
    QVERIFY(m_sat.enterAs({{folder + "/SAT_EMULADOR.so", folder + "/SAT_DIMEP.so"}}));
}

void TestSalesRoad::cleanupTestCase()
{
    // Clears the output folder that init pointed at each test's temporary directory, so no path to
    // it stays set once the case is over.
    IoService::setFolder(QString());
}

void TestSalesRoad::init()
{
    // A new TempStore is made for every test, so values the sale writes into the local store, such
    // as idXML, come from the current row only.
    m_store = std::make_unique<TempStore>();
    m_server = std::make_unique<BackOfficeServer>();
    QVERIFY(m_server->load(BackOfficeServer::demoData()));
    // Port 0 lets the system pick a free port; a return of 0 means the server is not listening.
    // The chosen port then goes into apiBaseUrl so that ApiService calls reach this server.
    QVERIFY(m_server->listen(0) != 0);
    Settings::instance().apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    m_spooler = std::make_unique<CapturingSpooler>();
    m_files = std::make_unique<QTemporaryDir>();
    // The tests look for the fiscal XML files (sale_<id>_cfe.xml and cancel_sale_<id>_cfe.xml) in
    // this folder.
    IoService::setFolder(m_files->path());
    m_shell = std::make_unique<NavigatorHost>(QSize(1024, 700), new QWidget);
    m_shell->window->show();
    // From here on, snack bar messages are collected into m_shell->snacks, which the tests search.
    m_shell->recordSnackBars();
}

void TestSalesRoad::cleanup()
{
    // Objects are destroyed in the reverse of their creation order in init. m_files is kept until
    // the next init replaces it. The Settings reset drops the apiBaseUrl that points at the now
    // closed port.
    m_shell.reset();
    m_spooler.reset();
    m_server.reset();
    m_store.reset();
    Settings::instance().reset();
}

void TestSalesRoad::sellsIssuesAndCancels_data()
{
    // The operator's account chooses the demo unit. issuedSnack is checked only when it is not
    // empty, fiscalFile is text that must appear in the fiscal XML, and cancelledOnDevice says
    // whether a cancellation file is written.
    QTest::addColumn<QString>("operatorEmail");
    QTest::addColumn<QString>("issuedSnack");
    QTest::addColumn<QString>("fiscalFile");
    QTest::addColumn<bool>("cancelledOnDevice");
    QTest::newRow("SP unit, CF-e on the device") << "ana@example.com" << "Cupom Fiscal Sincronizado com sucesso"
                                                 << "<CFe>" << true;
    // For the MG unit no issue snack is checked, the file must hold an nfeProc element, and no
    // cancellation file may appear.
    QTest::newRow("MG unit, NFC-e from the server") << "elisa@example.com" << "" << "<nfeProc" << false;
}

void TestSalesRoad::sellsIssuesAndCancels()
{
    QFETCH(QString, operatorEmail);
    QFETCH(QString, issuedSnack);
    QFETCH(QString, fiscalFile);
    QFETCH(bool, cancelledOnDevice);
    QVERIFY(runTask(ApiService::signin(operatorEmail, QStringLiteral("demo1234"))).succeeded());
    QVERIFY(runTask(ApiService::postNewCashier(0)).succeeded());
    // The register check returns a list; the first entry's id ties the sale to the register opened
    // just before.
    const auto registers = runTask(ApiService::checkCashier());
    QVERIFY(registers.succeeded() && !registers.value->isEmpty());
    const qint64 registerId = registers.value->first().id.value();

    // A product, a weighed product and a combo's two services, paid in cash.
    const ComboComponent cut = SaleFixtures::comboItem(201, "Service", "45.00", "40.00");
    const ComboComponent beard = SaleFixtures::comboItem(202, "Service", "35.00", "30.00");
    SaleRows rows;
    rows.addRow(QStringLiteral("Shampoo"), 1, 29.9, 101, QStringLiteral("Product"), 10, false, std::nullopt);
    rows.addRow(QStringLiteral("Café"), 0.35, 79.9, 104, QStringLiteral("Product"), 10, true, std::nullopt);
    rows.addRow(QStringLiteral("Combo"), 1, 70.0, 301, QStringLiteral("Combo"), 10, false,
                QList<ComboComponent>{cut, beard});
    // 29.90 + 0.35 × 79.90 + 70.00 = 29.90 + 27.965 + 70.00 = 127.865, which is expected at two
    // decimals as 127.87.
    QCOMPARE(rows.calculateTotal(), 127.87);
    auto controller = SalesController::create();
    SaleOutcome::record(controller, m_shell->navigator, SaleRequest(rows, 0, {{1, 13000, QStringLiteral(" ")}}, std::nullopt, registerId, 3));

    // SP issues at once; MG offers the issue on the card.
    QTRY_VERIFY_WITH_TIMEOUT(m_shell->find<SuccessCard>(QStringLiteral("successCard")), 10000);
    // find returns null when the card has no issue button, so the click happens only for the unit
    // that issues on request.
    if (auto *issue = m_shell->find<QPushButton>(QStringLiteral("emitNfeButton")))
        QTest::mouseClick(issue, Qt::LeftButton);
    // The printed-receipt message is awaited for both rows. The spooler check below confirms that
    // bytes actually reached the printer.
    QTRY_VERIFY_WITH_TIMEOUT(m_shell->snacks.contains(QStringLiteral("Cupom Fiscal impresso com sucesso.")), 10000);
    if (!issuedSnack.isEmpty())
        QVERIFY(m_shell->snacks.contains(issuedSnack));
    QVERIFY(!m_shell->snacks.contains(QStringLiteral("Não foi possível emitir o documento fiscal")));
    QVERIFY(!m_spooler->writtenBytes().isEmpty());

    // The sale's id is read from the idXML key that recording left in the local store. It names
    // both the server record and the XML files.
    const qint64 saleId = LocalStore::instance().read("idXML").get<qint64>();
    const auto issued = runTask(ApiService::getSale(saleId));
    QVERIFY(issued.succeeded());
    QCOMPARE(issued.value->status, std::optional<QString>("ISSUED"));
    // An issued document must carry a 44-character access key; an unset key counts as empty and
    // fails.
    QCOMPARE(issued.value->accessKey.value_or(QString()).size(), 44);
    // Both units write to the same _cfe.xml name; only the content tells the CF-e from the NFC-e.
    QFile file(m_files->path() + QStringLiteral("/sale_%1_cfe.xml").arg(saleId));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(fiscalFile));
    const auto registerSales = runTask(ApiService::getSaleByCashier(registerId));
    QVERIFY(registerSales.succeeded());
    // The sale must also be listed under its register, matched by the access key.
    QVERIFY(std::any_of(registerSales.value->begin(), registerSales.value->end(),
                        [&](const Sale &sale) { return sale.accessKey == issued.value->accessKey; }));

    // The counter comes back fresh once the recording's card has gone.
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->navigator->top()->objectName(), QStringLiteral("homePage"), 5000);
    // The e-mail goes through the same controller; success is shown by a new successCard on top
    // with the sent text.
    SaleOutcome::sendNfeEmail(controller, m_shell->navigator, saleId, QStringLiteral("cliente@example.com"));
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->navigator->top()->objectName(), QStringLiteral("successCard"), 5000);
    QCOMPARE(qobject_cast<SuccessCard *>(m_shell->navigator->top())->text(), QStringLiteral("NFE enviada com sucesso!"));

    SaleOutcome::cancel(controller, m_shell->navigator, *issued.value, QStringLiteral("cliente desistiu"));
    // The cancel request has finished once the controller stops loading, and only then is the
    // server's status read.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isLoading(), 5000);
    const auto cancelled = runTask(ApiService::getSale(saleId));
    QVERIFY(cancelled.succeeded());
    QCOMPARE(cancelled.value->status, std::optional<QString>("CANCELED"));
    // Compared with the row's flag, so the device unit must write the cancellation file and the
    // server unit must not.
    QCOMPARE(QFile::exists(m_files->path() + QStringLiteral("/cancel_sale_%1_cfe.xml").arg(saleId)),
             cancelledOnDevice);
}

// Two products of 40,00 in a combo of 50,00: the sale is recorded with their
// catalogue prices and shares, and its CF-e is worth the 50,00 charged.
void TestSalesRoad::issuesAComboSoldBelowItsComponentsPrices()
{
    QVERIFY(runTask(ApiService::signin(QStringLiteral("ana@example.com"), QStringLiteral("demo1234"))).succeeded());
    QVERIFY(runTask(ApiService::postNewCashier(0)).succeeded());
    const auto registers = runTask(ApiService::checkCashier());
    QVERIFY(registers.succeeded() && !registers.value->isEmpty());
    const qint64 registerId = registers.value->first().id.value();

    // Each component has a catalogue price of 40.00 and a share of 25.00 in the 50.00 combo, so 2
    // × 25.00 is the combo's price.
    const ComboComponent shampoo = SaleFixtures::comboItem(101, "Product", "40.00", "25.00");
    const ComboComponent conditioner = SaleFixtures::comboItem(102, "Product", "40.00", "25.00");
    SaleRows rows;
    rows.addRow(QStringLiteral("Kit Cuidados"), 1, 50.0, 302, QStringLiteral("Combo"), 10, false,
                QList<ComboComponent>{shampoo, conditioner});
    auto controller = SalesController::create();
    SaleOutcome::record(controller, m_shell->navigator, SaleRequest(rows, 0, {{1, 5000, QStringLiteral(" ")}}, std::nullopt, registerId, 3));

    // The SP operator's unit issues on the device without a button, so the sync message alone
    // shows the issue went through.
    QTRY_VERIFY_WITH_TIMEOUT(m_shell->snacks.contains(QStringLiteral("Cupom Fiscal Sincronizado com sucesso")), 10000);
    QVERIFY(!m_shell->snacks.contains(QStringLiteral("Não foi possível emitir o documento fiscal")));
    const qint64 saleId = LocalStore::instance().read("idXML").get<qint64>();
    const auto issued = runTask(ApiService::getSale(saleId));
    QVERIFY(issued.succeeded());
    QCOMPARE(issued.value->status, std::optional<QString>("ISSUED"));
    // The recorded lines keep the catalogue price and the combo's share.
    QCOMPARE(issued.value->saleItems.size(), qsizetype(2));
    for (const SaleItem &item : issued.value->saleItems) {
        // Each line keeps its catalogue price of 40 and its share of 25 as subtotal, with no
        // discount recorded on the line itself.
        QCOMPARE(item.price, 40.0);
        QCOMPARE(item.discount, 0.0);
        QCOMPARE(item.subtotal, 25.0);
    }
    // The authorised CF-e, as the sync handed it to the server.
    const QString cfe = issued.value->authorizationXml.value_or(QString());
    // On failure, the first 400 characters of the XML are printed to show what was handed over.
    QVERIFY2(cfe.contains(QStringLiteral("<vCFe>50.00</vCFe>")), qPrintable(cfe.left(400)));
    // Each line's discount in the CF-e is 40.00 − 25.00 = 15.00, which gives the 80.00 of
    // catalogue prices less 30.00, the 50.00 charged.
    QCOMPARE(cfe.count(QStringLiteral("<vDesc>15.00</vDesc>")), 2);
    // The test waits for the controller to finish before it ends, so cleanup does not reset the
    // shell and server while the controller is still loading.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isLoading(), 5000);
}

PDV_TEST_MAIN(TestSalesRoad)
#include "tst_sales_road.moc"
