/*
 * Drives the sales list screen against the fixture's fake back office. init scripts the users list
 * and stores cashier 7 as the open register before opening the shell. showList scripts the sales
 * answer, navigates to section 1 and waits until the model holds as many rows as were sent. Tests
 * then read cells, actions, the status strip and accessible text from the page model and the
 * screen model, drive the day and salesman filters and inspect each fetch's query, and click row
 * buttons to cancel, view details, email or start a new sale. Request history is cleared before
 * the step under test, so each count starts at zero.
 */
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstdlib>

#include "app/routes/app_routes.h"
#include "app/views/home_page.h"
#include "app/views/sales/cancel_sale_dialog.h"
#include "app/views/sales/email_send_modal.h"
#include "app/views/sales/sales_info.h"
#include "app/views/sales/sales_show.h"
#include "app/widgets/app_style.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/day_field.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// These are the paths the fake server matches. Every refresh of the screen asks the sales list
// path.
const QString kSalesPath = QStringLiteral("/private/v1/sales/list");
const QString kUsersPath = QStringLiteral("/private/v1/users/list");

// Builds one sale shaped as the list endpoint sends it. Only id, status and cashier vary; the
// fixed fields give the cells compared later, such as a 5.0 discount and a 59.9 total shown as
// currency. Its single item has used_points 0 and a nonzero price, so by default the row carries
// no marks.
Json listedSale(qint64 id, const char *status, qint64 cashierId)
{
    return {{"id", id},
            {"status", status},
            {"created_at", "2024-05-01T14:03:00.000Z"},
            {"total", "59.9"},
            {"discount", "5.0"},
            {"customer", {{"short_name", "Maria"}}},
            {"salesman", {{"id", 3}, {"name", "Ana"}}},
            {"cashier", {{"id", cashierId}}},
            {"sale_items", Json::array({{{"qty", "1"}, {"price", "59.9"}, {"used_points", 0}}})}};
}

// Wraps the sales under content.sales, the shape of the list answer.
Json salesAnswer(const Json &sales)
{
    return {{"content", {{"sales", sales}}}};
}

} // namespace

class TestSalesShow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsShowTheServersListNewestFirst();
    void actionsFollowTheStatusAndTheOpenRegister_data();
    void actionsFollowTheStatusAndTheOpenRegister();
    void statusIsReadAsItIsShown_data();
    void statusIsReadAsItIsShown();
    void cellsOfACounterSaleAndOfMarks_data();
    void cellsOfACounterSaleAndOfMarks();
    void filtersAskTheDayAndSalesman();
    void aSaleMissingAFieldShowsAnEmptyCell_data();
    void aSaleMissingAFieldShowsAnEmptyCell();
    void onlyTheNewestAnswerApplies();
    void aFailedFetchAfterAFilterChangeClearsTheRows();
    void cancelSendsOnceAndFetchesAgainLater();
    void cancelReportsItsOutcome_data();
    void cancelReportsItsOutcome();
    void detailsFetchTheSaleAgain();
    void aCancellationAsksTheSameListFourSecondsLater();
    void newPushesTheCounterOverTheList();
    void emailOpensTheSendingOfTheRowsSale();

private:
    SalesShow *showList(const Json &sales);
    QStringList actionsOfRow(int row) const;
    void confirmCancelOfFirstRow(const QString &reason);

    std::unique_ptr<ShellFixture> m_fixture;
    QPointer<SalesShow> m_screen;
};

// Users 3 and 4 fill the salesman filter; with the all-salesmen entry that makes three items.
// Cashier 7 matches listedSale's default cashier, so those sales count as belonging to the open
// register.
void TestSalesShow::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->server.onJson(QStringLiteral("GET"), kUsersPath, 200,
                             {{"content", Json::array({{{"id", 3}, {"name", "Ana"}}, {{"id", 4}, {"name", "Bia"}}})}});
    ShellFixture::write("cashierID", 7);
    m_fixture->open();
}

void TestSalesShow::cleanup()
{
    m_fixture.reset();
}

