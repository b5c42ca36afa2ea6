/*
 * Tests the customers screen (CustomerShow, reached through the home route) and the customer
 * details dialog (CustomerInfo). init creates a ShellFixture and an auth token but does not open
 * it, so each test can script the fake server's answers first. Then showScreen opens the shell on
 * home and finds the screen, or showDetails opens the details of contact 7 as a dialog. Screen
 * tests type into the search field and check the requests sent, the drawn cards, the accessibility
 * tree and what clicking a card opens. Details tests read labelled values, the sales table and the
 * sale dialog opened from a row.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/routes/app_routes.h"
#include "app/views/customers/customer_info.h"
#include "app/views/customers/customer_show.h"
#include "app/views/customers/my_dialog.h"
#include "app/views/home_page.h"
#include "app/views/sales/customer_results.h"
#include "app/views/sales/customer_results_view.h"
#include "app/views/sales/sales_info.h"
#include "app/widgets/record_table.h"
#include "app/widgets/row_action_bar.h"
#include "customers/customer_answers.h"
#include "support/shell_fixture.h"
#include "support/accessibility_walk.h"
#include "support/customer_fixtures.h"
#include "support/json_meta_type.h"
#include "support/test_registry.h"

using namespace CustomerAnswers;

namespace {

// Paths for contact 7's details and sale 90; the tests script answers for them and count requests
// to them.
const QString kContact7 = QStringLiteral("/private/v1/contacts/7");
const QString kSale90 = QStringLiteral("/private/v1/sales/90");

// A customer's details with everything the dialog shows.
Json fullDetails()
{
    // Starts from the fixture's details and replaces the sales: sale 90 is complete, sale 91 has
    // no total, and the third has no id, an unparseable date and a non-numeric total, which give
    // the empty and R$0,00 cells in detailsSalesRows.
    Json details = CustomerFixtures::fullDetails();
    details["sales"] = Json::array({{{"id", 90},
                                     {"created_at", "2026-03-01T23:30:00.000-03:00"},
                                     {"salesman", {{"name", "Carla"}}},
                                     {"total", "1234.5"}},
                                    {{"id", 91},
                                     {"created_at", "2026-02-10T10:00:00.000Z"},
                                     {"salesman", {{"name", "Bruno"}}}},
                                    {{"created_at", "ontem"}, {"total", "abc"}}});
    return details;
}

} // namespace

class TestCustomersScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchShowsWhatTheTextAsks_data();
    void searchShowsWhatTheTextAsks();
    void onlyTheNewestSearchApplies();
    void failedSearchKeepsTheList();
    void cardsOpenDetailsAndTheCustomerDialog();
    void searchAndCardsAreReadByAssistiveTools();

    void detailsShowTheAnswer_data();
    void detailsShowTheAnswer();
    void detailsSalesRows();
    void saleRowOpensTheSale();

private:
    CustomerShow *showScreen();
    void type(const QString &text);
    CustomerInfo *showDetails(const Json &details);

    std::unique_ptr<ShellFixture> m_fixture;
    CustomerShow *m_screen = nullptr;

    // Cards currently drawn by the screen's result list.
    int cardCount() const { return m_screen->results()->cardCount(); }
    CustomerResultsView *list() const { return m_screen->results()->view(); }
    // The texts under a row's name, as its card draws them.
    QStringList detailsOf(int row) const
    {
        QStringList texts;
        for (const CustomerCardDelegate::Detail &detail : list()->cardLayout(row).details)
            texts << detail.text;
        return texts;
    }
    // Clicks in viewport coordinates, the same space as cardLayout's rectangles.
    void clickAt(QPoint at) const { QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at); }
};

void TestCustomersScreen::init()
{
    // The fixture is not opened here; showScreen and showDetails open it after the test has
    // scripted the server.
    m_fixture = std::make_unique<ShellFixture>();
    ShellFixture::write("authToken", "token-1");
}

void TestCustomersScreen::cleanup()
{
    m_fixture.reset();
    m_screen = nullptr;
}

CustomerShow *TestCustomersScreen::showScreen()
{
    m_fixture->open();
    // Replaces the navigator's stack with the home route built with 2, then looks the screen up by
    // object name; find may return null, which callers catch with QVERIFY.
    m_fixture->navigator().replaceAll(Routes::home(2));
    // The home shell builds its section at once.
    m_screen = m_fixture->find<CustomerShow>(QStringLiteral("customerShow"));
    return m_screen;
}

void TestCustomersScreen::type(const QString &text)
{
    QTest::keyClicks(m_screen->searchField(), text);
}

void TestCustomersScreen::searchShowsWhatTheTextAsks_data()
{
    // Columns: the typed text, the number of contact-list requests expected, and either "cards" or
    // the object name of the label shown instead.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing typed") << "" << 0 << "customerShowHint";
    QTest::newRow("one character asks nothing") << "m" << 0 << "customerShowNoResults";
    QTest::newRow("two characters ask") << "ma" << 1 << "cards";
    // Typed one key at a time: "m" sends nothing, then "ma" and "mar" send one request each,
    // giving 2.
    QTest::newRow("every change asks") << "mar" << 2 << "cards";
    QTest::newRow("a trailing blank goes as typed") << "ma " << 2 << "cards";
    // Every prefix of two or more characters asks: " m", " ma", " ma ", " ma  " give 4, and "ma "
    // above gives "ma" and "ma ", so 2.
    QTest::newRow("blanks around go as typed") << " ma  " << 4 << "cards";
}

void TestCustomersScreen::searchShowsWhatTheTextAsks()
{
    QFETCH(QString, typed);
    QFETCH(int, requests);
    QFETCH(QString, shown);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200,
                             CustomerFixtures::contactsFound(Json::array(
                                 {CustomerFixtures::contact(7, "Mariana Costa", "12345678909", "mariana@example.com", ""),
                                  CustomerFixtures::contact(8, "Marcos", "", "", "(11) 5555-0000")})));
    QVERIFY(showScreen());
    QCOMPARE(m_fixture->find<QLabel>(QStringLiteral("customerShowTitle"))->text(), QStringLiteral("CLIENTES"));
    QCOMPARE(m_screen->searchField()->placeholderText(), QStringLiteral("Pesquisar"));
    type(typed);
    // Queries the server again on each call, so QTRY sees new requests.
    const auto sent = [this] { return m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList); };
    QTRY_COMPARE(sent().size(), requests);
    if (shown == u"cards") {
        QTRY_COMPARE(cardCount(), 2);
        // The last request's search parameter equals the typed text exactly, blanks included.
        QCOMPARE(sent().last().queryValue(QStringLiteral("search")), typed);
        QCOMPARE(list()->model()->index(0, 0).data().toString(), QStringLiteral("Mariana Costa"));
        // Each detail only when there is one: the tax id and e-mail of the first, the phone of the second.
        QCOMPARE(detailsOf(0), (QStringList{"12345678909", "mariana@example.com"}));
        QCOMPARE(detailsOf(1), QStringList{"(11) 5555-0000"});
    } else {
        // Leaves time for a late answer before checking that no card is drawn and the expected
        // label exists.
        QTest::qWait(50);
        QCOMPARE(cardCount(), 0);
        QVERIFY(m_fixture->find<QLabel>(shown));
    }
}

void TestCustomersScreen::onlyTheNewestSearchApplies()
{
    // The answer to "ma" comes after the answer to "mar".
    m_fixture->server.on(QStringLiteral("GET"), kContactList,
                         delayed(CustomerFixtures::contactsFound(
                                     Json::array({CustomerFixtures::contact(1, "Velho", "", "", "")})),
                                 400));
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200,
                             CustomerFixtures::contactsFound(
                                 Json::array({CustomerFixtures::contact(2, "Mariana", "", "", "")})));
    QVERIFY(showScreen());
    type(QStringLiteral("ma"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
    type(QStringLiteral("r"));
    QTRY_COMPARE(cardCount(), 1);
    // 600 ms outlasts the 400 ms delay, so the stale "Velho" answer has arrived and must have been
    // ignored.
    QTest::qWait(600);
    QCOMPARE(m_screen->customers().size(), 1);
    QCOMPARE(m_screen->customers().first().shortName, QStringLiteral("Mariana"));
    // A one-character text shows the last result.
    m_screen->searchField()->clear();
    type(QStringLiteral("x"));
    QCOMPARE(cardCount(), 1);
}

void TestCustomersScreen::failedSearchKeepsTheList()
{
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200,
                             CustomerFixtures::contactsFound(
                                 Json::array({CustomerFixtures::contact(2, "Mariana", "", "", "")})));
    // The second request, for "mar", fails with 500.
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 500, Json{{"messages", "erro"}});
    QVERIFY(showScreen());
    type(QStringLiteral("ma"));
    QTRY_COMPARE(cardCount(), 1);
    type(QStringLiteral("r"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 2);
    QTest::qWait(100);
    // After the failure the earlier card stays.
    QCOMPARE(cardCount(), 1);
    QCOMPARE(m_fixture->navigator().count(), 1); // nothing reported
}

// The search button is named, the cards' icons pass unread.
void TestCustomersScreen::searchAndCardsAreReadByAssistiveTools()
{
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200,
                             CustomerFixtures::contactsFound(Json::array({CustomerFixtures::contact(
                                 7, "Mariana Costa", "12345678909", "mariana@example.com", "(11) 5555-0000")})));
    QVERIFY(showScreen());
    type(QStringLiteral("ma"));
    QTRY_COMPARE(cardCount(), 1);
    // Walks the accessibility tree of the whole window; any fault it records fails the test and is
    // printed, one per line.
    const AccessibilityWalk walk(m_fixture->window.get());
    QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults().join(QLatin1Char('\n'))));
    // Exactly one node has the search icon's object name, and its accessible name is "Pesquisar".
    const auto search = walk.named(QStringLiteral("customerShowSearchIcon"));
    QCOMPARE(search.size(), 1);
    QCOMPARE(search.first()->name, QStringLiteral("Pesquisar"));
}

void TestCustomersScreen::cardsOpenDetailsAndTheCustomerDialog()
{
    scriptLists(m_fixture->server);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200,
                             CustomerFixtures::contactsFound(Json::array(
                                 {CustomerFixtures::contact(7, "Mariana", "", "", ""), Json{{"short_name", "Sem id"}}})));
    m_fixture->server.onJson(QStringLiteral("GET"), kContact7, 200, content(fullDetails()));
    QVERIFY(showScreen());
    type(QStringLiteral("ma"));
    QTRY_COMPARE(cardCount(), 2);
    // A card without id opens nothing.
    clickAt(list()->cardLayout(1).card.topLeft() + QPoint(5, 5));
    QCOMPARE(m_fixture->navigator().count(), 1);
    // Clicking 5 px inside card 0 opens contact 7's details, which is why kContact7 is scripted.
    clickAt(list()->cardLayout(0).card.topLeft() + QPoint(5, 5));
    QTRY_VERIFY(m_fixture->top<CustomerInfo>());
    QCOMPARE(m_fixture->top<CustomerInfo>()->customerId(), 7);
    // Going back between steps puts the screen on top again, so each new dialog is the top one.
    m_fixture->navigator().back();
    clickAt(list()->cardLayout(0).editButton.center());
    QTRY_VERIFY(m_fixture->top<MyDialog>());
    QCOMPARE(m_fixture->top<MyDialog>()->values().name, QStringLiteral("Mariana"));
    m_fixture->navigator().back();
    QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("customerShowNewButton")), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<MyDialog>());
    // The new-customer button opens the dialog with an empty name.
    QCOMPARE(m_fixture->top<MyDialog>()->values().name, QString());
    m_fixture->navigator().back();
    // The list is not searched again after the dialog.
    QTest::qWait(50);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
}

CustomerInfo *TestCustomersScreen::showDetails(const Json &details)
{
    // Scripts the details answer before opening, then shows contact 7's details as a dialog; the
    // returned pointer can be null.
    m_fixture->server.onJson(QStringLiteral("GET"), kContact7, 200, content(details));
    m_fixture->open();
    m_fixture->navigator().showDialog(Routes::customerInfo(7), true);
    return m_fixture->top<CustomerInfo>();
}

void TestCustomersScreen::detailsShowTheAnswer_data()
{
    QTest::addColumn<Json>("details");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    // The reading of each text is tested on CustomerDetails; here each shows under its label.
    const Json full = fullDetails();
    // Copies the full details and overrides one key; e.g. with("state", nullptr) makes the address
    // show "-".
    const auto with = [&full](const char *key, Json value) {
        Json details = full;
        details[key] = std::move(value);
        return details;
    };
    QTest::newRow("name") << full << "Nome Completo:" << "Mariana Costa";
    QTest::newRow("tax id as stored") << full << "CPF:" << "12345678909";
    QTest::newRow("first e-mail") << full << "E-mail" << "mariana@example.com";
    QTest::newRow("first phone") << full << "Telefone" << "(11) 98765-4321";
    QTest::newRow("ISO birth date") << full << "Data de Nascimento" << "20/05/1990";
    QTest::newRow("birth date as the dialog sends it") << with("birthdate", "20/05/1990")
                                                       << "Data de Nascimento" << "20/05/1990";
    QTest::newRow("address") << full << "Endereço" << "Avenida Paulista, 1578 - São Paulo - São Paulo";
    QTest::newRow("no state") << with("state", nullptr) << "Endereço" << "-";
}

void TestCustomersScreen::detailsShowTheAnswer()
{
    QFETCH(Json, details);
    QFETCH(QString, label);
    QFETCH(QString, value);
    CustomerInfo *dialog = showDetails(details);
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Detalhes do Cliente"));
    // The value appears only after the details answer arrives, so this waits.
    QTRY_COMPARE(dialog->valueOf(label), value);
}

void TestCustomersScreen::detailsSalesRows()
{
    CustomerInfo *dialog = showDetails(fullDetails());
    // The three sales from fullDetails become three table rows.
    QTRY_COMPARE(dialog->sales().size(), 3);
    QAbstractItemModel *model = dialog->salesTable()->view()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Profissional"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    // The fourth column has no header; its cells carry the row actions read through
    // RecordTableRole::Actions.
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString());
    const auto cell = [model](int row, int column) { return model->index(row, column).data().toString(); };
    // Dates in UTC, as the answer gives them.
    QCOMPARE(cell(0, 0), QStringLiteral(" 02/03/2026"));
    QCOMPARE(cell(0, 1), QStringLiteral("Carla"));
    // The total "1234.5" shows with a dot for thousands and a comma for decimals.
    QCOMPARE(cell(0, 2), QStringLiteral("R$1.234,50"));
    QCOMPARE(cell(1, 0), QStringLiteral(" 10/02/2026"));
    // Sale 91 has no total and shows R$0,00; the total "abc" on row 2 shows the same.
    QCOMPARE(cell(1, 2), QStringLiteral("R$0,00"));
    QCOMPARE(cell(2, 0), QString());
    QCOMPARE(cell(2, 1), QString());
    QCOMPARE(cell(2, 2), QStringLiteral("R$0,00"));
    // The sale without an id has no row actions.
    QCOMPARE(model->index(2, 3).data(RecordTableRole::Actions).toStringList(), QStringList());

    Json noSales = fullDetails();
    noSales.erase("sales");
    // Builds a new fixture in the middle of the test, writing the token as init does, to show
    // details that have no sales key.
    m_fixture.reset();
    m_fixture = std::make_unique<ShellFixture>();
    ShellFixture::write("authToken", "token-1");
    CustomerInfo *empty = showDetails(noSales);
    QTRY_COMPARE(empty->valueOf(QStringLiteral("Nome Completo:")), QStringLiteral("Mariana Costa"));
    QCOMPARE(empty->sales().size(), 0);
    // The sales table keeps its four columns even when there are no sales.
    QCOMPARE(empty->salesTable()->view()->model()->columnCount(), 4);
}

void TestCustomersScreen::saleRowOpensTheSale()
{
    // Answer for sale 90 with a cashier, totals and empty item and payment lists, loaded by the
    // sale dialog.
    Json sale{{"id", 90},
              {"cashier", {{"id", 5}}},
              {"total", "1234.50"},
              {"subtotal", "1234.50"},
              {"discount", "0.00"},
              {"sale_items", Json::array()},
              {"sale_payments", Json::array()}};
    m_fixture->server.onJson(QStringLiteral("GET"), kSale90, 200, content(sale));
    CustomerInfo *dialog = showDetails(fullDetails());
    QTRY_COMPARE(dialog->sales().size(), 3);
    RecordTable *table = dialog->salesTable();
    // Selects sale 90's row, so the action bar's show-sale button acts on it.
    table->setCurrentRow(0);
    auto *button = table->actionBar()->findChild<QPushButton *>(QStringLiteral("customerInfoSaleShowSale"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<SalesInfo>());
    // Opening the sale fetched it exactly once.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kSale90).size(), 1);
    m_fixture->navigator().back();
    // Going back returns to the same details dialog.
    QCOMPARE(m_fixture->top<CustomerInfo>(), dialog);
}

PDV_TEST_MAIN(TestCustomersScreen)
#include "tst_customers_screen.moc"
