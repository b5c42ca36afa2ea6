/*
 * Checks the sales-per-professional report page against the fixture's scripted fake back office.
 * Each test scripts the JSON that the report path answers (and, for details, the payment-methods
 * path), opens the shell, replaces the routes with home section 8, and finds the Sales page by
 * object name. reportAnswer and reportLine build that JSON. The checks read the table model, which
 * ends in a TOTAL row, the query of each recorded report request, the date pickers the filter
 * opens, and the details dialog. Both normal loads and failed or overlapping loads are covered.
 */
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/routes/app_routes.h"
#include "app/views/reports/details_modal.h"
#include "app/views/reports/sale_professional_list_view.h"
#include "app/views/reports/sales.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/filter_date.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Report requests are scripted, counted and read under this path with the GET method.
const QString kReport = QStringLiteral("/reports/sales_per_professional");
const QString kPaymentMethods = QStringLiteral("/private/v1/payment_methods/list");

Json reportAnswer(Json professionals)
{
    return Json{{"professionals", std::move(professionals)}};
}

// A null Json argument leaves its key out of the line, and a null name leaves out
// professional_name, so a test can model a field the server did not send.
Json reportLine(const char *name, Json count, Json products, Json services, Json overall)
{
    Json line = Json::object();
    if (name)
        line["professional_name"] = name;
    const std::pair<const char *, Json *> values[] = {
        {"sales_count", &count}, {"products_total", &products}, {"services_total", &services},
        {"products_services_total", &overall}};
    for (const auto &[key, value] : values) {
        if (!value->is_null())
            line[key] = *value;
    }
    return line;
}

// Formats an ISO day, which is compared with the first ten characters of a query date so that any
// time part is ignored.
QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The report against the fake back office: its lines and totals, the range
// it asks for, overlapping and failed loads, and the payment breakdown.
class TestSalesReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesAndTotals_data();
    void linesAndTotals();
    void opensOnTodayWithTheStartFirst();
    void pickingARangeFetchesOnceTheEndIsPicked();
    void failedFetchClearsTheLines();
    void onlyTheNewestAnswerIsShown();
    void breakdownPairsAmountsWithMethods_data();
    void breakdownPairsAmountsWithMethods();

private:
    Sales *showReport(const Json &answer);
    QStringList row(int row) const;
    // Counts every GET the server recorded for the report path; each pick that loads raises it by
    // one.
    int fetches() const { return int(m_fixture->server.requestsTo(QStringLiteral("GET"), kReport).size()); }

    std::unique_ptr<ShellFixture> m_fixture;
    // Set by showReport or directly by a test. row() reads through it, and cleanup clears it
    // together with the fixture.
    Sales *m_page = nullptr;
};

void TestSalesReport::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // Every test starts with an auth token in the store.
    ShellFixture::write("authToken", "token-1");
}

void TestSalesReport::cleanup()
{
    m_fixture.reset();
    m_page = nullptr;
}

Sales *TestSalesReport::showReport(const Json &answer)
{
    // The reply is scripted before the shell opens, so the page's first load receives it.
    m_fixture->server.onJson(QStringLiteral("GET"), kReport, 200, answer);
    m_fixture->open();
    m_fixture->navigator().replaceAll(Routes::home(8));
    m_page = m_fixture->find<Sales>(QStringLiteral("salesReport"));
    // Null when no page with that object name is found, which callers check with QVERIFY.
    return m_page;
}

