/*
 * Drives the cashier history screen inside a ShellFixture with a fake back office. Each test
 * starts from a new fixture with cashierID stored as -1. showHistory then registers a canned
 * history answer, opens section 5 and waits until the model has one row per register. The tests
 * check cell and header text, and which rows offer reopen given the stored open register. They
 * also check the details dialog built from a position, and that reopen sends a single request and
 * returns to the home page. A refused reopen must leave the dialog in place.
 */
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/cashier/cashier_details.h"
#include "app/views/cashier/cashier_page.h"
#include "app/views/cashier/reopen_cashier_dialog.h"
#include "app/views/home_page.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

const QString kHistoryPath = QStringLiteral("/private/v1/cashiers/list");
const QString kReopenPath = QStringLiteral("/private/v1/cashiers/reopen");

// A closed register as the history list gives it, with amounts as strings and times ending in Z.
// The row tests change or remove keys from it.
Json pastRegister(qint64 id)
{
    return {{"id", id},
            {"created_at", "2024-05-01T08:05:00.000Z"},
            {"updated_at", "2024-05-01T18:40:00.000Z"},
            {"start_amount", "150.0"},
            {"end_amount", "1234.5"},
            {"opened_by_name", "Ana"},
            {"closed_by_name", "Bia"}};
}

// Wraps the list as content.cashier.
Json historyAnswer(const Json &registers)
{
    return {{"content", {{"cashier", registers}}}};
}

// Starts from a full position and applies changes: a null value removes the key, and any other
// value replaces or adds it. Rows can therefore test a missing field with {"key": null}. The
// outgoing figure of 30.0 is present only so the details test can check it is never shown.
Json positionOf(Json changes)
{
    Json position = {{"id", 9},
                     {"opened_by", {{"name", "Ana"}}},
                     {"start_amount", "150.0"},
                     {"outgoing", "30.0"},
                     {"pickup", "50.0"},
                     {"complement", "20.0"},
                     {"total", "300.0"},
                     {"end_amount", "420.0"},
                     {"deposit", "10.0"},
                     {"note", "sem troco"},
                     {"payments", Json::array({{{"id", 1}, {"name", "Dinheiro"}, {"total", "100.0"}},
                                               {{"id", 2}, {"name", "Pix"}, {"total", "200.0"}}})},
                     {"created_at", "2024-05-01T08:05:00.000"},
                     {"closed_at", "2024-05-01T18:40:00.000"}};
    for (const auto &[key, value] : changes.items()) {
        if (value.is_null())
            position.erase(key);
        else
            position[key] = value;
    }
    return position;
}

QString detailsText(CashierDetailsModal *dialog, const QString &name)
{
    auto *label = dialog->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestCashiers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsShowTheRegisters_data();
    void rowsShowTheRegisters();
    void reopenIsOfferedOnlyOnTheFirstRow_data();
    void reopenIsOfferedOnlyOnTheFirstRow();
    void detailsAskThePositionOfTheRegister();
    void detailsShowThePosition_data();
    void detailsShowThePosition();
    void detailsOfAnEmptyPositionShowTheHeaderOnly();
    void reopenSendsOnceAndStartsAgainAtTheCounter();
    void aRefusedReopenChangesNothing();

private:
    Cashiers *showHistory(const Json &registers);

    std::unique_ptr<ShellFixture> m_fixture;
    QPointer<Cashiers> m_screen;
};

// -1 stands for no open register, as the "no register open" data row also uses. The reopen test
// overwrites it before showing the history.
void TestCashiers::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    ShellFixture::write("cashierID", -1);
    m_fixture->open();
}

void TestCashiers::cleanup()
{
    // Destroying the fixture here means each test gets a new one from init.
    m_fixture.reset();
}

// Returns null if the screen is not found or the row count never reaches the number of registers
// within qWaitFor's timeout, so callers only need QVERIFY. The answer is registered before
// navigating, so it is in place when the screen is shown.
Cashiers *TestCashiers::showHistory(const Json &registers)
{
    m_fixture->server.onJson(QStringLiteral("GET"), kHistoryPath, 200, historyAnswer(registers));
    m_fixture->navigator().replaceAll(Routes::section(5));
    // m_screen is a QPointer, so a test can later check whether the screen still exists.
    m_screen = m_fixture->window->findChild<Cashiers *>();
    if (!m_screen)
        return nullptr;
    const int expected = int(registers.size());
    if (!QTest::qWaitFor([this, expected] { return m_screen->model()->rowCount() == expected; }))
        return nullptr;
    return m_screen;
}