// The answer is scripted before navigating because showing section 1 starts the fetch. The helper
// returns null if no SalesShow is found or the row count never matches within qWaitFor's default
// timeout; callers wrap it in QVERIFY.
SalesShow *TestSalesShow::showList(const Json &sales)
{
    m_fixture->server.onJson(QStringLiteral("GET"), kSalesPath, 200, salesAnswer(sales));
    m_fixture->navigator().replaceAll(Routes::section(1));
    m_screen = m_fixture->window->findChild<SalesShow *>();
    if (!m_screen)
        return nullptr;
    const int expected = int(sales.size());
    // The wait checks the screen's model, which holds every row, not the paged view, which shows
    // only one page.
    if (!QTest::qWaitFor([this, expected] { return m_screen->model()->rowCount() == expected; }))
        return nullptr;
    return m_screen;
}

QStringList TestSalesShow::actionsOfRow(int row) const
{
    // Row actions are exposed on column 0 under a custom role, as the names of the buttons the row
    // offers.
    return m_screen->model()->index(row, 0).data(RecordTableRole::Actions).toStringList();
}

void TestSalesShow::rowsShowTheServersListNewestFirst()
{
    // This creates 23 sales with ids 1 to 23 in server order. Newest first means id 23 heads the
    // first page.
    Json sales = Json::array();
    for (qint64 id = 1; id <= 23; ++id)
        sales.push_back(listedSale(id, "DONE", 7));
    SalesShow *screen = showList(sales);
    QVERIFY(screen);
    // The view's model holds the current page, so row numbers here count from the top of the page
    // shown.
    QAbstractItemModel *page = screen->table()->view()->model();
    QCOMPARE(page->index(0, 1).data().toString(), QStringLiteral("23"));
    QCOMPARE(page->index(0, 2).data().toString(), QStringLiteral("01/05/2024 14:03"));
    QCOMPARE(page->index(0, 3).data().toString(), QStringLiteral("Maria"));
    QCOMPARE(page->index(0, 4).data().toString(), QStringLiteral("Ana"));
    QCOMPARE(page->index(0, 5).data().toString(), QStringLiteral("R$5,00"));
    QCOMPARE(page->index(0, 6).data().toString(), QStringLiteral("R$59,90"));
    // The page set here is the last one: its third row is the oldest sale, id 1, and a fourth row
    // reads as an empty string.
    screen->table()->setPage(2);
    QCOMPARE(page->index(2, 1).data().toString(), QStringLiteral("1"));
    QCOMPARE(page->index(3, 1).data().toString(), QString());
    // Column 0 is the unlabelled status strip; the other headers follow the cell order checked
    // above.
    const auto headers = QStringList{QString(), "#", "Data/Hora", "Cliente", "Operador(a)", "Desconto", "Total", "Ações"};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(page->headerData(column, Qt::Horizontal).toString(), headers.at(column));
    // The header font's family and its 16-pixel size are part of the screen's look.
    const QFont heading = screen->table()->view()->horizontalHeader()->font();
    QCOMPARE(heading.families().value(0), QStringLiteral("Roboto"));
    QCOMPARE(heading.pixelSize(), 16);
}

// openRegister is the stored cashierID, and -1 means no register is open. In these rows Cancel
// appears only for a DONE sale of the open register. Email appears only when authorization_xml is
// present, even when it is empty.
void TestSalesShow::actionsFollowTheStatusAndTheOpenRegister_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("cashierId");
    QTest::addColumn<int>("openRegister");
    QTest::addColumn<bool>("withXml");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("told");
    QTest::newRow("done, of the open register, with xml")
        << "DONE" << qint64(7) << 7 << true << QStringList{"Details", "Cancel", "Email"} << "Realizada";
    QTest::newRow("issued, of another register")
        << "ISSUED" << qint64(6) << 7 << false << QStringList{"Details"} << "Emitida";
    QTest::newRow("no register open") << "DONE" << qint64(7) << -1 << false << QStringList{"Details"} << "Realizada";
    QTest::newRow("cancelled, with xml") << "CANCELED" << qint64(7) << 7 << true
                                         << QStringList{"Details", "Email"} << "Cancelada";
}