QStringList TestSalesReport::row(int row) const
{
    QAbstractItemModel *model = m_page->listView()->table()->view()->model();
    QStringList cells;
    // Reads every column except the last, which holds the row actions, so each expected row has
    // six cells.
    for (int column = 0; column < model->columnCount() - 1; ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

void TestSalesReport::linesAndTotals_data()
{
    QTest::addColumn<Json>("professionals");
    QTest::addColumn<QList<QStringList>>("rows");
    // The number of "Parsing error occurred" warnings the lines are expected to log.
    QTest::addColumn<int>("parseErrors");
    const QStringList zeroTotal{"TOTAL", "0", "R$0,00", "R$0,00", "R$0,00", "R$0,00"};
    QTest::newRow("no lines") << Json::array() << QList<QStringList>{zeroTotal} << 0;
    // A sales count of 0 gives a ticket of 0 rather than a division by zero.
    QTest::newRow("no sales, no ticket")
        << Json::array({reportLine("Ana", 0, 0.0, 0.0, 0.0)})
        << QList<QStringList>{{"Ana", "0", "R$0,00", "R$0,00", "R$0,00", "R$0,00"}, zeroTotal} << 0;
    // The ticket is a line's products_services_total divided by its sales count: 100/2 = 50 and
    // 50/3 = 16,67. The TOTAL ticket is 150/5 = 30, computed from the summed values, not as the
    // mean of the line tickets.
    QTest::newRow("average ticket of the total")
        << Json::array({reportLine("Ana", 2, 40.0, 60.0, 100.0), reportLine("Bruno", 3, 50.0, 0.0, 50.0)})
        << QList<QStringList>{{"Ana", "2", "R$40,00", "R$60,00", "R$50,00", "R$100,00"},
                              {"Bruno", "3", "R$50,00", "R$0,00", "R$16,67", "R$50,00"},
                              {"TOTAL", "5", "R$90,00", "R$60,00", "R$30,00", "R$150,00"}}
        << 0;
    // Integers parse as amounts just like decimals. The second line's ticket is 1234,75/1, and the
    // TOTAL is 1384,75/5 = 276,95, with a dot as the thousands separator.
    QTest::newRow("whole numbers are totals")
        << Json::array({reportLine("Ana", 4, 150, 0, 150), reportLine("Bruno", 1, 1234.5, 0.25, 1234.75)})
        << QList<QStringList>{{"Ana", "4", "R$150,00", "R$0,00", "R$37,50", "R$150,00"},
                              {"Bruno", "1", "R$1.234,50", "R$0,25", "R$1.234,75", "R$1.234,75"},
                              {"TOTAL", "5", "R$1.384,50", "R$0,25", "R$276,95", "R$1.384,75"}}
        << 0;
    // An absent value counts 0 in its own sum; the line's other values still count.
    QTest::newRow("absent services total")
        << Json::array({reportLine("Ana", 2, 30.0, nullptr, 80.0), reportLine("Bruno", 2, 0.0, 20.0, 20.0)})
        << QList<QStringList>{{"Ana", "2", "R$30,00", "R$0,00", "R$40,00", "R$80,00"},
                              {"Bruno", "2", "R$0,00", "R$20,00", "R$10,00", "R$20,00"},
                              {"TOTAL", "4", "R$30,00", "R$20,00", "R$25,00", "R$100,00"}}
        << 1;
    // A missing count shows as 0 with a ticket of 0, and a missing name shows as empty. The TOTAL
    // count is then 3, and its ticket is 45/3 = 15.
    QTest::newRow("absent count and name")
        << Json::array({reportLine(nullptr, nullptr, 10.0, 5.0, 15.0), reportLine("Bruno", 3, 30.0, 0.0, 30.0)})
        << QList<QStringList>{{"", "0", "R$10,00", "R$5,00", "R$0,00", "R$15,00"},
                              {"Bruno", "3", "R$30,00", "R$0,00", "R$10,00", "R$30,00"},
                              {"TOTAL", "3", "R$40,00", "R$5,00", "R$15,00", "R$45,00"}}
        << 1;
    // 0,005 shows as 0,01 and 0,105 as 0,11. The TOTAL overall of 0,305 shows as 0,31, and its
    // ticket of 0,305/3 shows as 0,10.
    QTest::newRow("sums to the cent")
        << Json::array({reportLine("Ana", 1, 0.1, 0.005, 0.105), reportLine("Bruno", 2, 0.2, 0.0, 0.2)})
        << QList<QStringList>{{"Ana", "1", "R$0,10", "R$0,01", "R$0,11", "R$0,11"},
                              {"Bruno", "2", "R$0,20", "R$0,00", "R$0,10", "R$0,20"},
                              {"TOTAL", "3", "R$0,30", "R$0,01", "R$0,10", "R$0,31"}}
        << 0;
}

void TestSalesReport::linesAndTotals()
{
    QFETCH(Json, professionals);
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, parseErrors);
    // QTest fails the test when an ignored message never arrives, so this count must match
    // exactly.
    for (int i = 0; i < parseErrors; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Parsing error occurred: ")));
    QVERIFY(showReport(reportAnswer(professionals)));
    QCOMPARE(m_fixture->find<QLabel>(QStringLiteral("salesReportTitle"))->text(),
             QStringLiteral("VENDAS POR PROFISSIONAL"));
    // Lines that logged a parse warning still count as items.
    QTRY_COMPARE(m_page->filteredItems().size(), professionals.size());
    // The table has one row more than there are lines, for TOTAL.
    QTRY_COMPARE(m_page->listView()->table()->view()->model()->rowCount(), int(rows.size()));
    QAbstractItemModel *model = m_page->listView()->table()->view()->model();
    const QStringList headers{"Profissional",      "Vendas",       "Total de Produtos", "Total de Serviços",
                              "Ticket Médio",      "Total de Vendas", " "};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), headers.at(column));
    const QFont heading = m_page->listView()->table()->view()->horizontalHeader()->font();
    QCOMPARE(heading.families().value(0), QStringLiteral("Roboto"));
    QCOMPARE(heading.pixelSize(), 16);
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(row(r), rows.at(r));
    const int last = int(rows.size()) - 1;
    // The TOTAL row has its own background and a bold font and offers no actions. Other rows offer
    // Details, which is checked only when such a row exists.
    QCOMPARE(model->index(last, 0).data(Qt::BackgroundRole).value<QColor>(), QColor::fromRgba(0xFFE0E0E0));
    QVERIFY(model->index(last, 0).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(model->index(last, 6).data(RecordTableRole::Actions).toStringList().isEmpty());
    if (last > 0)
        QCOMPARE(model->index(0, 6).data(RecordTableRole::Actions).toStringList(), QStringList{"Details"});
}

void TestSalesReport::opensOnTodayWithTheStartFirst()
{
    QVERIFY(showReport(reportAnswer(Json::array())));
    // Opening the page loads once, with start_date first in the query, end_date after it, and both
    // set to today.
    QTRY_COMPARE(fetches(), 1);
    const FakeBackOffice::Request request = m_fixture->server.requestsTo(QStringLiteral("GET"), kReport).first();
    QVERIFY(request.query.startsWith(QStringLiteral("start_date=")));
    QVERIFY(request.query.contains(QStringLiteral("&end_date=")));
    QCOMPARE(request.queryValue(QStringLiteral("start_date")).left(10), day(QDate::currentDate()));
    QCOMPARE(request.queryValue(QStringLiteral("end_date")).left(10), day(QDate::currentDate()));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(m_page->filterDate()->startButton()->text(), today);
    QCOMPARE(m_page->filterDate()->endButton()->text(), today);
    QCOMPARE(m_fixture->find<QLabel>(QStringLiteral("reportFilterDateLabel"))->text(), QStringLiteral("Data de Venda"));
}

void TestSalesReport::pickingARangeFetchesOnceTheEndIsPicked()
{
    QVERIFY(showReport(reportAnswer(Json::array())));
    QTRY_COMPARE(fetches(), 1);
    Reports::FilterDate *field = m_page->filterDate();
    QTest::mouseClick(field->startButton(), Qt::LeftButton);
    auto *startPicker = m_fixture->top<BoundedDatePicker>();
    QVERIFY(startPicker);
    // The start picker's calendar is held between a fixed minimum date and a fixed maximum date.
    QCOMPARE(startPicker->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(startPicker->calendar()->maximumDate(), QDate(2100, 1, 1));
    // Picking a start date opens the end picker at once.
    startPicker->pick(QDate(2026, 5, 31));
    // The end picker follows at once; cancelling it keeps the new start and fetches nothing.
    QPointer<BoundedDatePicker> endPicker = m_fixture->top<BoundedDatePicker>();
    // The QPointer nulls itself when the picker is destroyed, which the QTRY_VERIFY below waits
    // for.
    QVERIFY(endPicker && endPicker != startPicker);
    QCOMPARE(field->startButton()->text(), QStringLiteral("31/05/2026"));
    endPicker->findChild<QPushButton *>(QStringLiteral("datePickerCancel"))->click();
    QTRY_VERIFY(!endPicker);
    // Gives any stray load time to show up in the count.
    QTest::qWait(50);
    QCOMPARE(fetches(), 1);
    QCOMPARE(field->startButton()->text(), QStringLiteral("31/05/2026"));
    // An end before the start is sent unchanged.
    QTest::mouseClick(field->endButton(), Qt::LeftButton);
    QVERIFY(m_fixture->top<BoundedDatePicker>());
    m_fixture->top<BoundedDatePicker>()->pick(QDate(2026, 5, 1));
    // Picking the end date triggers the second load. The query carries the start and end exactly
    // as picked, with the end before the start, neither swapped nor clamped, and the page's own
    // dates match.
    QTRY_COMPARE(fetches(), 2);
    const FakeBackOffice::Request request = m_fixture->server.requestsTo(QStringLiteral("GET"), kReport).last();
    QVERIFY(request.query.startsWith(QStringLiteral("start_date=")));
    QCOMPARE(request.queryValue(QStringLiteral("start_date")).left(10), QStringLiteral("2026-05-31"));
    QCOMPARE(request.queryValue(QStringLiteral("end_date")).left(10), QStringLiteral("2026-05-01"));
    QCOMPARE(m_page->startDate().date(), QDate(2026, 5, 31));
    QCOMPARE(m_page->endDate().date(), QDate(2026, 5, 1));
    QCOMPARE(field->endButton()->text(), QStringLiteral("01/05/2026"));
}

void TestSalesReport::failedFetchClearsTheLines()
{
    QVERIFY(showReport(reportAnswer(Json::array({reportLine("Ana", 2, 40.0, 60.0, 100.0)}))));
    QTRY_COMPARE(m_page->filteredItems().size(), 1);
    // Drops the earlier reply, so the next load receives the 500.
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kReport, 500, Json{{"messages", {"erro"}}});
    QTest::mouseClick(m_page->filterDate()->endButton(), Qt::LeftButton);
    m_fixture->top<BoundedDatePicker>()->pick(QDate::currentDate());
    QTRY_COMPARE(fetches(), 2);
    // After the failure the items are empty, and the table keeps only a zero TOTAL row.
    QTRY_VERIFY(m_page->filteredItems().isEmpty());
    QCOMPARE(m_page->listView()->table()->view()->model()->rowCount(), 1);
    QCOMPARE(row(0), (QStringList{"TOTAL", "0", "R$0,00", "R$0,00", "R$0,00", "R$0,00"}));
}

void TestSalesReport::onlyTheNewestAnswerIsShown()
{
    // The server holds the older reply until it is released, while the newer reply answers at
    // once. The test expects the load on opening to take the held reply and the load after the
    // pick to take the other.
    FakeBackOffice::Reply older = FakeBackOffice::Reply::with(
        200, QByteArray::fromStdString(reportAnswer(Json::array({reportLine("Antigo", 1, 1.0, 0.0, 1.0)})).dump()));
    older.held = true;
    m_fixture->server.on(QStringLiteral("GET"), kReport, older);
    m_fixture->server.onJson(QStringLiteral("GET"), kReport, 200,
                             reportAnswer(Json::array({reportLine("Novo", 2, 2.0, 0.0, 2.0)})));
    m_fixture->open();
    m_fixture->navigator().replaceAll(Routes::home(8));
    m_page = m_fixture->find<Sales>(QStringLiteral("salesReport"));
    QVERIFY(m_page);
    // Waits until the opening load is parked, so the load after the pick receives the newer reply.
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    QTest::mouseClick(m_page->filterDate()->endButton(), Qt::LeftButton);
    m_fixture->top<BoundedDatePicker>()->pick(QDate::currentDate());
    QTRY_COMPARE(m_page->filteredItems().size(), 1);
    QCOMPARE(m_page->filteredItems().first().professionalName, QStringLiteral("Novo"));
    // releaseHeld returns how many replies it released; the older answer then arrives after the
    // newer one is already shown.
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    QTest::qWait(200);
    // After the wait the page still shows the newer answer, so the late one was not applied.
    QCOMPARE(m_page->filteredItems().first().professionalName, QStringLiteral("Novo"));
}

void TestSalesReport::breakdownPairsAmountsWithMethods_data()
{
    QTest::addColumn<Json>("payments");
    QTest::addColumn<int>("methodsStatus");
    QTest::addColumn<QStringList>("rows");
    const Json methods = Json::array({{{"id", 1}, {"name", "Dinheiro"}}, {{"id", 2}, {"name", "PIX"}}});
    // The first amount in payments is left out, and the rest pair by position with the methods
    // list: 150 is dropped, 100 goes with the first method and 50 with the second. Amounts here
    // have a non-breaking space after R$, unlike the report table.
    QTest::newRow("leading total left out")
        << Json::array({150.0, 100.0, 50.0}) << 200 << QStringList{"Dinheiro|R$\u00a0100,00", "PIX|R$\u00a050,00"};
    // 10 is dropped and 4 and 5 are paired. 1 has no method left, so it gets an empty name.
    QTest::newRow("more amounts than methods")
        << Json::array({10.0, 4.0, 5.0, 1.0}) << 200
        << QStringList{"Dinheiro|R$\u00a04,00", "PIX|R$\u00a05,00", "|R$\u00a01,00"};
    // The leading 0 is dropped, "abc" shows as 0,00 under the first method, and 7 shows under the
    // second.
    QTest::newRow("an amount that is no number") << Json::array({0, "abc", 7}) << 200
                                                 << QStringList{"Dinheiro|R$\u00a00,00", "PIX|R$\u00a07,00"};
    // When the methods request fails, the amounts still show, with empty names.
    QTest::newRow("methods failed") << Json::array({3.0, 1.0, 2.0}) << 500
                                    << QStringList{"|R$\u00a01,00", "|R$\u00a02,00"};
    QTest::newRow("empty payments") << Json::array() << 200 << QStringList{};
}

void TestSalesReport::breakdownPairsAmountsWithMethods()
{
    QFETCH(Json, payments);
    QFETCH(int, methodsStatus);
    QFETCH(QStringList, rows);
    // One line with zero totals carries the payments array under test.
    Json line = reportLine("Ana", 1, 0.0, 0.0, 0.0);
    line["payments"] = payments;
    const Json methods = Json::array({{{"id", 1}, {"name", "Dinheiro"}}, {{"id", 2}, {"name", "PIX"}}});
    // The methods reply is scripted before the page opens; its request is counted only once the
    // dialog is up.
    m_fixture->server.onJson(QStringLiteral("GET"), kPaymentMethods, methodsStatus,
                             methodsStatus == 200 ? Json{{"content", methods}} : Json{{"messages", {"erro"}}});
    QVERIFY(showReport(reportAnswer(Json::array({line}))));
    QTRY_COMPARE(m_page->filteredItems().size(), 1);
    RecordTable *table = m_page->listView()->table();
    // A row must be current before the details button can be found.
    table->setCurrentRow(0);
    auto *details = table->findChild<QPushButton *>(QStringLiteral("reportDetails"));
    QVERIFY(details);
    QTest::mouseClick(details, Qt::LeftButton);
    auto *dialog = m_fixture->top<DetailsModal>();
    QVERIFY(dialog);
    // The title puts the professional's name on a line of its own.
    QCOMPARE(dialog->title(), QStringLiteral("Métodos de Pagamentos \nAna"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kPaymentMethods).size(), 1);
    if (methodsStatus == 200)
        QTRY_COMPARE(dialog->paymentMethods().size(), 2);
    else
        QTest::qWait(100);
    QAbstractItemModel *model = dialog->table()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Método de Pagamento"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
        shown << model->index(r, 0).data().toString() + u'|' + model->index(r, 1).data().toString();
    QCOMPARE(shown, rows);
    auto *close = dialog->findChild<QPushButton *>(QStringLiteral("detailsModalCloseButton"));
    QCOMPARE(close->text(), QStringLiteral("Fechar"));
    // The QPointer goes null when the dialog is destroyed, so closing is checked by deletion.
    QPointer<DetailsModal> open = dialog;
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(!open);
}

PDV_TEST_MAIN(TestSalesReport)
#include "tst_sales_report.moc"