// Each row gives changes to pastRegister and the expected first six cells. Dates show as
// day/month/year hour:minute and amounts in reais with a decimal comma. Without a closer's name,
// both closing columns show "-". A missing opener gives an empty cell, and missing or unreadable
// amounts show R$0,00.
void TestCashiers::rowsShowTheRegisters_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("closed") << "{}"
                            << QStringList{"01/05/2024 08:05", "Ana", "R$150,00", "01/05/2024 18:40", "Bia",
                                           "R$1.234,50"};
    QTest::newRow("no closed-by name") << R"({"closed_by_name": null})"
                                       << QStringList{"01/05/2024 08:05", "Ana", "R$150,00", "-", "-", "R$1.234,50"};
    QTest::newRow("amounts missing or unreadable")
        << R"({"start_amount": null, "end_amount": "abc", "opened_by_name": null})"
        << QStringList{"01/05/2024 08:05", "", "R$0,00", "01/05/2024 18:40", "Bia", "R$0,00"};
}

void TestCashiers::rowsShowTheRegisters()
{
    QFETCH(QString, changes);
    QFETCH(QStringList, cells);
    Json shown = pastRegister(4);
    const Json parsed = Json::parse(changes.toStdString());
    // The same null-removes rule as positionOf, applied inline because the base here is
    // pastRegister.
    for (const auto &[key, value] : parsed.items()) {
        if (value.is_null())
            shown.erase(key);
        else
            shown[key] = value;
    }
    Cashiers *screen = showHistory(Json::array({shown}));
    QVERIFY(screen);
    // Cells are read through the view's own model, the one the table shows, rather than
    // m_screen->model().
    QAbstractItemModel *page = screen->table()->view()->model();
    for (int column = 0; column < cells.size(); ++column)
        QCOMPARE(page->index(0, column).data().toString(), cells.at(column));
    // Eight columns: six with data and two with empty headers.
    const auto headers = QStringList{"Aberto em", "Aberto por", "Valor Abertura", "Fechado em", "Fechado por",
                                     "Valor Bruto de Vendas", QString(), QString()};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(page->headerData(column, Qt::Horizontal).toString(), headers.at(column));
    QCOMPARE(screen->table()->view()->horizontalHeader()->font().families().value(0), QStringLiteral("Roboto"));
    QVERIFY(screen->findChild<QLabel *>(QStringLiteral("cashiersTitle")));
}

// Reopen is offered only on the first row, and not when that row is the stored open register, 12.
// A first row without an id offers Reopen but not Details. The second row only ever offers
// Details.
void TestCashiers::reopenIsOfferedOnlyOnTheFirstRow_data()
{
    QTest::addColumn<int>("openRegister");
    QTest::addColumn<bool>("firstHasId");
    QTest::addColumn<QStringList>("firstActions");
    QTest::addColumn<QStringList>("secondActions");
    QTest::newRow("no register open") << -1 << true << QStringList{"Reopen", "Details"} << QStringList{"Details"};
    QTest::newRow("the first is the open one") << 12 << true << QStringList{"Details"} << QStringList{"Details"};
    QTest::newRow("another one is open") << 11 << true << QStringList{"Reopen", "Details"} << QStringList{"Details"};
    QTest::newRow("a register without id") << -1 << false << QStringList{"Reopen"} << QStringList{"Details"};
}

void TestCashiers::reopenIsOfferedOnlyOnTheFirstRow()
{
    QFETCH(int, openRegister);
    QFETCH(bool, firstHasId);
    QFETCH(QStringList, firstActions);
    QFETCH(QStringList, secondActions);
    ShellFixture::write("cashierID", openRegister);
    Json first = pastRegister(12);
    if (!firstHasId)
        first.erase("id");
    QVERIFY(showHistory(Json::array({first, pastRegister(11)})));
    RecordTableModel<Cashier> *model = m_screen->model();
    // Actions come through the RecordTableRole::Actions role as a list of action names.
    QCOMPARE(model->index(0, 0).data(RecordTableRole::Actions).toStringList(), firstActions);
    QCOMPARE(model->index(1, 0).data(RecordTableRole::Actions).toStringList(), secondActions);
}