void TestSalesShow::actionsFollowTheStatusAndTheOpenRegister()
{
    QFETCH(QString, status);
    QFETCH(qint64, cashierId);
    QFETCH(int, openRegister);
    QFETCH(bool, withXml);
    QFETCH(QStringList, actions);
    QFETCH(QString, told);
    // This overrides init's register before the list is fetched, so the screen judges the row
    // against this value.
    ShellFixture::write("cashierID", openRegister);
    Json sale = listedSale(5, status.toUtf8().constData(), cashierId);
    if (withXml)
        sale["authorization_xml"] = "";
    QVERIFY(showList(Json::array({sale})));
    QCOMPARE(actionsOfRow(0), actions);
    // The strip is a gradient brush, and its first stop carries the status colour: red for
    // CANCELED, green for the other statuses in these rows.
    const QBrush strip = m_screen->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>();
    const QColor colour = status == QStringLiteral("CANCELED") ? AppStyle::statusRed() : AppStyle::statusGreen();
    QCOMPARE(strip.gradient()->stops().first().second, colour);
    // The colour's meaning in words, for a screen reader.
    QTableView *view = m_screen->table()->view();
    const QModelIndex shownStrip = view->model()->index(0, 0);
    QCOMPARE(shownStrip.data(Qt::AccessibleTextRole).toString(), told);
    // The strip stays on the selected row.
    view->selectRow(0);
    QVERIFY(view->selectionModel()->isSelected(shownStrip));
    // The grab is reset to a device pixel ratio of 1 and scaled to the viewport, so view
    // coordinates address its pixels directly.
    QImage shot = view->viewport()->grab().toImage();
    shot.setDevicePixelRatio(1);
    shot = shot.scaled(view->viewport()->size());
    const QRect cell = view->visualRect(shownStrip);
    // This samples one pixel in from the strip cell's left edge, at its vertical centre. The
    // summed channel difference must stay under 40, so a selection highlight painted over the
    // strip would fail.
    const QColor painted = shot.pixelColor(cell.left() + 1, cell.center().y());
    QVERIFY2(std::abs(painted.red() - colour.red()) + std::abs(painted.green() - colour.green())
                     + std::abs(painted.blue() - colour.blue())
                 < 40,
             qPrintable(painted.name()));
}

void TestSalesShow::statusIsReadAsItIsShown_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("said"); // empty: a strip-less sale says nothing there
    QTest::newRow("done") << "DONE" << "Realizada";
    QTest::newRow("issued") << "ISSUED" << "Emitida";
    QTest::newRow("cancelled") << "CANCELED" << "Cancelada";
    // PENDING is the status without a strip, so its cell must read as empty.
    QTest::newRow("pending") << "PENDING" << QString();
}

// The colour strip of the first column is read as the state it shows.
void TestSalesShow::statusIsReadAsItIsShown()
{
    QFETCH(QString, status);
    QFETCH(QString, said);
    ShellFixture::write("cashierID", 7);
    QVERIFY(showList(Json::array({listedSale(5, status.toUtf8().constData(), 7)})));
    QTableView *view = m_screen->findChild<QTableView *>();
    QVERIFY(view);
    // The name is read through Qt's accessible table interface, the path a screen reader uses,
    // rather than straight from a model role.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *cell = table->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), said);
}

// Each row removes one key. Without id the row offers no actions at all; a missing time or
// salesman only blanks its own column.
void TestSalesShow::aSaleMissingAFieldShowsAnEmptyCell_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("actions");
    const QStringList all{"Details", "Cancel", "Email"};
    QTest::newRow("no id: no actions") << "id" << 1 << QStringList();
    QTest::newRow("no creation time") << "created_at" << 2 << all;
    QTest::newRow("no salesman") << "salesman" << 4 << all;
}

void TestSalesShow::aSaleMissingAFieldShowsAnEmptyCell()
{
    QFETCH(QString, missing);
    QFETCH(int, column);
    QFETCH(QStringList, actions);
    Json sale = listedSale(5, "DONE", 7);
    // The XML key is added so the full action list applies whenever the id is present.
    sale["authorization_xml"] = "";
    sale.erase(missing.toStdString());
    QVERIFY(showList(Json::array({sale})));
    QCOMPARE(m_screen->table()->view()->model()->index(0, column).data().toString(), QString());
    QCOMPARE(actionsOfRow(0), actions);
}

