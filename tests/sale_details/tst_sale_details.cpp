/*
 * Tests the SalesInfo sale dialog through a SaleDialogFixture, which opens it by route, finds its
 * widgets by object name and records navigation, snack-bar messages, fake back-office requests and
 * spooled printer bytes. init gives each test a fresh fixture, points IoService at a temporary
 * folder, clears the SAT test-script variable, and stores a company state and a professionals
 * list; cleanup drops the fixture. Sales are built as Json from saleMap and the line helpers, then
 * turned into a Sale with Sale::fromJson. The tests check labels, table cells and fonts, the
 * buttons shown for each status, and what each action button requests and prints after the dialog
 * closes.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/routes/app_routes.h"
#include "app/views/sales/sales_info.h"
#include "platform/settings.h"
#include "sale_details/sale_dialog_fixture.h"
#include "services/io_service.h"
#include "support/escpos_decoder.h"
#include "support/sat_device_folder.h"
#include "support/test_registry.h"

namespace {

// The expected title and the fetched path /private/v1/sales/77 both depend on this id.
constexpr qint64 kSaleId = 77;
// Issued sales carry this access key and the fake NFC-e endpoint returns it; the access-key label
// is expected to show it unchanged.
const char *kKey = "31261222333444000190650010000045211192837467";
// After any printing, both of these snack texts are expected, in this order, after any issuing
// messages.
const QString kPrinted = QStringLiteral("Cupom impresso com sucesso.");
const QString kFiscalPrinted = QStringLiteral("Cupom Fiscal impresso com sucesso.");

// A missing file aborts the whole run through qFatal, not just the current test.
QString fixture(const char *name)
{
    QFile file(qEnvironmentVariable("PDV_SOURCE_DIR") + QStringLiteral("/tests/fixtures/receipts/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QString::fromUtf8(file.readAll());
}

// Quantities and money are strings: 2 × 12.50 gives the subtotal 25.00, with a discount of 1.25.
// The items table is expected to show the unit as UNID and the quantity as 2.0.
Json productLine()
{
    return {{"item_id", 10}, {"item_type", "Product"}, {"item_name", "Shampoo"}, {"measurement_id", "UNIDADE"},
            {"qty", "2"},    {"price", "12.50"},       {"subtotal", "25.00"},   {"discount", "1.25"}};
}

// A sale made only of service lines is expected to show no fiscal button.
Json serviceLine()
{
    return {{"item_id", 20}, {"item_type", "Service"}, {"item_name", "Corte"}, {"measurement_id", "UN"},
            {"qty", "1"},    {"price", "30.00"},       {"subtotal", "30.00"}, {"discount", "0.00"}};
}

// The totals are fixed whatever lines are passed: subtotal 55.00 (25.00 + 30.00) minus discount
// 1.25 gives 53.75. The two payments, 20.00 and 33.75, also add up to 53.75.
Json saleMap(const Json &lines)
{
    return {{"id", kSaleId},
            {"status", "DONE"},
            {"created_at", "2024-05-01T14:03:00.000"},
            {"cashier", {{"id", 5}}},
            {"customer", {{"id", 3}, {"short_name", "Maria Lima"}}},
            {"salesman", {{"id", 2}, {"name", "Ana Souza"}}},
            {"total", "53.75"},
            {"subtotal", "55.00"},
            {"discount", "1.25"},
            {"sale_items", lines},
            {"sale_payments", Json::array({{{"amount", "20.00"}, {"payment_method_name", "Dinheiro"}},
                                           {{"amount", "33.75"},
                                            {"payment_method_name", "Cartão de Crédito"},
                                            {"parcels", 3},
                                            {"nsu", "123456"}}})}};
}

// Returned for GET products/list, which only the CF-e row is expected to call; id 10 matches
// productLine's item_id.
const Json kProducts = Json::parse(
    R"([{"id": 10, "name": "Shampoo", "origin_id": 0, "ncm_id": "33051000", "cfop": "5102", "unit_id": "UN",
         "csosn_id": "102", "pis_id": "07", "cofins_id": "07"}])");

// Reads each column's display text from the model, not the view, so text is compared even when a
// column is too narrow to show it.
QStringList cellTexts(const QTableView *table, int row)
{
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

// When a cell has no FontRole, value<QFont>() yields a default QFont.
QFont cellFont(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data(Qt::FontRole).value<QFont>();
}

} // namespace

class TestSaleDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsTheSaleByItsState_data();
    void showsTheSaleByItsState();
    void showsLinesAndPayments();
    void tablesShowTheirTextsWhole();
    void missingValuesShowNoMadeUpText();
    void buttonsStartTheirWorkAndClose_data();
    void buttonsStartTheirWorkAndClose();
    void closeOnlyCloses();

private:
    SalesInfo *showSale(const Sale &sale)
    {
        return m_fixture->show<SalesInfo>(Routes::salesInfo(sale));
    }
    QString labelText(const QString &name) const
    {
        auto *label = m_fixture->find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The expected button lists rely on the order in which findChildren returns the buttons.
    QStringList buttonTexts(SalesInfo *dialog) const
    {
        QStringList texts;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            texts << button->text();
        return texts;
    }

    // Entered once in initTestCase and kept for every test.
    SatDeviceFolder m_sat;
    QTemporaryDir m_files;
    // Created in init and reset in cleanup, so each test gets its own navigator, server, spooler
    // and snack list.
    std::unique_ptr<SaleDialogFixture> m_fixture;
};

// If this check fails, Qt Test skips every test function.
void TestSaleDetails::initTestCase()
{
    // The SAT test device, where the SP branch of issuing looks for it.
    QVERIFY(m_sat.enter(QStringList{Settings::instance().satLibDirTest + "/SAT_EMULADOR.so"}));
}

void TestSaleDetails::cleanupTestCase()
{
    // Stops IoService from using the temporary folder once the test object goes away.
    IoService::setFolder(QString());
}

void TestSaleDetails::init()
{
    IoService::setFolder(m_files.path());
    // Keeps any SAT script set by the environment from changing the SAT branch.
    qunsetenv("PDV_SAT_TEST_SCRIPT");
    m_fixture = std::make_unique<SaleDialogFixture>();
    SaleDialogFixture::storeCompany(QStringLiteral("MG"));
    // canceled_by ids are resolved against this list: id 9 gives the expected cancelling name, and
    // id 404 finds no one and leaves the label empty.
    LocalStore::instance().write("professionals",
                                 Json::array({{{"id", 4}, {"name", "Bruno Dias"}}, {{"id", 9}, {"name", "Carla Reis"}}}));
}

void TestSaleDetails::cleanup()
{
    m_fixture.reset();
}

void TestSaleDetails::showsTheSaleByItsState_data()
{
    QTest::addColumn<Json>("sale");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("accessKey");

    const QString close = QStringLiteral("FECHAR");
    const QString receipt = QStringLiteral("IMPRIMIR RECIBO");
    Json issued = saleMap(Json::array({productLine()}));
    issued["status"] = "ISSUED";
    issued["access_key"] = kKey;
    // The fiscal button text keeps its trailing space and is compared exactly.
    QTest::newRow("issued") << issued << "REALIZADO" << QStringList{close, "IMPRIMIR NFE ", receipt} << kKey;

    const Json unissued = saleMap(Json::array({productLine(), serviceLine()}));
    QTest::newRow("unissued") << unissued << "REALIZADO" << QStringList{close, "EMITIR NFE ", receipt} << "<none>";

    // With no product line, only close and receipt are expected.
    QTest::newRow("services only") << saleMap(Json::array({serviceLine()})) << "REALIZADO"
                                   << QStringList{close, receipt} << "<none>";

    // Copied from the issued sale, so it keeps the access key, yet the fiscal button is expected
    // to disappear.
    Json cancelled = issued;
    cancelled["status"] = "CANCELED";
    cancelled["canceled_by"] = {{"id", 9}};
    cancelled["canceled_at"] = "2024-05-02T08:30:00";
    cancelled["reason_for_cancel"] = "Cliente desistiu";
    QTest::newRow("cancelled") << cancelled << "CANCELADA" << QStringList{close, receipt} << kKey;

    Json pending = unissued;
    pending["status"] = "PENDING";
    // An empty badge means no status label is expected at all; the buttons stay the same as for an
    // unissued sale.
    QTest::newRow("other status") << pending << "" << QStringList{close, "EMITIR NFE ", receipt} << "<none>";
}

void TestSaleDetails::showsTheSaleByItsState()
{
    QFETCH(Json, sale);
    QFETCH(QString, badge);
    QFETCH(QStringList, buttons);
    QFETCH(QString, accessKey);
    SalesInfo *dialog = showSale(Sale::fromJson(sale));

    QCOMPARE(dialog->windowTitle(), QStringLiteral("VENDA 77"));
    QCOMPARE(labelText("salesInfoTitle"), QStringLiteral("VENDA 77"));
    QCOMPARE(labelText("salesInfoStatus"), badge.isEmpty() ? QStringLiteral("<none>") : badge);
    QCOMPARE(buttonTexts(dialog), buttons);
    QCOMPARE(labelText("salesInfoAccessKey"), accessKey);
    QCOMPARE(labelText("salesInfoCustomer"), QStringLiteral("Maria Lima"));
    QCOMPARE(labelText("salesInfoSalesman"), QStringLiteral("Ana Souza"));
    QCOMPARE(labelText("salesInfoCreatedAt"), QStringLiteral("01/05/2024 14:03"));
    const bool cancelled = badge == QStringLiteral("CANCELADA");
    QCOMPARE(labelText("salesInfoCanceledBy"), cancelled ? QStringLiteral("Carla Reis") : QStringLiteral("<none>"));
    QCOMPARE(labelText("salesInfoCanceledAt"),
             cancelled ? QStringLiteral("02/05/2024 08:30") : QStringLiteral("<none>"));
    QCOMPARE(labelText("salesInfoReason"), cancelled ? QStringLiteral("Cliente desistiu") : QStringLiteral("<none>"));
}

void TestSaleDetails::showsLinesAndPayments()
{
    SalesInfo *dialog = showSale(Sale::fromJson(saleMap(Json::array({productLine(), serviceLine()}))));
    QTableView *items = dialog->itemsTable();
    // Two item lines plus one TOTAL row.
    QCOMPARE(items->model()->rowCount(), 3);
    QCOMPARE(cellTexts(items, 0), (QStringList{"2.0 UNID Shampoo", "R$ 1,25", "R$ 12,50", "R$ 25,00"}));
    QCOMPARE(cellTexts(items, 1), (QStringList{"1.0 UN Corte", "R$ 0,00", "R$ 30,00", "R$ 30,00"}));
    // The TOTAL row takes its discount and total from the sale fields and leaves the price column
    // empty.
    QCOMPARE(cellTexts(items, 2), (QStringList{"TOTAL", "R$ 1,25", "", "R$ 53,75"}));
    QVERIFY(cellFont(items, 2, 0).bold());
    // Only the TOTAL row sets a FontRole: a bold label and a non-bold total at 20 pixels; ordinary
    // rows have none.
    QCOMPARE(cellFont(items, 2, 3).pixelSize(), 20);
    QVERIFY(!cellFont(items, 2, 3).bold());
    QVERIFY(!items->model()->index(1, 0).data(Qt::FontRole).isValid());

    QTableView *payments = dialog->paymentsTable();
    QCOMPARE(payments->model()->rowCount(), 3);
    QCOMPARE(cellTexts(payments, 0), (QStringList{"Dinheiro", "R$ 20,00"}));
    // The card row joins the method name, the parcels as 3x and the NSU, separated by double
    // spaces.
    QCOMPARE(cellTexts(payments, 1), (QStringList{"Cartão de Crédito  3x  NSU 123456", "R$ 33,75"}));
    QCOMPARE(cellTexts(payments, 2), (QStringList{"TOTAL", "R$ 53,75"}));
}

// In a window of the usual size, the lines and payments show every text whole.
void TestSaleDetails::tablesShowTheirTextsWhole()
{
    Json line = productLine();
    line["item_name"] = "Shampoo Hidratante Reconstrução 300ml";
    SalesInfo *dialog = showSale(Sale::fromJson(saleMap(Json::array({line, serviceLine()}))));
    // Lets pending layout events run before the columns are checked for clipping.
    QTest::qWait(0);
    QCOMPARE(SaleDialogFixture::clippedColumns(dialog->itemsTable()), QStringList());
    QCOMPARE(SaleDialogFixture::clippedColumns(dialog->paymentsTable()), QStringList());
}

void TestSaleDetails::missingValuesShowNoMadeUpText()
{
    Json map = saleMap(Json::array({productLine()}));
    map.erase("created_at");
    map.erase("salesman");
    map.erase("customer");
    map["sale_items"][0].erase("measurement_id");
    map["status"] = "CANCELED";
    map["canceled_by"] = {{"id", 404}};
    Sale sale = Sale::fromJson(map);
    // Non-finite values are set after fromJson so they reach the dialog directly; they are
    // expected to show as "-".
    sale.total = std::nan("");
    sale.saleItems[0].price = std::numeric_limits<double>::infinity();

    SalesInfo *dialog = showSale(sale);

    QCOMPARE(labelText("salesInfoCustomer"), QStringLiteral("VENDA BALCÃO"));
    QCOMPARE(labelText("salesInfoSalesman"), QString());
    QCOMPARE(labelText("salesInfoCreatedAt"), QString());
    QCOMPARE(labelText("salesInfoCanceledBy"), QString()); // no such professional
    QCOMPARE(labelText("salesInfoCanceledAt"), QString());
    QCOMPARE(labelText("salesInfoReason"), QString());
    // Without a measurement the unit is blank, which leaves two spaces after the quantity.
    QCOMPARE(cellTexts(dialog->itemsTable(), 0), (QStringList{"2.0  Shampoo", "R$ 1,25", "-", "R$ 25,00"}));
    // With one item, row 1 is the TOTAL row, which shows the NaN total as "-"; payments row 2 is
    // their TOTAL row.
    QCOMPARE(cellTexts(dialog->itemsTable(), 1).last(), QStringLiteral("-"));
    QCOMPARE(cellTexts(dialog->paymentsTable(), 2).last(), QStringLiteral("-"));
}

void TestSaleDetails::buttonsStartTheirWorkAndClose_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("issued");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("snacks");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("printedLine");

    // The fetch of the sale itself, expected before any issuing or receipt work.
    const QString issueSale = QStringLiteral("GET /private/v1/sales/77");
    // Reprinting an issued sale is expected to make no requests.
    QTest::newRow("reprint") << "MG" << true << "salesInfoFiscalButton" << QStringList{kPrinted, kFiscalPrinted}
                             << QStringList{} << "CHAVE DE ACESSO DA NOTA FISCAL";
    QTest::newRow("issue NFC-e") << "MG" << false << "salesInfoFiscalButton"
                                 << QStringList{kPrinted, kFiscalPrinted}
                                 << QStringList{issueSale, "POST /private/v1/nfces"} << "CHAVE DE ACESSO DA NOTA FISCAL";
    // The SP state takes the CF-e branch through the SAT device; an empty printedLine checks only
    // that something was printed.
    QTest::newRow("issue CF-e") << "SP" << false << "salesInfoFiscalButton"
                                << QStringList{"Cupom Fiscal Emitido com sucesso",
                                               "Cupom Fiscal Sincronizado com sucesso", kPrinted, kFiscalPrinted}
                                << QStringList{issueSale, "GET /private/v1/products/list", "PUT /private/v1/pos/cfe_issue"}
                                << "";
    QTest::newRow("receipt") << "MG" << true << "salesInfoReceiptButton" << QStringList{kPrinted, kFiscalPrinted}
                             << QStringList{issueSale} << "Shampoo";
}

void TestSaleDetails::buttonsStartTheirWorkAndClose()
{
    QFETCH(QString, state);
    QFETCH(bool, issued);
    QFETCH(QString, button);
    QFETCH(QStringList, snacks);
    QFETCH(QStringList, requests);
    QFETCH(QString, printedLine);
    // Overrides the state stored by init.
    SaleDialogFixture::storeCompany(state);
    Json map = saleMap(Json::array({productLine(), serviceLine()}));
    if (issued) {
        map["status"] = "ISSUED";
        map["access_key"] = kKey;
        map["authorization_xml"] = fixture("nfce_proc.xml").toStdString();
    }
    FakeBackOffice &server = m_fixture->server();
    // Every endpoint is registered for every row; the requests column states which ones are hit,
    // and in what order.
    server.onJson("GET", "/private/v1/sales/77", 200, {{"content", map}});
    server.onJson("GET", "/private/v1/products/list", 200, {{"content", kProducts}});
    server.onJson("POST", "/private/v1/nfces", 201,
                  {{"content", {{"authorization_xml", fixture("nfce_proc.xml").toStdString()},
                                {"invoice_number", 4521}, {"invoice_serie", 1},
                                {"emission_at", "2026-12-15T10:00:00-03:00"}, {"access_key", kKey}}}});
    server.onJson("PUT", "/private/v1/pos/cfe_issue", 200, {{"content", {{"result", "success"}}}});

    SalesInfo *dialog = showSale(Sale::fromJson(map));
    QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);

    // The dialog closes at once; the work goes on and reports by snack bar.
    QCOMPARE(m_fixture->navigator->indexOf(dialog), -1);
    QCOMPARE(m_fixture->topName(), QStringLiteral("counter"));
    // Waits up to 10 seconds for the background work to post the whole list of snack messages.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->snacks, snacks, 10000);
    QStringList seen;
    for (const FakeBackOffice::Request &request : server.requests())
        seen << request.method + QLatin1Char(' ') + request.path;
    QCOMPARE(seen, requests);
    // Decodes the ESC/POS bytes sent to the spooler into text lines.
    const EscPosDecoder printed = EscPosDecoder::decode(m_fixture->spooler.writtenBytes());
    QVERIFY(!printed.lines.isEmpty());
    if (!printedLine.isEmpty()) {
        const bool found = std::any_of(printed.lines.cbegin(), printed.lines.cend(),
                                       [&](const QString &line) { return line.contains(printedLine); });
        // On failure, prints every decoded line so the missing text can be seen.
        QVERIFY2(found, qPrintable(printed.lines.join(QLatin1Char('\n'))));
    }
}

void TestSaleDetails::closeOnlyCloses()
{
    SalesInfo *dialog = showSale(Sale::fromJson(saleMap(Json::array({productLine()}))));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("salesInfoCloseButton")), Qt::LeftButton);
    // Only the screen beneath the dialog remains.
    QCOMPARE(m_fixture->navigator->count(), 1);
    // Gives deferred work time to start before checking that closing made no requests and printed
    // nothing.
    QTest::qWait(100);
    QVERIFY(m_fixture->server().requests().isEmpty());
    QVERIFY(m_fixture->spooler.writtenBytes().isEmpty());
}

PDV_TEST_MAIN(TestSaleDetails)
#include "tst_sale_details.moc"