// Selecting the second row and pressing details must ask for that register's position by id 11.
// Only that path has an answer registered, so a request for another id would not produce the
// dialog with the expected text.
void TestCashiers::detailsAskThePositionOfTheRegister()
{
    QVERIFY(showHistory(Json::array({pastRegister(12), pastRegister(11)})));
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/cashiers/11"), 200,
                             {{"content", positionOf({})}});
    m_screen->table()->table()->setCurrentRow(1);
    auto *details = m_screen->findChild<QPushButton *>(QStringLiteral("cashiersRowDetails"));
    QVERIFY(details && details->isEnabled());
    details->click();
    QTRY_VERIFY(m_fixture->top<CashierDetailsModal>());
    QCOMPARE(detailsText(m_fixture->top<CashierDetailsModal>(), QStringLiteral("cashierDetailsOpenedBy")),
             QStringLiteral("Ana"));
}

// Each row sets one field of the position and the expected text of one label. Times with an offset
// show their own clock time unconverted, and Z times show as given. Opened-at text starts with a
// space, while closed-at does not. Missing or unreadable amounts show "R$ -". The expenses label
// shows the pickup figure with a non-breaking space after R$. Payment labels are numbered from 0
// in list order, so Payment1 is Pix at 200,00.
void TestCashiers::detailsShowThePosition_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("opened at") << "{}" << "cashierDetailsOpenedAt" << " 01/05/2024 08:05";
    QTest::newRow("opened at with an offset, on its own clock")
        << R"({"created_at": "2024-05-01T23:30:00.000-03:00"})" << "cashierDetailsOpenedAt" << " 01/05/2024 23:30";
    QTest::newRow("opened in the morning at an offset")
        << R"({"created_at": "2024-05-01T08:00:00.000-03:00"})" << "cashierDetailsOpenedAt" << " 01/05/2024 08:00";
    QTest::newRow("opened at in UTC") << R"({"created_at": "2024-05-01T11:00:00.000Z"})" << "cashierDetailsOpenedAt"
                                      << " 01/05/2024 11:00";
    QTest::newRow("closed at with an offset")
        << R"({"closed_at": "2024-05-01T18:40:00.000-03:00"})" << "cashierDetailsClosedAt" << "01/05/2024 18:40";
    QTest::newRow("opened at missing") << R"({"created_at": null})" << "cashierDetailsOpenedAt" << " -";
    QTest::newRow("closed at") << "{}" << "cashierDetailsClosedAt" << "01/05/2024 18:40";
    QTest::newRow("still open") << R"({"closed_at": null})" << "cashierDetailsClosedAt" << "-";
    QTest::newRow("start amount") << "{}" << "cashierDetailsStartAmount" << "R$ 150,00";
    QTest::newRow("start amount missing") << R"({"start_amount": null})" << "cashierDetailsStartAmount" << "R$ -";
    QTest::newRow("deposit unreadable") << R"({"deposit": "x"})" << "cashierDetailsDeposit" << "R$ -";
    QTest::newRow("end amount unreadable") << R"({"end_amount": "abc"})" << "cashierDetailsEndAmount" << "R$ -";
    QTest::newRow("note missing") << R"({"note": null})" << "cashierDetailsNote" << "-";
    QTest::newRow("withdrawals") << "{}" << "cashierDetailsPickup" << "R$ 50,00";
    QTest::newRow("expenses show the withdrawals") << "{}" << "cashierDetailsExpenses" << "R$\u00a050,00";
    QTest::newRow("expenses unreadable") << R"({"pickup": "x"})" << "cashierDetailsExpenses" << "R$ -";
    QTest::newRow("complement") << "{}" << "cashierDetailsComplement" << "R$ 20,00";
    QTest::newRow("a payment") << "{}" << "cashierDetailsPayment1" << "R$ 200,00";
    QTest::newRow("a payment's total unreadable")
        << R"({"payments": [{"id": 1, "name": "Dinheiro", "total": null}]})" << "cashierDetailsPayment0" << "R$ -";
    QTest::newRow("total of sales") << "{}" << "cashierDetailsTotal" << "R$ 300,00";
}