// With no customer, the customer cell shows the counter-sale label. The tooltip lists marks
// separated by ", ": courtesy needs a customer and a 0.0 price, and points appear when the item
// lacks used_points. The first row shows that a 0.0 price alone, without a customer, gives no
// mark.
void TestSalesShow::cellsOfACounterSaleAndOfMarks_data()
{
    QTest::addColumn<bool>("withCustomer");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("pointsKnown");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("marks");
    QTest::newRow("counter sale priced 0.0: no courtesy") << false << "0.0" << true << "Venda Balcão" << "";
    QTest::newRow("customer, priced 0.0: courtesy") << true << "0.0" << true << "Maria" << "Cortesia";
    QTest::newRow("no used_points value: points") << false << "10" << false << "Venda Balcão" << "Pontos";
    QTest::newRow("both") << true << "0.0" << false << "Maria" << "Cortesia, Pontos";
}

void TestSalesShow::cellsOfACounterSaleAndOfMarks()
{
    QFETCH(bool, withCustomer);
    QFETCH(QString, price);
    QFETCH(bool, pointsKnown);
    QFETCH(QString, customer);
    QFETCH(QString, marks);
    Json sale = listedSale(5, "DONE", 7);
    if (!withCustomer)
        sale.erase("customer");
    // The price is sent as text, as the server does, and used_points is added only when the row
    // says it is known.
    Json item = {{"qty", "1"}, {"price", price.toStdString()}};
    if (pointsKnown)
        item["used_points"] = 0;
    sale["sale_items"] = Json::array({item});
    QVERIFY(showList(Json::array({sale})));
    const QModelIndex cell = m_screen->model()->index(0, 3);
    QCOMPARE(cell.data().toString(), customer);
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), marks);
    // The marks come after the name, 22 each; nothing is drawn before it.
    QVERIFY(!cell.data(Qt::DecorationRole).isValid());
    const QVariantList icons = cell.data(RecordTableRole::TrailingIcons).toList();
    // There is one trailing icon per mark: the number of commas plus one, or zero when the tooltip
    // is empty.
    QCOMPARE(icons.size(), marks.isEmpty() ? 0 : int(marks.count(QLatin1Char(','))) + 1);
    for (const QVariant &icon : icons)
        QCOMPARE(icon.value<QIcon>().availableSizes().value(0), QSize(22, 22));
}

void TestSalesShow::filtersAskTheDayAndSalesman()
{
    QVERIFY(showList(Json::array({listedSale(1, "DONE", 7)})));
    FakeBackOffice &server = m_fixture->server;
    // The first fetch has no salesman_id, and its start_date begins with today's ISO date,
    // matching the day button's text.
    const FakeBackOffice::Request first = server.requestsTo(QStringLiteral("GET"), kSalesPath).first();
    QCOMPARE(first.queryValue(QStringLiteral("salesman_id")), QString());
    QCOMPARE(m_screen->dayFilter()->button()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(first.queryValue(QStringLiteral("start_date")).startsWith(QDate::currentDate().toString(Qt::ISODate)));

    QComboBox *salesman = m_screen->salesmanFilter();
    // The combo is filled after the users answer arrives, so its count is awaited.
    QTRY_COMPARE(salesman->count(), 3);
    QCOMPARE(salesman->itemText(0), QStringLiteral("Todos os Vendedores"));
    // It opens on all salesmen, not on its hint.
    QCOMPARE(salesman->currentIndex(), 0);
    QCOMPARE(salesman->currentText(), QStringLiteral("Todos os Vendedores"));
    server.clearRequests();
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
    // screen's handler; index 2 is user 4.
    salesman->setCurrentIndex(2);
    emit salesman->activated(2);
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 1);
    QCOMPARE(server.lastRequest().queryValue(QStringLiteral("salesman_id")), QStringLiteral("4"));

    // The picker offers no day after today; a picked day is asked at 00:00.
    auto *picker = qobject_cast<BoundedDatePicker *>(m_screen->dayFilter()->selectDate());
    QVERIFY(picker);
    QCOMPARE(picker->calendar()->maximumDate(), QDate::currentDate());
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    server.clearRequests();
    // A picked day keeps the salesman already chosen. start_date is compared on its first 19
    // characters, the day at 00:00:00.
    picker->pick(QDate(2024, 3, 5));
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 1);
    QCOMPARE(server.lastRequest().queryValue(QStringLiteral("start_date")).left(19),
             QStringLiteral("2024-03-05 00:00:00"));
    QCOMPARE(server.lastRequest().queryValue(QStringLiteral("salesman_id")), QStringLiteral("4"));
    QCOMPARE(m_screen->dayFilter()->button()->text(), QStringLiteral("05/03/2024"));

    // Dismissing the picker changes nothing.
    server.clearRequests();
    QVERIFY(m_screen->dayFilter()->selectDate());
    // Going back closes the open picker without a pick. The 100 ms wait leaves time for any fetch
    // that should not happen to show up.
    m_fixture->navigator().back();
    QTest::qWait(100);
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 0);
    QCOMPARE(m_screen->dayFilter()->button()->text(), QStringLiteral("05/03/2024"));
}

