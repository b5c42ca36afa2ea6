/*
 * Qt Test suite that drives the sales controller through recording a sale, its fiscal follow-up
 * (CF-e on the SAT device in SP, NFC-e through the server elsewhere), printing, cancellation and
 * e-mail. It runs against a fake back office, a capturing print spooler and a SAT device folder.
 * Before each test, init builds a fresh back office, spooler, temporary documents folder and
 * navigator shell, and cleanup tears them down again. Each test scripts server replies, calls the
 * controller either directly or through SaleOutcome, then polls with QTRY_* for snack bars, the
 * page on top, files in the documents folder and the requests the fake server received. Some tests
 * swap in a message handler that collects log lines into loggedMessages and restore the previous
 * one afterwards.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <QPushButton>

#include "app/controllers/sales_controller.h"
#include "app/models/sale_request.h"
#include "app/routes/navigator.h"
#include "app/routes/snack_bar_host.h"
#include "app/views/home_page.h"
#include "app/views/sales/sale_outcome.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/fiscal_document_reader.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/io_service.h"
#include "support/back_office_fixture.h"
#include "support/capturing_spooler.h"
#include "support/company_fixtures.h"
#include "support/navigator_host.h"
#include "support/sale_fixtures.h"
#include "support/sat_device_folder.h"
#include "support/test_registry.h"

namespace {

// SAT model name. initTestCase loads SAT_<model>.so from both the test and the production library
// folders, and storeCompany uses it as the default model.
const QString kModel = QStringLiteral("EMULADOR");
// A 44-character access key given to the sale in the cancellation test, so that the device path
// has a key to cancel.
const QString kKey = QStringLiteral("35240114200166000166599000004019000001123456");
// Id of the sale every scripted flow uses: POST /pos replies with it, scriptSale serves it at
// /sales/77, and the documents folder names its files sale_77_*.
constexpr qint64 kSaleId = 77;

// Snack bar texts that several tests compare or count. They are UTF-8, so comparisons against
// QString go through QString::fromUtf8 or Qt's implicit UTF-8 conversion.
const char *kSyncFailed = "O cupom fiscal foi emitido, mas não foi sincronizado com o servidor.";
const char *kFileNotSaved = "Não foi possível salvar o arquivo do cupom fiscal.";
const char *kIssued = "Cupom Fiscal Emitido com sucesso";
const char *kSynchronised = "Cupom Fiscal Sincronizado com sucesso";
const char *kFiscalPrinted = "Cupom Fiscal impresso com sucesso.";
// The access key of the fixture's CF-e.
const char *kFixtureKey = "35261211222333000181599000040190001234829110";

// Reads a receipt fixture from the source tree given by PDV_SOURCE_DIR. A fixture that can't be
// opened ends the whole run through qFatal instead of failing one test.
QString fixture(const char *name)
{
    QFile file(qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/tests/fixtures/receipts/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QString::fromUtf8(file.readAll());
}

// The fixture's authorised CF-e with the emitter CNPJ and total given: the
// fixture is another sale's (emitter 11222333000181, total 88.00).
QString authorisedCfe(const QString &emitterCnpj, const QString &total)
{
    // Both replacements match only the exact tag text shown, so the fixture must keep these two
    // openings byte for byte. Otherwise the CF-e would keep the fixture's emitter or total, and
    // the trust tests below would pass or fail for the wrong reason.
    QString xml = fixture("cfe_sale.xml");
    xml.replace(QStringLiteral("<emit><CNPJ>11222333000181</CNPJ>"), QStringLiteral("<emit><CNPJ>%1</CNPJ>").arg(emitterCnpj));
    xml.replace(QStringLiteral("<vCFe>88.00</vCFe>"), QStringLiteral("<vCFe>%1</vCFe>").arg(total));
    return xml;
}

// Two units at 12.50 less a 1.25 discount gives a subtotal of 23.75. That is the CF-e total the
// kept-document tests expect for a sale made only of this line.
Json productLine()
{
    return {{"item_id", 10}, {"item_type", "Product"}, {"item_name", "Shampoo"},
            {"qty", "2"},    {"price", "12.50"},       {"discount", "1.25"}, {"subtotal", "23.75"}};
}

// Unlike productLine, this line carries no subtotal key. Its item type "Service" is what makes a
// sale "services only" in the SP and NFC-e tests.
Json serviceLine()
{
    return {{"item_id", 20}, {"item_type", "Service"}, {"item_name", "Corte"},
            {"qty", "1"},    {"price", "30.00"},       {"discount", "0.00"}};
}

// An SP unit with its SAT identity, in the environment given (1 is production).
void writeSatCompany(int envId)
{
    // Passes the environment through to the fixture, then overrides the fields the SAT path reads.
    // The federal tax id has the same digits as the fixture CF-e's emitter, 11222333000181, which
    // is why "production, the unit's own" is trusted.
    Json company = CompanyFixtures::satUnit(QStringLiteral("SP"), kModel, envId);
    company["auto_issue"] = true;
    company["sat_sign_ac"] = "ASSINATURA";
    company["federal_tax_id"] = "11.222.333/0001-81";
    company["state_tax_id"] = "111.111.111.111";
    CompanyFixtures::store(company);
}

// Gives the software house's CNPJ back as it was when the test changes it.
struct SoftwareHouseCnpjRestore
{
    // Captures the setting when the guard is constructed. The destructor writes it back at scope
    // end, even when a QVERIFY returns from the test early.
    QString cnpj = Settings::instance().satSoftwareHouseCnpj;
    ~SoftwareHouseCnpjRestore() { Settings::instance().satSoftwareHouseCnpj = cnpj; }
};

// Sale 77 with a subtotal of 55.00 (2 × 12.50 + 30.00), a discount of 1.25 and a total of 53.75,
// paid by one cash payment of the same amount. The totals stay fixed whatever lines are passed, so
// tests that use a single product line override total themselves where it matters.
Json saleMap(const Json &lines)
{
    return {{"id", kSaleId},
            {"cashier", {{"id", 5}}},
            {"total", "53.75"},
            {"subtotal", "55.00"},
            {"discount", "1.25"},
            {"sale_items", lines},
            {"sale_payments", Json::array({{{"amount", "53.75"}, {"payment_method_sefaz_id", "1"},
                                            {"payment_method", {{"name", "Dinheiro"}}}}})}};
}

// One service of 30,00 paid in cash, for customer 12 at register 3 by salesman 9.
SaleRequest counterSale()
{
    // One row of one unit at 30.0, item id 20.
    SaleRows rows;
    rows.addRow(QStringLiteral("Corte"), 1, 30.0, 20, QStringLiteral("Service"), 10, false, std::nullopt);
    // Payment amounts are in cents: 3000 is 30,00. In sendsTheSaleBodyAsTheDialogBuildsIt, 5000
    // and 1875 become 50.0 and 18.75 in the request body.
    return SaleRequest(rows, 0, {{1, 3000, QStringLiteral(" ")}}, 12, 3, 9);
}

// Product catalogue served at /products/list. It is fetched only when a CF-e is built, so tests
// count that request to tell a newly built CF-e from a reused one.
const Json kProducts = Json::parse(
    R"([{"id": 10, "name": "Shampoo", "origin_id": 0, "ncm_id": "33051000", "cfop": "5102", "unit_id": "UN",
         "csosn_id": "102", "pis_id": "07", "cofins_id": "07"}])");

} // namespace

// QtTest runs the private slots in declaration order. Each "_data" slot supplies the rows for the
// slot of the same name that follows it.
class TestSalesController : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before all tests, init and cleanup around each test function
    // and each of its data rows, and cleanupTestCase once at the end.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sendsTheSaleBodyAsTheDialogBuildsIt();
    void followsTheAutoIssueFlag_data();
    void followsTheAutoIssueFlag();
    void offeredIssueButtons_data();
    void offeredIssueButtons();
    void keepsTheCounterWhenRecordingFails();
    void recordsOneSaleAtATime();

    void issuesAndSynchronisesACfeInSp_data();
    void issuesAndSynchronisesACfeInSp();
    void keepsDocumentsAndPersonalDataOutOfTheLog_data();
    void keepsDocumentsAndPersonalDataOutOfTheLog();
    void neverSendsAnAuthorisedCfeAgain_data();
    void neverSendsAnAuthorisedCfeAgain();
    void issuesOneCfeWhenItsFileCannotBeSaved();
    void trustsAKeptCfeOnlyWhenItIsTheSales_data();
    void trustsAKeptCfeOnlyWhenItIsTheSales();
    void closesAStandingFailureWhenTheSaleIsFollowedUpAgain_data();
    void closesAStandingFailureWhenTheSaleIsFollowedUpAgain();
    void printsPastAStandingFailure();
    void sendsNothingForServicesOnlyInSp();
    void refusesWithoutASoftwareHouseInProduction();
    void issuesAnNfceElsewhere_data();
    void issuesAnNfceElsewhere();
    void printsASaleThatHasAnAccessKey_data();
    void printsASaleThatHasAnAccessKey();
    void reportsAFailedFiscalFollowUp_data();
    void reportsAFailedFiscalFollowUp();
    void reportsThePrint_data();
    void reportsThePrint();

    void cancelsOnTheDeviceOnlyWithinItsWindow_data();
    void cancelsOnTheDeviceOnlyWithinItsWindow();
    void sendsTheNfeByEmail_data();
    void sendsTheNfeByEmail();

private:
    // Stores a company fixture for the given state. A null autoIssue leaves the fixture's own
    // value untouched, which is how the "absent" row is produced.
    void storeCompany(const QString &state, const Json &autoIssue, const QString &model = kModel);
    // Serves the sale JSON at /sales/77 and the product catalogue. It must be called before the
    // controller fetches sale 77.
    void scriptSale(const Json &sale);
    // Returns an empty string when the file can't be opened, so file(...).isEmpty() is used to
    // mean "nothing was written there".
    QString file(const QString &name) const;
    FakeBackOffice &server() { return m_backOffice->server(); }
    // Counts the requests the fake server received for one method and path since this test's init.
    int requestsTo(const QString &method, const QString &path) const
    {
        return int(m_backOffice->server().requestsTo(method, path).size());
    }
    // Object name of the page on top of the navigator, e.g. "counter", "successCard" or
    // "homePage".
    QString topName() const { return m_shell->topName(); }
    // The section the home shell on top shows; -1 when something else is on top.
    int homeSection() const
    {
        // qobject_cast yields null when the top page isn't a HomePage, which maps to the -1 below.
        auto *home = qobject_cast<HomePage *>(m_shell->navigator->top());
        return home ? home->sectionIndex() : -1;
    }
    // Text of the dialog named errorDialog, or an empty string while no such dialog exists, so it
    // can be polled with QTRY_COMPARE.
    QString errorText() const;
    template<typename T>
    T *find(const QString &name) const { return m_shell->find<T>(name); }

    // Holds the SAT device libraries for the whole run, set up once in initTestCase.
    SatDeviceFolder m_sat;
    // Temporary documents folder. init empties it and points IoService at it before each test.
    QTemporaryDir m_files;
    // Recreated in init, so request counts and scripted replies never carry over from one test to
    // the next.
    std::unique_ptr<BackOfficeFixture> m_backOffice;
    // Records what is sent to the printer. writtenBytes() being empty means nothing was printed.
    std::unique_ptr<CapturingSpooler> m_spooler;
    // The counter page under the sale's dialogs; every snack bar is recorded.
    std::unique_ptr<NavigatorHost> m_shell;
};

void TestSalesController::initTestCase()
{
    // Loads the model's library from both the test and the production folders. If that fails, the
    // whole test case stops here.
    QVERIFY(m_sat.enter(QStringList{Settings::instance().satLibDirTest + "/SAT_" + kModel + ".so",
                                    Settings::instance().satLibDirProduction + "/SAT_" + kModel + ".so"}));
}

void TestSalesController::cleanupTestCase()
{
    // Clears the documents folder setting so nothing keeps pointing at the temporary directory
    // once it is removed.
    IoService::setFolder(QString());
}

void TestSalesController::init()
{
    // Builds a fresh fake back office before the reply below is registered on it.
    m_backOffice = std::make_unique<BackOfficeFixture>();
    // The fresh sales counter after a sale finds its register open.
    server().onJson("GET", "/private/v1/cashiers/check_cashier", 200, {{"content", {{"id", 3}}}});
    m_spooler = std::make_unique<CapturingSpooler>();
    // Removes and recreates the folder, so files such as a kept authorised CF-e from one test
    // can't be read by the next.
    QDir(m_files.path()).removeRecursively();
    QDir().mkpath(m_files.path());
    // Resets the folder here because issuesOneCfeWhenItsFileCannotBeSaved points it somewhere
    // else.
    IoService::setFolder(m_files.path());
    // Clears any device script a row of an earlier test set through qputenv, such as "reject".
    qunsetenv("PDV_SAT_TEST_SCRIPT");
    // The plain QWidget becomes the first page. Naming it "counter" lets topName() and
    // navigator->at(0) tell when flows come back to it.
    m_shell = std::make_unique<NavigatorHost>(QSize(1024, 700), new QWidget);
    m_shell->navigator->top()->setObjectName(QStringLiteral("counter"));
    m_shell->window->show();
    // Every snack bar is recorded and gives way at once to the next one.
    m_shell->recordSnackBars();
}

void TestSalesController::cleanup()
{
    // Tears down in the reverse of creation order: shell, then spooler, then back office. The
    // device script variable is cleared between them.
    m_shell.reset();
    qunsetenv("PDV_SAT_TEST_SCRIPT");
    m_spooler.reset();
    m_backOffice.reset();
}

void TestSalesController::storeCompany(const QString &state, const Json &autoIssue, const QString &model)
{
    // Builds the company for the given state and model from the shared fixture.
    Json company = CompanyFixtures::satUnit(state, model);
    if (!autoIssue.is_null())
        company["auto_issue"] = autoIssue;
    CompanyFixtures::store(company);
}

void TestSalesController::scriptSale(const Json &sale)
{
    // Serves only sale 77. Tests that use another id register their own /sales route.
    server().onJson("GET", "/private/v1/sales/77", 200, {{"content", sale}});
    server().onJson("GET", "/private/v1/products/list", 200, {{"content", kProducts}});
}

QString TestSalesController::file(const QString &name) const
{
    // Reads from the documents folder that init set up.
    QFile in(m_files.path() + "/" + name);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(in.readAll());
}

QString TestSalesController::errorText() const
{
    // Looks up the dialog by object name on each call, because it exists only after a failure.
    auto *dialog = m_shell->find<ResultDialog>(QStringLiteral("errorDialog"));
    return dialog ? dialog->text() : QString();
}

// Recording

void TestSalesController::sendsTheSaleBodyAsTheDialogBuildsIt()
{
    // Uses MG with no auto_issue, so the test only checks the POST body and the card, without any
    // fiscal follow-up.
    storeCompany("MG", Json());
    server().onJson("POST", "/private/v1/pos", 201, {{"content", {{"id", kSaleId}}}});
    // Shampoo: 2 × 12.5 with a 1.25 discount set on row 0 gives a subtotal of 23.75.
    SaleRows rows;
    rows.addRow(QStringLiteral("Shampoo"), 2, 12.5, 10, QStringLiteral("Product"), 10, false, std::nullopt);
    rows.setDiscount(0, 1.25);
    rows.addRow(QStringLiteral("Corte"), 1, 30.0, 20, QStringLiteral("Service"), 10, false, std::nullopt);
    // Combo components priced 5.00 and 10.00. Together they make the combo row's 15.0.
    const ComboComponent product = SaleFixtures::comboItem(11, "Product", "5.00", "5.00");
    const ComboComponent service = SaleFixtures::comboItem(21, "Service", "10.00", "10.00");
    // In the expected body the combo row is replaced by its two components, each with parent_id 30
    // (the combo's item id) and prices kept as the strings given here.
    rows.addRow(QStringLiteral("Combo"), 1, 15.0, 30, QStringLiteral("Combo"), 10, false,
                QList<ComboComponent>{product, service});

    // The customer is std::nullopt, which comes out as "customer_id":null. The register is 3 and
    // the salesman 9.
    SaleOutcome::record(SalesController::create(), m_shell->navigator, 
        SaleRequest(rows, 0, {{1, 5000, QStringLiteral(" ")}, {3, 1875, QStringLiteral("3")}}, std::nullopt, 3, 9));

    QTRY_COMPARE(requestsTo("POST", "/private/v1/pos"), 1);
    // Compared as exact text, so key order and number formatting (2.0, 70.0, "5.00") are part of
    // the contract. Subtotal 70.0 = 25 + 30 + 15, and total 68.75 = 70.0 − 1.25 = 50.0 + 18.75 in
    // payments.
    QCOMPARE(server().requestsTo("POST", "/private/v1/pos").first().bodyText(),
             QString::fromUtf8(
                 R"({"customer_id":null,"total":68.75,"payment_condition":1,"subtotal":70.0,"discount":1.25,)"
                 R"("cashier_id":3,"salesman_id":9,"sale_items":[)"
                 R"({"item_type":"Product","item_id":10,"price":12.5,"qty":2.0,"discount":1.25,"subtotal":23.75},)"
                 R"({"item_type":"Service","item_id":20,"price":30.0,"qty":1.0,"discount":0.0,"subtotal":30.0},)"
                 R"({"item_type":"Product","item_id":11,"price":"5.00","qty":1.0,"discount":0,"subtotal":5.0,)"
                 R"("parent_id":30},)"
                 R"({"item_type":"Service","item_id":21,"price":"10.00","qty":1.0,"discount":0,"subtotal":10.0,)"
                 R"("parent_id":30}],)"
                 R"("sale_payments":[{"payment_method_id":1,"amount":50.0,"change":0,"parcels":" "},)"
                 R"({"payment_method_id":3,"amount":18.75,"change":0,"parcels":"3"}]})"));
    QTRY_COMPARE(topName(), QStringLiteral("successCard"));
    // LocalStore keeps the id of the sale just recorded under idXML.
    QCOMPARE(LocalStore::instance().read("idXML"), Json(kSaleId));
}

void TestSalesController::followsTheAutoIssueFlag_data()
{
    // Each row gives the company's auto_issue value, whether the issue buttons appear, whether the
    // card returns home on its own, and how many times sale 77 is fetched.
    QTest::addColumn<Json>("autoIssue");
    QTest::addColumn<bool>("buttons");
    QTest::addColumn<bool>("returnsHome");
    QTest::addColumn<int>("fetches");
    // With no flag nothing is issued. false offers the buttons and waits, while true issues at
    // once: one fetch of the sale, and the card still returns home.
    QTest::newRow("absent: nothing issued") << Json() << false << true << 0;
    QTest::newRow("false: offered") << Json(false) << true << false << 0;
    QTest::newRow("true: issued") << Json(true) << false << true << 1;
}

void TestSalesController::followsTheAutoIssueFlag()
{
    QFETCH(Json, autoIssue);
    QFETCH(bool, buttons);
    QFETCH(bool, returnsHome);
    QFETCH(int, fetches);
    // The state is MG, and the sale is services only, so even an issued follow-up posts no NFC-e.
    storeCompany("MG", autoIssue);
    server().onJson("POST", "/private/v1/pos", 201, {{"content", {{"id", kSaleId}}}});
    scriptSale(saleMap(Json::array({serviceLine()})));

    SaleOutcome::record(SalesController::create(), m_shell->navigator, counterSale());

    QTRY_COMPARE(topName(), QStringLiteral("successCard"));
    QCOMPARE(find<SuccessCard>("successCard")->text(), QStringLiteral("Venda concluída com sucesso!"));
    QCOMPARE(find<QPushButton>("emitNfeButton") != nullptr, buttons);
    QCOMPARE(find<QPushButton>("newSaleButton") != nullptr, buttons);
    if (buttons) {
        QCOMPARE(find<QPushButton>("emitNfeButton")->text(), QStringLiteral(" EMITIR NFE"));
        QCOMPARE(find<QPushButton>("newSaleButton")->text(), QStringLiteral("NOVA VENDA"));
    }
    // After 1.5 s the card must still be on top, so it lasts at least that long before it goes
    // home.
    QTest::qWait(1500);
    QCOMPARE(topName(), QStringLiteral("successCard"));
    if (returnsHome) {
        // It reaches home within another 1.5 s, and the navigator is left holding only the home
        // page, showing section 0.
        QTRY_COMPARE_WITH_TIMEOUT(topName(), QStringLiteral("homePage"), 1500);
        QCOMPARE(m_shell->navigator->count(), 1);
        QCOMPARE(homeSection(), 0);
    } else {
        // When the buttons are offered, the card is still on top about 2.5 s after it appeared.
        QTest::qWait(1000);
        QCOMPARE(topName(), QStringLiteral("successCard"));
    }
    QCOMPARE(requestsTo("GET", "/private/v1/sales/77"), fetches);
    QCOMPARE(requestsTo("POST", "/private/v1/nfces"), 0); // a sale of services only
}

void TestSalesController::offeredIssueButtons_data()
{
    // Each row names a button, how long the counter shows before home (0 for none), and how many
    // times sale 77 is fetched.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("homeAfterMs");
    QTest::addColumn<int>("fetches");
    // NOVA VENDA goes home at once without issuing. EMITIR NFE returns to the counter, fetches the
    // sale once to issue, and goes home about 2 s later.
    QTest::newRow("NOVA VENDA") << "newSaleButton" << 0 << 0;
    QTest::newRow("EMITIR NFE") << "emitNfeButton" << 2000 << 1;
}

void TestSalesController::offeredIssueButtons()
{
    QFETCH(QString, button);
    QFETCH(int, homeAfterMs);
    QFETCH(int, fetches);
    // auto_issue is false, so the card offers both buttons.
    storeCompany("MG", false);
    server().onJson("POST", "/private/v1/pos", 201, {{"content", {{"id", kSaleId}}}});
    scriptSale(saleMap(Json::array({serviceLine()})));
    auto controller = SalesController::create();
    SaleOutcome::record(controller, m_shell->navigator, counterSale());
    QTRY_VERIFY(find<QPushButton>(button));
    controller.reset(); // the card keeps what its buttons need

    QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);

    // Only for EMITIR NFE: the counter shows first and is still on top 1.5 s after the click (2000
    // − 500 ms).
    if (homeAfterMs > 0) {
        QTRY_COMPARE(topName(), QStringLiteral("counter"));
        QTest::qWait(homeAfterMs - 500);
        QCOMPARE(topName(), QStringLiteral("counter"));
    }
    // Both buttons end on the home page, with one page on the navigator and section 0 shown.
    QTRY_COMPARE_WITH_TIMEOUT(topName(), QStringLiteral("homePage"), 1500);
    QCOMPARE(m_shell->navigator->count(), 1);
    QCOMPARE(homeSection(), 0);
    QTRY_COMPARE(requestsTo("GET", "/private/v1/sales/77"), fetches);
}

void TestSalesController::keepsTheCounterWhenRecordingFails()
{
    // auto_issue is true, which shows that a failed recording never reaches the fiscal follow-up.
    storeCompany("MG", true);
    // A 422 with a server message. The dialog text below is the app's own, not the server's.
    server().onJson("POST", "/private/v1/pos", 422, {{"messages", "sem estoque"}});

    SaleOutcome::record(SalesController::create(), m_shell->navigator, counterSale());

    QTRY_COMPARE(errorText(), QStringLiteral("Não foi possivel realizar a venda!"));
    // After 2.3 s the navigator's bottom page is still the counter, and no fetch of the sale was
    // made.
    QTest::qWait(2300);
    QCOMPARE(m_shell->navigator->at(0)->objectName(), QStringLiteral("counter"));
    QCOMPARE(requestsTo("GET", "/private/v1/sales/77"), 0);
}

void TestSalesController::recordsOneSaleAtATime()
{
    storeCompany("MG", Json());
    // A reply delayed by 300 ms keeps the first recording in flight while the second call is made.
    FakeBackOffice::Reply slow;
    slow.status = 201;
    slow.body = R"({"content":{"id":91}})";
    slow.delayMs = 300;
    server().on("POST", "/private/v1/pos", slow);
    auto controller = SalesController::create();
    QSignalSpy updates(controller.get(), &Controller::updated);

    SaleOutcome::record(controller, m_shell->navigator, counterSale());
    // Loading starts synchronously inside record, and at least one updated signal has fired by
    // then.
    QVERIFY(controller->isLoading());
    QVERIFY(!updates.isEmpty());
    // This second call happens while the first is loading. The single POST counted below shows
    // that it was dropped, not queued.
    SaleOutcome::record(controller, m_shell->navigator, counterSale());

    QTRY_VERIFY(!controller->isLoading());
    QTRY_COMPARE(topName(), QStringLiteral("successCard"));
    QCOMPARE(requestsTo("POST", "/private/v1/pos"), 1);
    // The stored id is 91 from the delayed reply, not kSaleId.
    QCOMPARE(LocalStore::instance().read("idXML"), Json(91));

    // Once recorded, the next sale goes.
    SaleOutcome::record(controller, m_shell->navigator, counterSale());
    QTRY_COMPARE(requestsTo("POST", "/private/v1/pos"), 2);
}

// Fiscal follow-up

void TestSalesController::issuesAndSynchronisesACfeInSp_data()
{
    // Each row gives the status and result of the sync reply and the snack bars expected, in
    // order.
    QTest::addColumn<int>("syncStatus");
    QTest::addColumn<QString>("syncResult");
    QTest::addColumn<QStringList>("snacks");
    const QString issued = QStringLiteral("Cupom Fiscal Emitido com sucesso");
    const QString printed = QStringLiteral("Cupom impresso com sucesso.");
    const QString fiscalPrinted = QStringLiteral("Cupom Fiscal impresso com sucesso.");
    QTest::newRow("synchronised")
        << 200 << "success"
        << QStringList{issued, QStringLiteral("Cupom Fiscal Sincronizado com sucesso"), printed, fiscalPrinted};
    QTest::newRow("not synchronised") << 200 << "error"
                                      << QStringList{issued, QString::fromUtf8(kSyncFailed), printed, fiscalPrinted};
    // A 500 ends the follow-up after the sync-failed snack bar, with no print snack bars. A 200
    // with result "error" still prints.
    QTest::newRow("sync refused") << 500 << "" << QStringList{issued, QString::fromUtf8(kSyncFailed)};
}

void TestSalesController::issuesAndSynchronisesACfeInSp()
{
    QFETCH(int, syncStatus);
    QFETCH(QString, syncResult);
    QFETCH(QStringList, snacks);
    // SP with auto_issue on: the CF-e goes through the SAT device.
    storeCompany("SP", true);
    // A product line makes the sale eligible for a CF-e.
    scriptSale(saleMap(Json::array({productLine(), serviceLine()})));
    server().onJson("PUT", "/private/v1/pos/cfe_issue", syncStatus,
                    syncStatus == 200 ? Json{{"content", {{"result", syncResult.toStdString()}}}}
                                      : Json{{"messages", "erro"}});

    SalesController::create()->emitNfe(kSaleId);

    QTRY_COMPARE(m_shell->snacks, snacks);
    // sale_77_cfe.xml is the CF-e sent to the device: it starts with <CFe> and has no <nserieSAT>.
    // The authorised copy returned by the device has one.
    const QString input = file("sale_77_cfe.xml");
    QVERIFY(input.startsWith("<CFe>"));
    QVERIFY(!input.contains("<nserieSAT>"));
    const QString authorised = file("sale_77_cfe_autorizado.xml");
    QVERIFY(authorised.contains("<nserieSAT>"));
    QCOMPARE(requestsTo("PUT", "/private/v1/pos/cfe_issue"), 1);
    const Json sync = server().requestsTo("PUT", "/private/v1/pos/cfe_issue").first().json();
    QCOMPARE(sync.at("sale_id"), Json(kSaleId));
    // The sync body carries the sale id, a 44-character access key and the authorised XML exactly
    // as saved on disk.
    QCOMPARE(QString::fromStdString(sync.at("access_key").get<std::string>()).size(), 44);
    QCOMPARE(QString::fromStdString(sync.at("authorization_xml").get<std::string>()), authorised);
    // Printing happens only when the sync got a 200, whatever its result; after a 500 nothing is
    // printed.
    QCOMPARE(m_spooler->writtenBytes().isEmpty(), syncStatus != 200);
    QCOMPARE(requestsTo("POST", "/private/v1/nfces"), 0);
}

namespace {

// Global because a QtMessageHandler is a plain function pointer with no context to carry a list.
QStringList loggedMessages;

// Keeps only the message text; the type and context are dropped.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages << message;
}

} // namespace

// The console names the sale, its access key, codes and messages: never a
// whole fiscal document, the customer's tax id, name, e-mail or phone, the
// software house's signature nor the activation code.
void TestSalesController::keepsDocumentsAndPersonalDataOutOfTheLog_data()
{
    // Runs the same log check on the CF-e path in SP and the NFC-e path in MG.
    QTest::addColumn<QString>("state");
    QTest::newRow("CF-e in SP") << "SP";
    QTest::newRow("NFC-e elsewhere") << "MG";
}

void TestSalesController::keepsDocumentsAndPersonalDataOutOfTheLog()
{
    QFETCH(QString, state);
    // The SAT signature read from settings is one of the strings that must not appear in the log.
    // The test requires it to be set.
    const QString signature = Settings::instance().satTestSignAc;
    QVERIFY(!signature.isEmpty());
    storeCompany(state, true);
    Json sale = saleMap(Json::array({productLine()}));
    // Set to the single product line's 23.75, so the sale's total matches its lines.
    sale["total"] = "23.75";
    // Personal data that must not appear in any log line.
    sale["customer"] = {{"id", 3},
                        {"short_name", "Maria Quitéria"},
                        {"federal_tax_id", "529.982.247-25"},
                        {"email", "maria@example.com"},
                        {"phone", "11987654321"}};
    scriptSale(sale);
    server().onJson("PUT", "/private/v1/pos/cfe_issue", 200, Json{{"content", {{"result", "success"}}}});
    const QString nfce = fixture("nfce_proc.xml");
    const QString nfceKey = QStringLiteral("31261222333444000190650010000045211192837467");
    // NFC-e reply used on the MG row. The SP row never posts to /nfces.
    server().onJson("POST", "/private/v1/nfces", 201,
                    {{"content", {{"authorization_xml", nfce.toStdString()}, {"invoice_number", 4521},
                                  {"invoice_serie", 1}, {"emission_at", "2026-12-15T10:00:00-03:00"},
                                  {"access_key", nfceKey.toStdString()}}}});

    loggedMessages.clear();
    // Collects every log line only while the follow-up runs. The previous handler is put back once
    // the fiscal print snack bar shows.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    SalesController::create()->emitNfe(kSaleId);
    QTRY_VERIFY(m_shell->snacks.contains(QStringLiteral("Cupom Fiscal impresso com sucesso.")));
    qInstallMessageHandler(previous);

    // In SP the key is read from the authorised CF-e the device wrote; in MG it is the key in the
    // server's reply.
    const QString authorised = state == u"SP" ? file("sale_77_cfe_autorizado.xml") : nfce;
    const QString key = state == u"SP" ? FiscalDocumentReader::read(authorised).accessKey : nfceKey;
    QCOMPARE(key.size(), 44);
    // The log must name the access key. On failure the whole log is printed.
    QVERIFY2(loggedMessages.join('\n').contains(key), qPrintable(loggedMessages.join('\n')));
    // Checked case-insensitively against every message: the tax id with and without punctuation,
    // the name, contact data and the opening tags of CF-e and NF-e documents.
    const QStringList secrets{signature,     QStringLiteral("codigo-123"),    QStringLiteral("52998224725"),
                              QStringLiteral("529.982.247-25"), QStringLiteral("MARIA"), QStringLiteral("Maria"),
                              QStringLiteral("maria@example.com"), QStringLiteral("11987654321"),
                              QStringLiteral("<CFe"), QStringLiteral("<infCFe"), QStringLiteral("<nfeProc"),
                              QStringLiteral("<NFe")};
    for (const QString &message : std::as_const(loggedMessages)) {
        for (const QString &secret : secrets)
            QVERIFY2(!message.contains(secret, Qt::CaseInsensitive), qPrintable(message.left(300)));
    }
}

void TestSalesController::neverSendsAnAuthorisedCfeAgain_data()
{
    // Each row gives the sync reply's result and the snack bars expected. Both rows print.
    QTest::addColumn<QString>("syncResult");
    QTest::addColumn<QStringList>("snacks");
    const QStringList printed{"Cupom impresso com sucesso.", "Cupom Fiscal impresso com sucesso."};
    QTest::newRow("the sync succeeds now")
        << "success" << QStringList{"Cupom Fiscal Sincronizado com sucesso"} + printed;
    // The row name says "fails", yet the reply is still a 200 with result "error", so printing
    // goes ahead.
    QTest::newRow("the sync fails again") << "error" << QStringList{kSyncFailed} + printed;
}

// The device authorised the CF-e but the sync failed: the server has no key,
// the document is on disk. " EMITIR NFE" synchronises it again and prints.
void TestSalesController::neverSendsAnAuthorisedCfeAgain()
{
    QFETCH(QString, syncResult);
    QFETCH(QStringList, snacks);
    // SP with the sale's product line, whose 23.75 matches the kept CF-e.
    storeCompany("SP", true);
    scriptSale(saleMap(Json::array({productLine()})));
    server().onJson("PUT", "/private/v1/pos/cfe_issue", 200,
                    Json{{"content", {{"result", syncResult.toStdString()}}}});
    // The sale's own: the emitter of the test environment, the total of its product line.
    const QString authorised = authorisedCfe(Settings::instance().satTestEmitterCnpj, QStringLiteral("23.75"));
    // The authorised CF-e is placed on disk before the follow-up, as a previous issue would have
    // left it.
    QFile kept(m_files.path() + "/sale_77_cfe_autorizado.xml");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write(authorised.toUtf8());
    kept.close();

    SalesController::create()->emitNfe(kSaleId);

    QTRY_COMPARE(m_shell->snacks, snacks);
    // No CF-e input file and no catalogue fetch: the kept document is reused, not rebuilt.
    QVERIFY(file("sale_77_cfe.xml").isEmpty()); // no sale data went to the device
    QCOMPARE(requestsTo("GET", "/private/v1/products/list"), 0);
    QCOMPARE(requestsTo("PUT", "/private/v1/pos/cfe_issue"), 1);
    const Json sync = server().requestsTo("PUT", "/private/v1/pos/cfe_issue").first().json();
    QCOMPARE(sync.at("sale_id"), Json(kSaleId));
    // Key, number and series come from the kept fixture document. Number and series are strings
    // with their leading zeros.
    QCOMPARE(sync.at("access_key"), Json(kFixtureKey));
    QCOMPARE(sync.at("invoice_number"), Json("000123"));
    QCOMPARE(sync.at("invoice_serie"), Json("001"));
    QCOMPARE(QString::fromStdString(sync.at("authorization_xml").get<std::string>()), authorised);
    QVERIFY(!m_spooler->writtenBytes().isEmpty());
}

// The documents folder cannot be written (it lies under a regular file, which
// stops root too) and the server refuses the sync: each follow-up of the sale
// synchronises the one CF-e the device authorised, and says its file was not
// saved, until the folder takes the file.
void TestSalesController::issuesOneCfeWhenItsFileCannotBeSaved()
{
    // A second sale id, so the files are named sale_78_*. Its routes are registered here because
    // scriptSale serves 77 only.
    constexpr qint64 saleId = 78;
    storeCompany("SP", true);
    Json sale = saleMap(Json::array({productLine()}));
    sale["id"] = saleId;
    server().onJson("GET", "/private/v1/sales/78", 200, {{"content", sale}});
    server().onJson("GET", "/private/v1/products/list", 200, {{"content", kProducts}});
    // Three refused syncs followed by one success, registered in that order for the same route.
    // Each follow-up below uses one of them.
    const int refusedSyncs = 3;
    for (int i = 0; i < refusedSyncs; ++i)
        server().onJson("PUT", "/private/v1/pos/cfe_issue", 500, {{"messages", "erro"}});
    server().onJson("PUT", "/private/v1/pos/cfe_issue", 200, Json{{"content", {{"result", "success"}}}});
    // Creates "bloqueio" as a regular file. The folder set below lies under it, so it can't be
    // created and no file can be written there.
    QFile blocker(m_files.path() + "/bloqueio");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IoService::setFolder(m_files.path() + "/bloqueio/documentos");

    // Each follow-up adds exactly one sync-failed and one file-not-saved snack bar, so both counts
    // equal the loop number.
    for (int followUp = 1; followUp <= refusedSyncs; ++followUp) {
        SalesController::create()->emitNfe(saleId);
        QTRY_COMPARE(m_shell->snacks.count(QString::fromUtf8(kSyncFailed)), followUp);
        QCOMPARE(m_shell->snacks.count(QString::fromUtf8(kFileNotSaved)), followUp);
    }
    // The device issues only on the first follow-up; the later ones reuse that CF-e.
    QCOMPARE(m_shell->snacks.count(kIssued), 1);
    // The file-not-saved snack bar is a lasting one, kept on screen until closed.
    QVERIFY(m_shell->lasting.at(m_shell->snacks.indexOf(QString::fromUtf8(kFileNotSaved))));
    // No sync succeeded, so nothing was printed.
    QVERIFY(m_spooler->writtenBytes().isEmpty());

    // Once the folder takes it, the next follow-up writes the file and synchronises.
    IoService::setFolder(m_files.path());
    // With a writable folder the fourth follow-up gets the queued 200: it synchronises, prints and
    // saves the file.
    SalesController::create()->emitNfe(saleId);
    QTRY_VERIFY(m_shell->snacks.contains(kFiscalPrinted));
    QVERIFY(m_shell->snacks.contains(kSynchronised));
    // No new file-not-saved snack bar came from this follow-up: the count stays at 3.
    QCOMPARE(m_shell->snacks.count(QString::fromUtf8(kFileNotSaved)), refusedSyncs);

    // One CF-e: built and sent to the device once, the same access key at every sync.
    QCOMPARE(requestsTo("GET", "/private/v1/products/list"), 1);
    // One sync per follow-up: 3 + 1 = 4. Each carries the same 44-character key as the first.
    const QList<FakeBackOffice::Request> syncs = server().requestsTo("PUT", "/private/v1/pos/cfe_issue");
    QCOMPARE(syncs.size(), refusedSyncs + 1);
    const Json key = syncs.first().json().at("access_key");
    QCOMPARE(QString::fromStdString(key.get<std::string>()).size(), 44);
    for (const FakeBackOffice::Request &sync : syncs)
        QCOMPARE(sync.json().at("access_key"), key);
    // The saved authorised file is exactly the XML sent with the last sync.
    QCOMPARE(file("sale_78_cfe_autorizado.xml"),
             QString::fromStdString(syncs.last().json().at("authorization_xml").get<std::string>()));
}

// A kept CF-e is trusted only when its emitter is the one the company's
// documents name and its total the sale's product lines (23,75 here): any
// other is set aside, the console says so, and the sale is issued anew.
void TestSalesController::trustsAKeptCfeOnlyWhenItIsTheSales_data()
{
    // envId 2 is the test environment and 1 is production (see writeSatCompany). kept is the file
    // placed on disk, and trusted says whether it is reused.
    QTest::addColumn<int>("envId");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("trusted");
    const QString testEmitter = Settings::instance().satTestEmitterCnpj;
    // The same digits as the emitter in the fixture CF-e and as writeSatCompany's federal tax id.
    const QString company = QStringLiteral("11222333000181");
    // Test environment: only the test emitter with 23.75 is trusted. A total of 88.00 or the
    // unit's own emitter is set aside.
    QTest::newRow("the sale's own") << 2 << authorisedCfe(testEmitter, "23.75") << true;
    QTest::newRow("another sale's total") << 2 << authorisedCfe(testEmitter, "88.00") << false;
    QTest::newRow("another emitter") << 2 << authorisedCfe(company, "23.75") << false;
    // Production flips it: the unit's own emitter is trusted, and one from the test environment is
    // set aside.
    QTest::newRow("production, the unit's own") << 1 << authorisedCfe(company, "23.75") << true;
    QTest::newRow("production, one of the test environment") << 1 << authorisedCfe(testEmitter, "23.75") << false;
    // A fragment that isn't a whole CF-e is never trusted.
    QTest::newRow("not a CF-e") << 2 << QStringLiteral("<CFe><infCFe>") << false;
}

void TestSalesController::trustsAKeptCfeOnlyWhenItIsTheSales()
{
    QFETCH(int, envId);
    QFETCH(QString, kept);
    QFETCH(bool, trusted);
    writeSatCompany(envId);
    const SoftwareHouseCnpjRestore restore;
    // Uses the test software house CNPJ, so the production rows can reach the device; without one,
    // production refuses (see refusesWithoutASoftwareHouseInProduction).
    Settings::instance().satSoftwareHouseCnpj = Settings::instance().satTestSoftwareHouseCnpj;
    scriptSale(saleMap(Json::array({productLine()})));
    server().onJson("PUT", "/private/v1/pos/cfe_issue", 200, Json{{"content", {{"result", "success"}}}});
    // Written before the follow-up, where a previous issue would leave the authorised CF-e.
    QFile keptFile(m_files.path() + "/sale_77_cfe_autorizado.xml");
    QVERIFY(keptFile.open(QIODevice::WriteOnly));
    keptFile.write(kept.toUtf8());
    keptFile.close();

    // Logs are captured to check whether the set-aside message was written.
    loggedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    SalesController::create()->emitNfe(kSaleId);
    QTRY_VERIFY(m_shell->snacks.contains(kFiscalPrinted));
    qInstallMessageHandler(previous);

    // A trusted file means no new issue (no issued snack bar, no catalogue fetch). Both paths
    // synchronise.
    QCOMPARE(m_shell->snacks.contains(kIssued), !trusted);
    QVERIFY(m_shell->snacks.contains(kSynchronised));
    QCOMPARE(requestsTo("GET", "/private/v1/products/list"), trusted ? 0 : 1);
    const QString synced = QString::fromStdString(
        server().requestsTo("PUT", "/private/v1/pos/cfe_issue").first().json().at("access_key").get<std::string>());
    // A set-aside file keeps the original name behind a set_aside_ prefix and a middle part
    // matched by the wildcard.
    const QStringList setAside =
        QDir(m_files.path()).entryList({QStringLiteral("set_aside_*_sale_77_cfe_autorizado.xml")}, QDir::Files);
    const bool said = loggedMessages.join('\n').contains(QStringLiteral("is another sale's"));
    // Trusted: the fixture's key is synced, the file is left as it was, and nothing is set aside
    // or logged.
    if (trusted) {
        QCOMPARE(synced, QString::fromLatin1(kFixtureKey));
        QCOMPARE(file("sale_77_cfe_autorizado.xml"), kept);
        QVERIFY(setAside.isEmpty());
        QVERIFY(!said);
    } else {
        QCOMPARE(synced.size(), 44);
        QVERIFY(synced != QString::fromLatin1(kFixtureKey));
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(file(setAside.first()), kept);
        QVERIFY(file("sale_77_cfe_autorizado.xml").contains(synced));
        QVERIFY2(said, qPrintable(loggedMessages.join('\n')));
    }
}

// The sync failed and its failure stays on screen; the sale's next follow-up
// takes it away, so that what that one says shows at once.
void TestSalesController::closesAStandingFailureWhenTheSaleIsFollowedUpAgain_data()
{
    // Each row says whether the retry gets a 200, which snack bars it adds, and what the snack bar
    // host shows at the end (empty when nothing stays).
    QTest::addColumn<bool>("retrySyncs");
    QTest::addColumn<QStringList>("retrySnacks");
    QTest::addColumn<QString>("left");
    const QStringList printed{"Cupom impresso com sucesso.", kFiscalPrinted};
    QTest::newRow("the retry synchronises") << true << QStringList{kSynchronised} + printed << QString();
    QTest::newRow("the retry fails too") << false << QStringList{kSyncFailed} << QString::fromUtf8(kSyncFailed);
}

void TestSalesController::closesAStandingFailureWhenTheSaleIsFollowedUpAgain()
{
    QFETCH(bool, retrySyncs);
    QFETCH(QStringList, retrySnacks);
    QFETCH(QString, left);
    // Lasting snack bars stay on the host instead of giving way at once as init arranges, so the
    // standing failure can be observed.
    m_shell->keepLasting = true;
    storeCompany("SP", true);
    scriptSale(saleMap(Json::array({productLine()})));
    // The first sync is always refused. The success row adds a 200 for the second.
    server().onJson("PUT", "/private/v1/pos/cfe_issue", 500, {{"messages", "erro"}});
    if (retrySyncs)
        server().onJson("PUT", "/private/v1/pos/cfe_issue", 200, Json{{"content", {{"result", "success"}}}});
    SnackBarHost *bars = m_shell->navigator->snackBars();

    SalesController::create()->emitNfe(kSaleId);
    // After the first follow-up the failure is the current snack bar, after the issued one.
    QTRY_COMPARE(bars->currentText(), QString::fromUtf8(kSyncFailed));
    const QStringList failed{kIssued, kSyncFailed};
    QCOMPARE(m_shell->snacks, failed);

    SalesController::create()->emitNfe(kSaleId);
    // The second follow-up's snack bars are appended after the first two.
    QTRY_COMPARE(m_shell->snacks, failed + retrySnacks);
    // A successful retry leaves nothing current. A failed one leaves only its own failure, and the
    // queue is empty either way.
    QTRY_COMPARE(bars->currentText(), left);
    QCOMPARE(bars->pendingCount(), 0);
    QCOMPARE(requestsTo("PUT", "/private/v1/pos/cfe_issue"), 2);
    // Two syncs but one catalogue fetch: the retry reuses the CF-e the device already issued.
    QCOMPARE(requestsTo("GET", "/private/v1/products/list"), 1);
}

// A failure that stays holds back no timed snack bar: the next sale's print
// shows at once, and the failure is back on screen afterwards.
void TestSalesController::printsPastAStandingFailure()
{
    // Lasting snack bars stay, as in the test above.
    m_shell->keepLasting = true;
    storeCompany("SP", true);
    scriptSale(saleMap(Json::array({productLine()})));
    server().onJson("PUT", "/private/v1/pos/cfe_issue", 500, {{"messages", "erro"}});
    SnackBarHost *bars = m_shell->navigator->snackBars();
    SalesController::create()->emitNfe(kSaleId);
    // A refused sync leaves its failure standing before the next sale is printed.
    QTRY_COMPARE(bars->currentText(), QString::fromUtf8(kSyncFailed));

    // Sale 78 with an authorisation XML already set, printed directly without any issuing.
    Sale next = Sale::fromJson(saleMap(Json::array({productLine()})));
    next.id = 78;
    next.authorizationXml = fixture("nfce_proc.xml");
    SalesController::create()->printCfe(next);

    // The print's snack bars show while the failure stands, and the failure is current again
    // afterwards with nothing pending.
    QTRY_VERIFY(m_shell->snacks.contains(kFiscalPrinted));
    QVERIFY(m_shell->snacks.contains(QStringLiteral("Cupom impresso com sucesso.")));
    QTRY_COMPARE(bars->currentText(), QString::fromUtf8(kSyncFailed));
    QCOMPARE(bars->pendingCount(), 0);
}

void TestSalesController::sendsNothingForServicesOnlyInSp()
{
    // SP with a services-only sale: no CF-e is built for it.
    storeCompany("SP", true);
    scriptSale(saleMap(Json::array({serviceLine()})));
    loggedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    SalesController::create()->emitNfe(kSaleId);
    QTRY_COMPARE(requestsTo("GET", "/private/v1/sales/77"), 1);
    // The log says "services only". The handler is restored once that line appears.
    QTRY_VERIFY(loggedMessages.join('\n').contains(QStringLiteral("services only")));
    qInstallMessageHandler(previous);
    // A short wait, so that a late snack bar, file or request would be caught by the checks below.
    QTest::qWait(200);
    QVERIFY(m_shell->snacks.isEmpty());
    QVERIFY(file("sale_77_cfe.xml").isEmpty());
    QCOMPARE(requestsTo("GET", "/private/v1/products/list"), 0);
    QCOMPARE(requestsTo("PUT", "/private/v1/pos/cfe_issue"), 0);
}

void TestSalesController::refusesWithoutASoftwareHouseInProduction()
{
    // Production environment (1) with the software house CNPJ emptied below.
    writeSatCompany(1);
    const SoftwareHouseCnpjRestore restore;
    Settings::instance().satSoftwareHouseCnpj = QString();
    scriptSale(saleMap(Json::array({productLine()})));

    SalesController::create()->emitNfe(kSaleId);

    // One lasting snack bar, and neither the CF-e input nor the authorised file is written. No
    // sync is sent.
    QTRY_COMPARE(m_shell->snacks, QStringList{"O CNPJ da software house não está configurado; o CF-e não foi enviado ao SAT"});
    QCOMPARE(m_shell->lasting, QList<bool>{true});
    QVERIFY(file("sale_77_cfe.xml").isEmpty());
    QVERIFY(file("sale_77_cfe_autorizado.xml").isEmpty());
    QCOMPARE(requestsTo("PUT", "/private/v1/pos/cfe_issue"), 0);
}

void TestSalesController::issuesAnNfceElsewhere_data()
{
    // Each row gives the sale's lines and whether an NFC-e is issued for them.
    QTest::addColumn<Json>("lines");
    QTest::addColumn<bool>("issued");
    QTest::newRow("with a product") << Json::array({productLine(), serviceLine()}) << true;
    QTest::newRow("services only") << Json::array({serviceLine()}) << false;
}

void TestSalesController::issuesAnNfceElsewhere()
{
    QFETCH(Json, lines);
    QFETCH(bool, issued);
    // MG uses the server's NFC-e instead of the SAT device.
    storeCompany("MG", true);
    scriptSale(saleMap(lines));
    const QString xml = fixture("nfce_proc.xml");
    // Authorised NFC-e reply. Its XML is what the follow-up saves and prints.
    server().onJson("POST", "/private/v1/nfces", 201,
                    {{"content", {{"authorization_xml", xml.toStdString()}, {"invoice_number", 4521},
                                  {"invoice_serie", 1}, {"emission_at", "2026-12-15T10:00:00-03:00"},
                                  {"access_key", "31261222333444000190650010000045211192837467"}}}});

    SalesController::create()->emitNfe(kSaleId);

    QTRY_COMPARE(requestsTo("GET", "/private/v1/sales/77"), 1);
    if (issued) {
        QTRY_COMPARE(m_shell->snacks, (QStringList{"Cupom impresso com sucesso.", "Cupom Fiscal impresso com sucesso."}));
        // The request body holds only the sale id.
        QCOMPARE(server().requestsTo("POST", "/private/v1/nfces").first().bodyText(), QStringLiteral(R"({"sale_id":77})"));
        // The server's authorised NFC-e is saved under the same sale_77_cfe.xml name the CF-e path
        // uses.
        QCOMPARE(file("sale_77_cfe.xml"), xml);
        QVERIFY(!m_spooler->writtenBytes().isEmpty());
    } else {
        // Services only: after 300 ms there is still no POST, no print and no snack bar.
        QTest::qWait(300);
        QCOMPARE(requestsTo("POST", "/private/v1/nfces"), 0);
        QVERIFY(m_spooler->writtenBytes().isEmpty());
        QVERIFY(m_shell->snacks.isEmpty());
    }
}

void TestSalesController::printsASaleThatHasAnAccessKey_data()
{
    QTest::addColumn<QString>("state");
    // Runs once for each fiscal path, so both are shown to be skipped.
    QTest::newRow("SP") << "SP";
    QTest::newRow("MG") << "MG";
}

void TestSalesController::printsASaleThatHasAnAccessKey()
{
    QFETCH(QString, state);
    storeCompany(state, true);
    Json sale = saleMap(Json::array({productLine()}));
    // A sale that already has a key and authorisation XML is only printed, in either state.
    sale["access_key"] = "31261222333444000190650010000045211192837467";
    sale["authorization_xml"] = fixture("nfce_proc.xml").toStdString();
    scriptSale(sale);

    SalesController::create()->emitNfe(kSaleId);

    QTRY_COMPARE(m_shell->snacks, (QStringList{"Cupom impresso com sucesso.", "Cupom Fiscal impresso com sucesso."}));
    QCOMPARE(requestsTo("POST", "/private/v1/nfces"), 0);
    QCOMPARE(requestsTo("PUT", "/private/v1/pos/cfe_issue"), 0);
    // The comment beside this line covers the catalogue request; no NFC-e POST or CF-e sync is
    // made either.
    QCOMPARE(requestsTo("GET", "/private/v1/products/list"), 0); // no CF-e built
    QVERIFY(file("sale_77_cfe.xml").isEmpty());
}

void TestSalesController::reportsAFailedFiscalFollowUp_data()
{
    QTest::addColumn<QString>("state");
    // model NENHUM has no SAT library, so the first row fails before reaching the device. The
    // other SP rows drive the device through PDV_SAT_TEST_SCRIPT.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("deviceScript");
    QTest::addColumn<QString>("snack");
    QTest::newRow("SAT library missing")
        << "SP" << "NENHUM" << "" << "A biblioteca do SAT não foi encontrada; o documento fiscal não foi emitido.";
    QTest::newRow("device refusal") << "SP" << kModel << "reject"
                                    << "O SAT recusou o cupom fiscal; o documento fiscal não foi emitido.";
    QTest::newRow("device disconnected") << "SP" << kModel << "disconnected" << "SAT não está conectado.";
    // Never the server's own words ("rejeitada").
    QTest::newRow("NFC-e refused") << "MG" << kModel << "" << "O servidor recusou a emissão da NFC-e.";
}

void TestSalesController::reportsAFailedFiscalFollowUp()
{
    QFETCH(QString, state);
    QFETCH(QString, model);
    QFETCH(QString, deviceScript);
    QFETCH(QString, snack);
    // auto_issue is on, so recording the sale starts the fiscal follow-up.
    storeCompany(state, true, model);
    if (!deviceScript.isEmpty())
        qputenv("PDV_SAT_TEST_SCRIPT", deviceScript.toUtf8());
    scriptSale(saleMap(Json::array({productLine()})));
    // Both replies are scripted for every row; only the MG row posts to /nfces, and its 422 is
    // refused.
    server().onJson("POST", "/private/v1/nfces", 422, {{"message", "rejeitada"}});
    server().onJson("POST", "/private/v1/pos", 201, {{"content", {{"id", kSaleId}}}});

    // The failure is reached through the recording path rather than emitNfe, so the card's timing
    // is checked too.
    SaleOutcome::record(SalesController::create(), m_shell->navigator, counterSale());

    // Exactly one snack bar, with the app's own wording.
    QTRY_COMPARE(m_shell->snacks, QStringList{snack});
    // It stays until the operator closes it.
    QCOMPARE(m_shell->lasting, QList<bool>{true});
    // No sync and no print after any of these failures.
    QCOMPARE(requestsTo("PUT", "/private/v1/pos/cfe_issue"), 0);
    QVERIFY(m_spooler->writtenBytes().isEmpty());
    // The recording's card and return stay.
    QTRY_COMPARE_WITH_TIMEOUT(topName(), QStringLiteral("homePage"), 3000);
}

void TestSalesController::reportsThePrint_data()
{
    // fails makes the spooler fail, and receipt chooses printCupom over printCfe.
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QStringList>("snacks");
    const QStringList printed{"Cupom impresso com sucesso.", "Cupom Fiscal impresso com sucesso."};
    // The same failure text is used for both kinds of print.
    const QStringList failed{"Erro ao imprimir Cupom Fiscal: Erro na impresão, tente novamente"};
    QTest::newRow("fiscal receipt") << false << false << printed;
    QTest::newRow("fiscal receipt fails") << true << false << failed;
    QTest::newRow("receipt without fiscal value") << false << true << printed;
    QTest::newRow("receipt without fiscal value fails") << true << true << failed;
}

void TestSalesController::reportsThePrint()
{
    QFETCH(bool, fails);
    QFETCH(bool, receipt);
    QFETCH(QStringList, snacks);
    storeCompany("MG", true);
    scriptSale(saleMap(Json::array({productLine(), serviceLine()})));
    // Makes the spooler fail at its StartPagePrinter call.
    if (fails)
        m_spooler->failAt(CapturingSpooler::Call::StartPagePrinter, 5);
    auto controller = SalesController::create();

    if (receipt) {
        // Prints by sale id, so the sale is fetched from the server scripted above.
        controller->printCupom(kSaleId);
    } else {
        // The fiscal path gets a Sale built locally, with the NFC-e fixture as its authorisation
        // XML.
        Sale sale = Sale::fromJson(saleMap(Json::array({productLine()})));
        sale.authorizationXml = fixture("nfce_proc.xml");
        controller->printCfe(sale);
    }

    QTRY_COMPARE(m_shell->snacks, snacks);
}

// Cancellation and e-mail

void TestSalesController::cancelsOnTheDeviceOnlyWithinItsWindow_data()
{
    // Each row gives the state, how long ago the sale was issued, a device script, whether a
    // device cancellation file already exists, and whether the device and the server cancel.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("issuedMinutesAgo"); // -1: no emission time
    QTest::addColumn<QString>("deviceScript");
    QTest::addColumn<bool>("deviceDoneBefore");
    QTest::addColumn<bool>("onDevice");
    QTest::addColumn<bool>("onServer");
    // 190 minutes is inside the device window and 200 minutes is outside, so the limit lies
    // between 3 h 10 min and 3 h 20 min. Outside it, or with no emission time, only the server
    // cancels.
    QTest::newRow("SP, 3 h 10 min ago") << "SP" << 190 << "" << false << true << true;
    QTest::newRow("SP, 3 h 20 min ago") << "SP" << 200 << "" << false << false << true;
    QTest::newRow("SP, no emission") << "SP" << -1 << "" << false << false << true;
    QTest::newRow("MG, 10 min ago") << "MG" << 10 << "" << false << false << true;
    // A device refusal inside the window stops the server cancellation too. With a cancellation
    // file already on disk, the device step is skipped and the server cancels.
    QTest::newRow("SP, device fails") << "SP" << 10 << "reject" << false << false << false;
    QTest::newRow("SP, retry after the device") << "SP" << 10 << "reject" << true << false << true;
}

void TestSalesController::cancelsOnTheDeviceOnlyWithinItsWindow()
{
    QFETCH(QString, state);
    QFETCH(int, issuedMinutesAgo);
    QFETCH(QString, deviceScript);
    QFETCH(bool, deviceDoneBefore);
    QFETCH(bool, onDevice);
    QFETCH(bool, onServer);
    storeCompany(state, true);
    if (!deviceScript.isEmpty())
        qputenv("PDV_SAT_TEST_SCRIPT", deviceScript.toUtf8());
    if (deviceDoneBefore) {
        // The file is closed when done goes out of scope at the end of this block, so it is
        // complete before the flow reads it.
        QFile done(m_files.path() + "/cancel_sale_77_cfe.xml");
        QVERIFY(done.open(QIODevice::WriteOnly));
        done.write("<CFeCanc/>");
    }
    server().onJson("DELETE", "/private/v1/pos/77", 200, Json::object());
    Sale sale = Sale::fromJson(saleMap(Json::array({productLine()})));
    sale.accessKey = kKey;
    // E.g. 190 minutes is 11400 seconds before now. -1 leaves emissionAt unset.
    if (issuedMinutesAgo >= 0)
        sale.emissionAt = QDateTime::currentDateTime().addSecs(-60 * issuedMinutesAgo);

    // The reason is sent as the reason_for_cancel query value.
    SaleOutcome::cancel(SalesController::create(), m_shell->navigator, sale, QStringLiteral("cliente desistiu"));

    if (onServer) {
        QTRY_COMPARE(find<SuccessCard>("successCard") ? find<SuccessCard>("successCard")->text() : QString(),
                     QStringLiteral("Venda cancelada com sucesso!"));
        QCOMPARE(server().requestsTo("DELETE", "/private/v1/pos/77").first().queryValue("reason_for_cancel"),
                 QStringLiteral("cliente desistiu"));
        // After a cancellation the flow goes back to the counter, not home.
        QTRY_COMPARE_WITH_TIMEOUT(topName(), QStringLiteral("counter"), 3000);
    } else {
        QTRY_COMPARE(errorText(), QStringLiteral("Não foi possivel cancelar a venda!"));
        QTest::qWait(200);
    }
    QCOMPARE(requestsTo("DELETE", "/private/v1/pos/77"), onServer ? 1 : 0);
    // Without a file beforehand, sale 77's cancellation file exists only when the device
    // cancelled. A file that existed beforehand is left as it was.
    const QString cancelFile = file("cancel_sale_77_cfe.xml");
    if (deviceDoneBefore)
        QCOMPARE(cancelFile, QStringLiteral("<CFeCanc/>"));
    else
        QCOMPARE(!cancelFile.isEmpty(), onDevice);
}

void TestSalesController::sendsTheNfeByEmail_data()
{
    // Each row gives the print route's status and whether the e-mail counts as sent.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sent");
    QTest::newRow("sent") << 200 << true;
    QTest::newRow("refused") << 422 << false;
}

void TestSalesController::sendsTheNfeByEmail()
{
    QFETCH(int, status);
    QFETCH(bool, sent);
    storeCompany("MG", true);
    // The e-mail is sent through GET /nfces/print, with the address as a query value.
    server().onJson("GET", "/private/v1/nfces/print", status, {{"message", "ok"}});

    SaleOutcome::sendNfeEmail(SalesController::create(), m_shell->navigator, kSaleId, QStringLiteral("ana@x.com"));

    QTRY_COMPARE(requestsTo("GET", "/private/v1/nfces/print"), 1);
    // The address passed in reaches the server unchanged.
    QCOMPARE(server().lastRequest().queryValue("email"), QStringLiteral("ana@x.com"));
    if (sent) {
        QTRY_VERIFY(find<SuccessCard>("successCard"));
        QCOMPARE(find<SuccessCard>("successCard")->text(), QStringLiteral("NFE enviada com sucesso!"));
        // On success the card goes back to the counter within 3 s. A refusal shows the error
        // dialog instead.
        QTRY_COMPARE_WITH_TIMEOUT(topName(), QStringLiteral("counter"), 3000);
    } else {
        QTRY_COMPARE(errorText(), QStringLiteral("Não foi possivel enviar, tente novamente!"));
    }
}

PDV_TEST_MAIN(TestSalesController)
#include "tst_sales_controller.moc"
