/*
 * Qt Test cases for the products screen, run against the fake back office held by ShellFixture.
 * Each test scripts the answer to the product list request, opens the shell and navigates to the
 * home route, then finds the Products widget. The tests then check the table's cells and headers,
 * search filtering, paging, which rows offer a photo or an adjustment, and how adjustments trigger
 * delayed reloads. init builds a fresh fixture and stores a token for every test, and cleanup
 * destroys it. Adjustments go through adjustFirstRow, which drives the Fit dialog until it closes.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/routes/app_routes.h"
#include "app/views/fit.h"
#include "app/views/inventory/product_image_dialog.h"
#include "app/views/inventory/product_photos.h"
#include "app/views/inventory/products.h"
#include "app/widgets/page_rows_model.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// The list endpoint. Tests script its answers and count requests made to it.
const QString kProductList = QStringLiteral("/private/v1/products/list");

// A null available or amount leaves that key out of the object instead of sending a JSON null, so
// the tests also cover missing fields; photos defaults to an empty string.
Json tableProduct(qint64 id, const char *name, Json available, Json amount, const char *photos = "")
{
    Json product{{"id", id}, {"name", name}, {"origin_id", 7}, {"photos", photos}};
    if (!available.is_null())
        product["available"] = std::move(available);
    if (!amount.is_null())
        product["amount"] = std::move(amount);
    return product;
}

// Ids run from 1 to count with names "Produto 1" … "Produto N", and every product has the same
// quantity and price; manyProducts(23) gives Produto 1 to Produto 23.
Json manyProducts(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(tableProduct(i, QStringLiteral("Produto %1").arg(i).toUtf8().constData(), "1.000", "2.00"));
    return list;
}

// Wraps the list under "content", the shape the list endpoint answers with.
Json productAnswer(Json list)
{
    return Json{{"content", std::move(list)}};
}

} // namespace

class TestProductsTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellsOfARow_data();
    void cellsOfARow();
    void searchFiltersByNameIgnoringCase_data();
    void searchFiltersByNameIgnoringCase();
    void twentyThreeProductsMakeThreePages();
    void onlyHttpAddressesAreFetched_data();
    void onlyHttpAddressesAreFetched();
    void adjustmentReloadsKeepingTheSearch();
    void productWithoutIdHasNoAdjustment();
    void adjustSaysWhichProductItActsOn_data();
    void adjustSaysWhichProductItActsOn();
    void failedLoadKeepsTheLists();
    void onlyTheNewestReloadApplies();

private:
    // Adjusts the first row's stock through its dialog, up to the success card.
    void adjustFirstRow();
    Products *showScreen(const Json &list);
    // Reads display text through the view's model, which is the page model, so row means the row
    // within the current page.
    QString cell(int row, int column) const;

    std::unique_ptr<ShellFixture> m_fixture;
    // Set by showScreen, or directly in failedLoadKeepsTheLists; cleared in cleanup because the
    // widget dies with the fixture.
    Products *m_screen = nullptr;
};

void TestProductsTable::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    ShellFixture::write("authToken", "token-1");
}

void TestProductsTable::cleanup()
{
    // Destroying the fixture also destroys the screen, so m_screen is cleared next rather than
    // left dangling.
    m_fixture.reset();
    m_screen = nullptr;
}

Products *TestProductsTable::showScreen(const Json &list)
{
    // The reply is scripted before the shell opens and navigates, so the screen's first list
    // request already has an answer.
    m_fixture->server.onJson(QStringLiteral("GET"), kProductList, 200, productAnswer(list));
    m_fixture->open();
    m_fixture->navigator().replaceAll(Routes::home(7));
    // Null when no widget has that name; every caller wraps the call in QVERIFY.
    m_screen = m_fixture->find<Products>(QStringLiteral("products"));
    return m_screen;
}

QString TestProductsTable::cell(int row, int column) const
{
    return m_screen->table()->view()->model()->index(row, column).data().toString();
}

// Available is shown with one decimal ("5.000" → "5.0", "2.500" → "2.5", "1" → "1.0") and "-" when
// missing. Price becomes reais with point thousands and comma decimals ("1234.5" → "R$1.234,50"),
// and "R$0,00" when missing or not a number.
void TestProductsTable::cellsOfARow_data()
{
    QTest::addColumn<Json>("product");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("price");
    QTest::newRow("whole quantity") << tableProduct(1, "Café", "5.000", "1234.5") << "Café" << "5.0" << "R$1.234,50";
    QTest::newRow("part quantity") << tableProduct(1, "Açúcar", "2.500", "3") << "Açúcar" << "2.5" << "R$3,00";
    // nullptr becomes a null Json, so tableProduct leaves out both available and amount.
    QTest::newRow("no quantity, no price") << tableProduct(1, "Sal", nullptr, nullptr) << "Sal" << "-" << "R$0,00";
    QTest::newRow("price not a number") << tableProduct(1, "Chá", "1", "abc") << "Chá" << "1.0" << "R$0,00";
    // The name key is removed, not set to empty, to show that a missing name gives an empty cell.
    Json unnamed = tableProduct(1, "", "1", "1");
    unnamed.erase("name");
    QTest::newRow("no name") << unnamed << "" << "1.0" << "R$1,00";
}

void TestProductsTable::cellsOfARow()
{
    QFETCH(Json, product);
    QFETCH(QString, name);
    QFETCH(QString, available);
    QFETCH(QString, price);
    QVERIFY(showScreen(Json::array({product})));
    QCOMPARE(m_fixture->find<QLabel>(QStringLiteral("productsTitle"))->text(), QStringLiteral("PRODUTOS"));
    QCOMPARE(m_screen->searchField()->placeholderText(), QStringLiteral("Pesquisar"));
    // The list arrives asynchronously, so the model is read only after the product is in.
    QTRY_COMPARE(m_screen->allProducts().size(), 1);
    QAbstractItemModel *model = m_screen->table()->view()->model();
    // The fifth column has an empty header; it carries the row actions instead of text.
    const QStringList headers{"Nome", "Qtd. Disponível", "Qtd. Mínima", "Preço", ""};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headers.at(column));
    QCOMPARE(cell(0, 0), name);
    QCOMPARE(cell(0, 1), available);
    // The minimum-quantity column shows "-" because tableProduct never supplies a value for it.
    QCOMPARE(cell(0, 2), QStringLiteral("-"));
    QCOMPARE(cell(0, 3), price);
    QVERIFY(model->index(0, 4).data(RecordTableRole::Actions).toStringList().contains(QStringLiteral("Adjust")));
}

// Matching is a case-insensitive substring, but accents count as written. "cafe" finds "CAFE
// Torrado" and not "CAFÉ Moído", "café" finds only "CAFÉ Moído", and empty text keeps every
// product, the unnamed one included.
void TestProductsTable::searchFiltersByNameIgnoringCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("empty shows all, the unnamed too") << "" << QStringList{"CAFE Torrado", "CAFÉ Moído", "Chá", ""};
    QTest::newRow("case ignored") << "cafe" << QStringList{"CAFE Torrado"};
    QTest::newRow("accents as written") << "café" << QStringList{"CAFÉ Moído"};
    QTest::newRow("anywhere in the name") << "á" << QStringList{"Chá"};
    QTest::newRow("nothing found") << "xyz" << QStringList{};
}

void TestProductsTable::searchFiltersByNameIgnoringCase()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    Json unnamed = tableProduct(4, "", "1", "1");
    unnamed.erase("name");
    QVERIFY(showScreen(Json::array({tableProduct(1, "CAFE Torrado", "1", "1"), tableProduct(2, "CAFÉ Moído", "1", "1"),
                                    tableProduct(3, "Chá", "1", "1"), unnamed})));
    QTRY_COMPARE(m_screen->allProducts().size(), 4);
    m_screen->searchField()->setText(text);
    QStringList names;
    // An unnamed product is collected as an empty string so it can be compared with the expected
    // list.
    for (const Product &product : m_screen->filteredProducts())
        names << product.name.value_or(QString());
    QCOMPARE(names, shown);
    // The page model's source holds one row per filtered product, so the table follows the filter.
    QCOMPARE(m_screen->table()->pageModel()->sourceModel()->rowCount(), int(shown.size()));
}

// With 10 rows per page, 23 products make 3 pages. Pages are numbered from zero, so page 2 holds
// Produto 21 to 23, padded to 10 rows. Padding rows have a negative sourceRow and empty cells.
void TestProductsTable::twentyThreeProductsMakeThreePages()
{
    QVERIFY(showScreen(manyProducts(23)));
    QTRY_COMPARE(m_screen->allProducts().size(), 23);
    PagedTable *table = m_screen->table();
    QCOMPARE(table->pageCount(), 3);
    table->setPage(2);
    QCOMPARE(table->view()->model()->rowCount(), 10);
    int filled = 0;
    for (int row = 0; row < 10; ++row)
        filled += table->sourceRow(row) >= 0 ? 1 : 0;
    QCOMPARE(filled, 3);
    QCOMPARE(cell(0, 0), QStringLiteral("Produto 21"));
    QCOMPARE(cell(3, 0), QString());
}

void TestProductsTable::onlyHttpAddressesAreFetched_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("http") << "http://127.0.0.1:1/a.png" << true;
    QTest::newRow("https") << "https://exemplo.com.br/a.png" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://exemplo.com.br/a.png" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://exemplo.com.br/a.png" << false;
    QTest::newRow("asset path") << ":/assets/images/logo_blue.png" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no host") << "http:///a.png" << false;
}

void TestProductsTable::onlyHttpAddressesAreFetched()
{
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    // The static check and the row's actions must agree: "Photo" is offered exactly when the
    // address is fetchable.
    QCOMPARE(ProductPhotos::isFetchable(address), fetched);
    // The address under test becomes the product's photos field.
    QVERIFY(showScreen(Json::array({tableProduct(1, "Foto", "1", "1", address.toUtf8().constData())})));
    QTRY_COMPARE(m_screen->allProducts().size(), 1);
    const QStringList actions =
        m_screen->table()->view()->model()->index(0, 0).data(RecordTableRole::Actions).toStringList();
    QCOMPARE(actions.contains(QStringLiteral("Photo")), fetched);
    // The picture dialog fetches nothing else either.
    ProductImageDialog dialog(address);
    QTest::qWait(50);
    QVERIFY(!dialog.isLoaded());
}

// The search "caf" keeps only Café. The new script answers the POST with 201, and the next list
// shows Café at 8.000, which is 5 plus the entry of 3 typed by adjustFirstRow.
void TestProductsTable::adjustmentReloadsKeepingTheSearch()
{
    QVERIFY(showScreen(Json::array({tableProduct(42, "Café", "5.000", "10"), tableProduct(43, "Chá", "2.000", "8")})));
    QTRY_COMPARE(m_screen->allProducts().size(), 2);
    m_screen->searchField()->setText(QStringLiteral("caf"));
    QCOMPARE(m_screen->filteredProducts().size(), 1);
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kProductList, 200,
                             productAnswer(Json::array({tableProduct(42, "Café", "8.000", "10"),
                                                        tableProduct(43, "Chá", "2.000", "8")})));
    m_fixture->server.onJson(QStringLiteral("POST"), QStringLiteral("/private/v1/adjusts/42"), 201,
                             Json{{"content", {{"id", 42}}}});
    // Request history is cleared so the counts below see only reloads that follow the adjustment.
    m_fixture->server.clearRequests();
    adjustFirstRow();
    // No reload before 3 s after the dialog called back.
    QTest::qWait(2000);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("GET"), kProductList).isEmpty());
    // The second wait allows up to 3 s more, so the single reload must land between about 2 s and
    // 5 s after adjustFirstRow returns.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->server.requestsTo(QStringLiteral("GET"), kProductList).size(), 1, 3000);
    QTRY_COMPARE(m_screen->allProducts().first().available, std::optional<double>(8.0));
    // The search text survives the reload: one filtered row remains, and it shows the new
    // quantity.
    QCOMPARE(m_screen->filteredProducts().size(), 1);
    QCOMPARE(cell(0, 1), QStringLiteral("8.0"));
}

void TestProductsTable::adjustSaysWhichProductItActsOn_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button"); // the bar's button, as an assistive tool names it
    QTest::newRow("first row") << 0 << "AJUSTE Café";
    QTest::newRow("second row") << 1 << "AJUSTE Chá";
    // With -1 no row is current, and the button's name drops the product.
    QTest::newRow("no row") << -1 << "AJUSTE";
}

// The bar's button names the product it adjusts, and the painted button's
// cell is read by its name.
void TestProductsTable::adjustSaysWhichProductItActsOn()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QVERIFY(showScreen(Json::array({tableProduct(42, "Café", "5.000", "10"), tableProduct(43, "Chá", "2.000", "8")})));
    QTRY_COMPARE(m_screen->allProducts().size(), 2);
    RecordTable *rows = m_screen->table()->table();
    rows->setCurrentRow(row);
    // The button sits under the RecordTable under this object name and acts on the current row.
    auto *adjust = rows->findChild<QPushButton *>(QStringLiteral("productsRowAdjust"));
    QVERIFY(adjust);
    QCOMPARE(QAccessible::queryAccessibleInterface(adjust)->text(QAccessible::Name), button);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(m_screen->table()->view());
    QVERIFY(table && table->tableInterface());
    // The painted button cells in column 4 read just "AJUSTE" in both rows, without the product
    // name.
    for (int shown = 0; shown < 2; ++shown)
        QCOMPARE(table->tableInterface()->cellAt(shown, 4)->text(QAccessible::Name), QStringLiteral("AJUSTE"));
}

void TestProductsTable::productWithoutIdHasNoAdjustment()
{
    Json noId = tableProduct(1, "Sem id", "1", "1");
    noId.erase("id");
    QVERIFY(showScreen(Json::array({noId})));
    QTRY_COMPARE(m_screen->allProducts().size(), 1);
    // Without an id, the row's Actions role is empty, so no Adjust is offered.
    QVERIFY(m_screen->table()->view()->model()->index(0, 4).data(RecordTableRole::Actions).toStringList().isEmpty());
}

void TestProductsTable::failedLoadKeepsTheLists()
{
    // The list request fails with 500. After that single request and a further 100 ms, the list is
    // still empty and the navigator still holds one entry.
    m_fixture->server.onJson(QStringLiteral("GET"), kProductList, 500, Json{{"messages", "erro"}});
    m_fixture->open();
    m_fixture->navigator().replaceAll(Routes::home(7));
    m_screen = m_fixture->find<Products>(QStringLiteral("products"));
    QVERIFY(m_screen);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kProductList).size(), 1);
    QTest::qWait(100);
    QVERIFY(m_screen->allProducts().isEmpty());
    QCOMPARE(m_fixture->navigator().count(), 1);
}

// The caller must have scripted the POST to the adjusts path for the first row's id. The helper
// selects row 0 so the bar button acts on it, then types quantity 3 and reason "Compra" and saves.
// It returns only after the success card shows and the dialog named "fitDialog" is gone.
void TestProductsTable::adjustFirstRow()
{
    RecordTable *rows = m_screen->table()->table();
    rows->setCurrentRow(0);
    auto *adjust = rows->findChild<QPushButton *>(QStringLiteral("productsRowAdjust"));
    QVERIFY(adjust);
    QTest::mouseClick(adjust, Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<Fit>());
    Fit *fit = m_fixture->top<Fit>();
    QTest::keyClicks(fit->findChild<QLineEdit *>(QStringLiteral("fitQuantityField")), QStringLiteral("3"));
    QTest::keyClicks(fit->findChild<QLineEdit *>(QStringLiteral("fitReasonField")), QStringLiteral("Compra"));
    QTest::mouseClick(fit->findChild<QPushButton *>(QStringLiteral("fitSaveButton")), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QTRY_VERIFY(!m_fixture->find<Fit>(QStringLiteral("fitDialog")));
}

// Two adjustments in a row start two reloads; the first one's answer, held
// until the second has applied, must not bring back the older stock.
void TestProductsTable::onlyTheNewestReloadApplies()
{
    // The first adjustment's reload is held at the server while a second adjustment reloads with
    // 11.000. The held answer of 8.000 is then released and must leave the newer value in place.
    QVERIFY(showScreen(Json::array({tableProduct(42, "Café", "5.000", "10")})));
    QTRY_COMPARE(m_screen->allProducts().size(), 1);
    FakeBackOffice &server = m_fixture->server;
    server.clearScript();
    server.onJson(QStringLiteral("POST"), QStringLiteral("/private/v1/adjusts/42"), 201,
                  Json{{"content", {{"id", 42}}}});
    FakeBackOffice::Reply older = FakeBackOffice::Reply::with(
        200, QByteArray::fromStdString(productAnswer(Json::array({tableProduct(42, "Café", "8.000", "10")})).dump()));
    older.held = true;
    server.on(QStringLiteral("GET"), kProductList, older);
    adjustFirstRow();
    // The timeout covers the delay before the reload; heldCount reaching 1 means the first reload
    // request is parked.
    QTRY_COMPARE_WITH_TIMEOUT(server.heldCount(), 1, 5000);

    // The script is swapped only after the first GET is held, so the second reload gets the
    // immediate 11.000 answer.
    server.clearScript();
    server.onJson(QStringLiteral("POST"), QStringLiteral("/private/v1/adjusts/42"), 201,
                  Json{{"content", {{"id", 42}}}});
    server.onJson(QStringLiteral("GET"), kProductList, 200,
                  productAnswer(Json::array({tableProduct(42, "Café", "11.000", "10")})));
    adjustFirstRow();
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->allProducts().first().available, std::optional<double>(11.0), 5000);
    // releaseHeld reports how many parked replies it sent, here just the older reload.
    QCOMPARE(server.releaseHeld(), 1);
    // The 200 ms gives the late answer time to be applied, if it were going to be.
    QTest::qWait(200);
    QCOMPARE(m_screen->allProducts().first().available, std::optional<double>(11.0));
}

PDV_TEST_MAIN(TestProductsTable)
#include "tst_products_table.moc"