void TestSalesShow::onlyTheNewestAnswerApplies()
{
    QVERIFY(showList(Json::array({listedSale(1, "DONE", 7)})));
    // This answer, with id 8, is held by the fake server until released, so it can arrive after a
    // later request's answer.
    FakeBackOffice::Reply slow = FakeBackOffice::Reply::with(
        200, QByteArray::fromStdString(salesAnswer(Json::array({listedSale(8, "DONE", 7)})).dump()));
    slow.held = true;
    FakeBackOffice &server = m_fixture->server;
    server.clearScript();
    server.on(QStringLiteral("GET"), kSalesPath, slow);
    emit m_screen->salesmanFilter()->activated(0);
    // The test waits until the first request is really pending before scripting the second answer,
    // so the two fetches get different replies.
    QTRY_COMPARE(server.heldCount(), 1);
    server.clearScript();
    server.onJson(QStringLiteral("GET"), kSalesPath, 200,
                  salesAnswer(Json::array({listedSale(9, "DONE", 7), listedSale(10, "DONE", 7)})));
    emit m_screen->salesmanFilter()->activated(0);
    QTRY_COMPARE(m_screen->model()->rowCount(), 2);
    // The stale answer is released after the fresh one has been applied. The rows must stay at
    // two, headed by id 10, the newer of 9 and 10.
    QCOMPARE(server.releaseHeld(), 1);
    QTest::qWait(200);
    QCOMPARE(m_screen->model()->rowCount(), 2);
    QCOMPARE(m_screen->model()->record(0).id, qint64(10));
}

void TestSalesShow::aFailedFetchAfterAFilterChangeClearsTheRows()
{
    QVERIFY(showList(Json::array({listedSale(1, "DONE", 7)})));
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kSalesPath, 500, {{"messages", "falhou"}});
    emit m_screen->salesmanFilter()->activated(0);
    // A 500 answer to a refetch empties the list rather than leaving the earlier rows shown.
    QTRY_COMPARE(m_screen->model()->rowCount(), 0);
}

void TestSalesShow::cancelSendsOnceAndFetchesAgainLater()
{
    QVERIFY(showList(Json::array({listedSale(5, "DONE", 7)})));
    FakeBackOffice &server = m_fixture->server;
    server.clearRequests();
    // The row buttons act on the current row, so row 0 is made current first.
    m_screen->table()->table()->setCurrentRow(0);
    QPushButton *cancel = m_screen->findChild<QPushButton *>(QStringLiteral("salesRowCancel"));
    QVERIFY(cancel && cancel->isEnabled());
    cancel->click();
    QPointer<CancelSaleDialog> first = m_fixture->top<CancelSaleDialog>();
    QVERIFY(first);
    QTest::keyClicks(first->findChild<QPlainTextEdit *>(), QStringLiteral("cliente desistiu"));
    QPushButton *confirm = first->findChild<QPushButton *>(QStringLiteral("cancelSaleDialogConfirmButton"));
    QVERIFY(confirm);
    confirm->click();
    QTRY_VERIFY(!first);
    // While its cancellation is in flight the sale offers no second one.
    QCOMPARE(actionsOfRow(0), QStringList{"Details"});
    // No refetch follows the confirmation at once; exactly one arrives within 6 seconds.
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(server.requestsTo(QStringLiteral("GET"), kSalesPath).size() == 1, 6000);
}

// Selects row 0, opens the cancel dialog from the row's button, types the reason and confirms. A
// failed QVERIFY here returns only from this helper, so the calling test goes on and fails on its
// own checks.
void TestSalesShow::confirmCancelOfFirstRow(const QString &reason)
{
    m_screen->table()->table()->setCurrentRow(0);
    QPushButton *cancel = m_screen->findChild<QPushButton *>(QStringLiteral("salesRowCancel"));
    QVERIFY(cancel && cancel->isEnabled());
    cancel->click();
    auto *dialog = m_fixture->top<CancelSaleDialog>();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(), reason);
    dialog->findChild<QPushButton *>(QStringLiteral("cancelSaleDialogConfirmButton"))->click();
}

