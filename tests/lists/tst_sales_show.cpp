#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/sales/cancel_sale_dialog.h"
#include "app/views/sales/email_send_modal.h"
#include "app/views/sales/filter_date.h"
#include "app/views/sales/sales_info.h"
#include "app/views/sales/sales_show.h"
#include "app/widgets/app_style.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "shell/shell_fixture.h"
#include "support/test_registry.h"

namespace {

const QString kSalesPath = QStringLiteral("/private/v1/sales/list");
const QString kUsersPath = QStringLiteral("/private/v1/users/list");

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
    void detailsFetchTheSaleAgain();

private:
    SalesShow *showList(const Json &sales);
    QStringList actionsOfRow(int row) const;

    std::unique_ptr<ShellFixture> m_fixture;
    QPointer<SalesShow> m_screen;
};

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

SalesShow *TestSalesShow::showList(const Json &sales)
{
    m_fixture->server.onJson(QStringLiteral("GET"), kSalesPath, 200, salesAnswer(sales));
    m_fixture->navigator().replaceAll(Routes::section(1));
    m_screen = m_fixture->window->findChild<SalesShow *>();
    if (!m_screen)
        return nullptr;
    const int expected = int(sales.size());
    if (!QTest::qWaitFor([this, expected] { return m_screen->model()->rowCount() == expected; }))
        return nullptr;
    return m_screen;
}

QStringList TestSalesShow::actionsOfRow(int row) const
{
    return m_screen->model()->index(row, 0).data(RecordTableRole::Actions).toStringList();
}

void TestSalesShow::rowsShowTheServersListNewestFirst()
{
    Json sales = Json::array();
    for (qint64 id = 1; id <= 23; ++id)
        sales.push_back(listedSale(id, "DONE", 7));
    SalesShow *screen = showList(sales);
    QVERIFY(screen);
    QAbstractItemModel *page = screen->table()->view()->model();
    QCOMPARE(page->index(0, 1).data().toString(), QStringLiteral("23"));
    QCOMPARE(page->index(0, 2).data().toString(), QStringLiteral("01/05/2024 14:03"));
    QCOMPARE(page->index(0, 3).data().toString(), QStringLiteral("Maria"));
    QCOMPARE(page->index(0, 4).data().toString(), QStringLiteral("Ana"));
    QCOMPARE(page->index(0, 5).data().toString(), QStringLiteral("R$5,00"));
    QCOMPARE(page->index(0, 6).data().toString(), QStringLiteral("R$59,90"));
    screen->table()->setPage(2);
    QCOMPARE(page->index(2, 1).data().toString(), QStringLiteral("1"));
    QCOMPARE(page->index(3, 1).data().toString(), QString());
    const auto headers = QStringList{QString(), "#", "Data/Hora", "Cliente", "Operador(a)", "Desconto", "Total", "Ações"};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(page->headerData(column, Qt::Horizontal).toString(), headers.at(column));
}

void TestSalesShow::actionsFollowTheStatusAndTheOpenRegister_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("cashierId");
    QTest::addColumn<int>("openRegister");
    QTest::addColumn<bool>("withXml");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("done, of the open register, with xml")
        << "DONE" << qint64(7) << 7 << true << QStringList{"Details", "Cancel", "Email"};
    QTest::newRow("issued, of another register") << "ISSUED" << qint64(6) << 7 << false << QStringList{"Details"};
    QTest::newRow("no register open") << "DONE" << qint64(7) << -1 << false << QStringList{"Details"};
    QTest::newRow("cancelled, with xml") << "CANCELED" << qint64(7) << 7 << true
                                         << QStringList{"Details", "Email"};
}

void TestSalesShow::actionsFollowTheStatusAndTheOpenRegister()
{
    QFETCH(QString, status);
    QFETCH(qint64, cashierId);
    QFETCH(int, openRegister);
    QFETCH(bool, withXml);
    QFETCH(QStringList, actions);
    ShellFixture::write("cashierID", openRegister);
    Json sale = listedSale(5, status.toUtf8().constData(), cashierId);
    if (withXml)
        sale["authorization_xml"] = "";
    QVERIFY(showList(Json::array({sale})));
    QCOMPARE(actionsOfRow(0), actions);
    const QBrush strip = m_screen->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>();
    QCOMPARE(strip.gradient()->stops().first().second,
             status == QStringLiteral("CANCELED") ? AppStyle::statusRed() : AppStyle::statusGreen());
}