void TestCashiers::detailsShowThePosition()
{
    QFETCH(QString, changes);
    QFETCH(QString, label);
    QFETCH(QString, text);
    const Json position = positionOf(Json::parse(changes.toStdString()));
    // The dialog takes a list of positions; here it gets a list of one, built from the JSON.
    CashierDetailsModal dialog({PositionCashier::fromJson(position)});
    QCOMPARE(detailsText(&dialog, label), text);
    // The outgoing figure is shown nowhere.
    for (QLabel *shown : dialog.findChildren<QLabel *>())
        QVERIFY2(!shown->text().contains(QStringLiteral("30,00")), qPrintable(shown->objectName()));
}

// Given an empty list, only the heading and the close button exist: no field labels and no
// operations title.
void TestCashiers::detailsOfAnEmptyPositionShowTheHeaderOnly()
{
    CashierDetailsModal dialog({});
    QCOMPARE(detailsText(&dialog, QStringLiteral("cashierDetailsHeading")), QStringLiteral("DETALHES DO CAIXA"));
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("cashierDetailsOpenedAt")));
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("cashierDetailsOperationsTitle")));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("cashierDetailsCloseButton")));
}

// The reopen reply is held, so the request stays pending while further clicks are tried. The
// confirm button must be disabled meanwhile, and no click may add a request.
void TestCashiers::reopenSendsOnceAndStartsAgainAtTheCounter()
{
    QVERIFY(showHistory(Json::array({pastRegister(12), pastRegister(11)})));
    FakeBackOffice &server = m_fixture->server;
    FakeBackOffice::Reply held = FakeBackOffice::Reply::with(200, QByteArray(R"({"messages": "ok"})"));
    held.held = true;
    server.on(QStringLiteral("GET"), kReopenPath, held);
    m_screen->table()->table()->setCurrentRow(0);
    auto *reopen = m_screen->findChild<QPushButton *>(QStringLiteral("cashiersRowReopen"));
    QVERIFY(reopen && reopen->isEnabled());
    reopen->click();
    QPointer<ReopenCashierDialog> dialog = m_fixture->top<ReopenCashierDialog>();
    QVERIFY(dialog);
    dialog->confirmButton()->click();
    QTRY_COMPARE(server.heldCount(), 1);
    QVERIFY(!dialog->confirmButton()->isEnabled());
    // A mouse click and an invoked click on the pending button must both leave the request count
    // at one.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QMetaObject::invokeMethod(dialog->confirmButton(), &QPushButton::click);
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), kReopenPath).size(), 1);
    // releaseHeld returns how many replies it let go. After that, the dialog must close itself and
    // the shell must show the home page at section 0.
    QCOMPARE(server.releaseHeld(), 1);
    QTRY_VERIFY(!dialog);
    auto *home = m_fixture->top<HomePage>();
    QVERIFY(home);
    QCOMPARE(home->sectionIndex(), 0);
    // Checked again after the reply arrives, so nothing resends the request once the reopen
    // succeeds.
    QCOMPARE(server.requestsTo(QStringLiteral("GET"), kReopenPath).size(), 1);
}

// A 422 answer must re-enable the confirm button, keep the same dialog on top and leave the
// history screen alive.
void TestCashiers::aRefusedReopenChangesNothing()
{
    QVERIFY(showHistory(Json::array({pastRegister(12)})));
    m_fixture->server.onJson(QStringLiteral("GET"), kReopenPath, 422, {{"messages", "não"}});
    m_screen->table()->table()->setCurrentRow(0);
    m_screen->findChild<QPushButton *>(QStringLiteral("cashiersRowReopen"))->click();
    QPointer<ReopenCashierDialog> dialog = m_fixture->top<ReopenCashierDialog>();
    QVERIFY(dialog);
    dialog->confirmButton()->click();
    // QTRY waits because the refusal arrives asynchronously, after the click returns.
    QTRY_VERIFY(dialog->confirmButton()->isEnabled());
    QCOMPARE(m_fixture->top<ReopenCashierDialog>(), dialog.data());
    QVERIFY(m_screen);
}

PDV_TEST_MAIN(TestCashiers)
#include "tst_cashiers.moc"