void TestSalesShow::cancelReportsItsOutcome_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QString>("error");
    // Exactly one of success and error is non-empty; the widget for the other outcome must show
    // nothing.
    QTest::newRow("accepted") << 200 << "Venda cancelada com sucesso!" << "";
    QTest::newRow("refused") << 422 << "" << "Não foi possivel cancelar a venda!";
}

void TestSalesShow::cancelReportsItsOutcome()
{
    QFETCH(int, status);
    QFETCH(QString, success);
    QFETCH(QString, error);
    QVERIFY(showList(Json::array({listedSale(5, "DONE", 7)})));
    // The cancellation is a DELETE on the pos path for sale 5, and its status comes from the row.
    m_fixture->server.onJson(QStringLiteral("DELETE"), QStringLiteral("/private/v1/pos/5"), status,
                             {{"messages", "ok"}});
    confirmCancelOfFirstRow(QStringLiteral("cliente desistiu"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/private/v1/pos/5")).size(), 1);
    // Returns the text of the widget with this object name, looking for a success card first, then
    // a result dialog, and empty when neither exists.
    const auto shownText = [this](const QString &name) {
        if (auto *card = m_fixture->find<SuccessCard>(name))
            return card->text();
        auto *dialog = m_fixture->find<ResultDialog>(name);
        return dialog ? dialog->text() : QString();
    };
    const QString shown = success.isEmpty() ? QStringLiteral("errorDialog") : QStringLiteral("successCard");
    // The test waits for the expected widget's text, then checks that both outcomes match, so the
    // other widget must be absent or empty.
    QTRY_COMPARE(shownText(shown), success.isEmpty() ? error : success);
    QCOMPARE(shownText(QStringLiteral("successCard")), success);
    QCOMPARE(shownText(QStringLiteral("errorDialog")), error);
}

void TestSalesShow::detailsFetchTheSaleAgain()
{
    QVERIFY(showList(Json::array({listedSale(5, "DONE", 7)})));
    // This scripts the single-sale endpoint so the details dialog has a sale to load; the test
    // checks only that a SalesInfo reaches the top.
    Json shown = listedSale(5, "ISSUED", 7);
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/sales/5"), 200, {{"content", shown}});
    m_screen->table()->table()->setCurrentRow(0);
    m_screen->findChild<QPushButton *>(QStringLiteral("salesRowDetails"))->click();
    QTRY_VERIFY(m_fixture->top<SalesInfo>());
}

void TestSalesShow::aCancellationAsksTheSameListFourSecondsLater()
{
    QVERIFY(showList(Json::array({listedSale(5, "DONE", 7)})));
    FakeBackOffice &server = m_fixture->server;
    server.onJson(QStringLiteral("DELETE"), QStringLiteral("/private/v1/pos/5"), 200, {{"messages", "ok"}});
    QComboBox *salesman = m_screen->salesmanFilter();
    QTRY_COMPARE(salesman->count(), 3);
    salesman->setCurrentIndex(2);
    emit salesman->activated(2);
    // Two list fetches so far: the first showing and the salesman change to user 4.
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 2);
    qobject_cast<BoundedDatePicker *>(m_screen->dayFilter()->selectDate())->pick(QDate(2024, 3, 5));
    // The third fetch comes from the picked day, and its query is kept as the one the later
    // refresh must repeat.
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 3);
    QTRY_COMPARE(m_screen->model()->rowCount(), 1);
    const FakeBackOffice::Request filtered = server.requestsTo(QStringLiteral("GET"), kSalesPath).last();
    server.clearRequests();

    m_screen->table()->table()->setCurrentRow(0);
    m_screen->findChild<QPushButton *>(QStringLiteral("salesRowCancel"))->click();
    QPointer<CancelSaleDialog> dialog = m_fixture->top<CancelSaleDialog>();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(), QStringLiteral("cliente desistiu"));
    // The timer starts just before confirming, so the waits below are measured from the
    // confirmation and not from opening the dialog.
    QElapsedTimer sinceConfirm;
    sinceConfirm.start();
    dialog->findChild<QPushButton *>(QStringLiteral("cancelSaleDialogConfirmButton"))->click();
    const auto asked = [&server] { return server.requestsTo(QStringLiteral("GET"), kSalesPath); };
    // The test sleeps until 3.5 s after confirming (never a negative wait) and expects no fetch
    // yet. It then allows up to 6 s in total for exactly one.
    QTest::qWait(int(qMax<qint64>(0, 3500 - sinceConfirm.elapsed())));
    QCOMPARE(asked().size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(asked().size() == 1, int(qMax<qint64>(1, 6000 - sinceConfirm.elapsed())));
    // The refresh repeats the filtered query: start_date, end_date and salesman_id all equal the
    // last filtered fetch, which means salesman 4 on 5 March 2024.
    for (const char *key : {"start_date", "end_date", "salesman_id"})
        QCOMPARE(asked().first().queryValue(QString::fromLatin1(key)), filtered.queryValue(QString::fromLatin1(key)));
    QCOMPARE(asked().first().queryValue(QStringLiteral("salesman_id")), QStringLiteral("4"));
    QCOMPARE(asked().first().queryValue(QStringLiteral("start_date")).left(10), QStringLiteral("2024-03-05"));
}