void TestSalesShow::statusIsReadAsItIsShown_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("said"); // empty: a strip-less sale says nothing there
    QTest::newRow("done") << "DONE" << "REALIZADA";
    QTest::newRow("issued") << "ISSUED" << "REALIZADA";
    QTest::newRow("cancelled") << "CANCELED" << "CANCELADA";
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
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *cell = table->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), said);
}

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
    sale["authorization_xml"] = "";
    sale.erase(missing.toStdString());
    QVERIFY(showList(Json::array({sale})));
    QCOMPARE(m_screen->table()->view()->model()->index(0, column).data().toString(), QString());
    QCOMPARE(actionsOfRow(0), actions);
}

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
    Json item = {{"qty", "1"}, {"price", price.toStdString()}};
    if (pointsKnown)
        item["used_points"] = 0;
    sale["sale_items"] = Json::array({item});
    QVERIFY(showList(Json::array({sale})));
    const QModelIndex cell = m_screen->model()->index(0, 3);
    QCOMPARE(cell.data().toString(), customer);
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), marks);
    QCOMPARE(cell.data(Qt::DecorationRole).isValid(), !marks.isEmpty());
}

void TestSalesShow::filtersAskTheDayAndSalesman()
{
    QVERIFY(showList(Json::array({listedSale(1, "DONE", 7)})));
    FakeBackOffice &server = m_fixture->server;
    const FakeBackOffice::Request first = server.requestsTo(QStringLiteral("GET"), kSalesPath).first();
    QCOMPARE(first.queryValue(QStringLiteral("salesman_id")), QString());
    QCOMPARE(m_screen->dayFilter()->button()->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(first.queryValue(QStringLiteral("start_date")).startsWith(QDate::currentDate().toString(Qt::ISODate)));

    QComboBox *salesman = m_screen->salesmanFilter();
    QTRY_COMPARE(salesman->count(), 3);
    QCOMPARE(salesman->itemText(0), QStringLiteral("Todos os Vendedores"));
    server.clearRequests();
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
    picker->pick(QDate(2024, 3, 5));
    QTRY_COMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 1);
    QCOMPARE(server.lastRequest().queryValue(QStringLiteral("start_date")).left(19),
             QStringLiteral("2024-03-05 00:00:00"));
    QCOMPARE(server.lastRequest().queryValue(QStringLiteral("salesman_id")), QStringLiteral("4"));
    QCOMPARE(m_screen->dayFilter()->button()->text(), QStringLiteral("05/03/2024"));

    // Dismissing the picker changes nothing.
    server.clearRequests();
    QVERIFY(m_screen->dayFilter()->selectDate());
    m_fixture->navigator().back();
    QTest::qWait(100);
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 0);
    QCOMPARE(m_screen->dayFilter()->button()->text(), QStringLiteral("05/03/2024"));
}

void TestSalesShow::onlyTheNewestAnswerApplies()
{
    QVERIFY(showList(Json::array({listedSale(1, "DONE", 7)})));
    FakeBackOffice::Reply slow = FakeBackOffice::Reply::with(
        200, QByteArray::fromStdString(salesAnswer(Json::array({listedSale(8, "DONE", 7)})).dump()));
    slow.held = true;
    FakeBackOffice &server = m_fixture->server;
    server.clearScript();
    server.on(QStringLiteral("GET"), kSalesPath, slow);
    emit m_screen->salesmanFilter()->activated(0);
    QTRY_COMPARE(server.heldCount(), 1);
    server.clearScript();
    server.onJson(QStringLiteral("GET"), kSalesPath, 200,
                  salesAnswer(Json::array({listedSale(9, "DONE", 7), listedSale(10, "DONE", 7)})));
    emit m_screen->salesmanFilter()->activated(0);
    QTRY_COMPARE(m_screen->model()->rowCount(), 2);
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
    QTRY_COMPARE(m_screen->model()->rowCount(), 0);
}

void TestSalesShow::cancelSendsOnceAndFetchesAgainLater()
{
    QVERIFY(showList(Json::array({listedSale(5, "DONE", 7)})));
    FakeBackOffice &server = m_fixture->server;
    server.clearRequests();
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
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), kSalesPath).size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(server.requestsTo(QStringLiteral("GET"), kSalesPath).size() == 1, 6000);
}

void TestSalesShow::detailsFetchTheSaleAgain()
{
    QVERIFY(showList(Json::array({listedSale(5, "DONE", 7)})));
    Json shown = listedSale(5, "ISSUED", 7);
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/sales/5"), 200, {{"content", shown}});
    m_screen->table()->table()->setCurrentRow(0);
    m_screen->findChild<QPushButton *>(QStringLiteral("salesRowDetails"))->click();
    QTRY_VERIFY(m_fixture->top<SalesInfo>());
}

PDV_TEST_MAIN(TestSalesShow)
#include "tst_sales_show.moc"