void TestSalesShow::newPushesTheCounterOverTheList()
{
    QVERIFY(showList(Json::array({listedSale(5, "DONE", 7)})));
    // The top widget and the stack depth are recorded so the push can be measured against them.
    Navigator &navigator = m_fixture->navigator();
    QWidget *list = navigator.top();
    const int routes = navigator.count();
    auto *button = m_screen->findChild<QPushButton *>(QStringLiteral("salesNewSaleButton"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Nova"));
    QTest::mouseClick(button, Qt::LeftButton);
    auto *home = m_fixture->top<HomePage>();
    QVERIFY(home);
    QVERIFY(home != list);
    // The home page opens on section 0 and adds exactly one route over the list.
    QCOMPARE(home->sectionIndex(), 0);
    QCOMPARE(navigator.count(), routes + 1);
    // The list stays beneath, and back returns to it.
    QCOMPARE(navigator.indexOf(list), routes - 1);
    // m_screen is a QPointer, so it still being set shows the push did not delete the list screen.
    QVERIFY(m_screen);
    navigator.back();
    QCOMPARE(navigator.top(), list);
}

void TestSalesShow::emailOpensTheSendingOfTheRowsSale()
{
    // Both sales carry authorization XML. The older one, id 21, is chosen to show that the email
    // follows the selected row, not the first row.
    Json older = listedSale(21, "ISSUED", 7);
    older["authorization_xml"] = "<nfeProc/>";
    Json newer = listedSale(22, "DONE", 7);
    newer["authorization_xml"] = "<nfeProc/>";
    QVERIFY(showList(Json::array({older, newer})));
    // Newest first: the older sale is the second row.
    QCOMPARE(m_screen->model()->record(1).id, std::optional<qint64>(21));
    m_screen->table()->table()->setCurrentRow(1);
    auto *email = m_screen->findChild<QPushButton *>(QStringLiteral("salesRowEmail"));
    QVERIFY(email && email->isEnabled());
    email->click();
    auto *dialog = m_fixture->top<EmailSendModal>();
    QVERIFY(dialog);
    const QString printPath = QStringLiteral("/private/v1/nfces/print");
    m_fixture->server.onJson(QStringLiteral("GET"), printPath, 200, {{"message", "ok"}});
    QTest::keyClicks(dialog->emailField(), QStringLiteral("ana@x.com"));
    // Return in the email field submits the form. The print endpoint must then be asked once, with
    // the row's sale id and the typed address.
    QTest::keyClick(dialog->emailField(), Qt::Key_Return);
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), printPath).size(), 1);
    const FakeBackOffice::Request sent = m_fixture->server.requestsTo(QStringLiteral("GET"), printPath).first();
    QCOMPARE(sent.queryValue(QStringLiteral("sale_id")), QStringLiteral("21"));
    QCOMPARE(sent.queryValue(QStringLiteral("email")), QStringLiteral("ana@x.com"));
}

PDV_TEST_MAIN(TestSalesShow)
#include "tst_sales_show.moc"
