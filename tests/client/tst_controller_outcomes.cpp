/*
 * Checks that controller actions the back office refuses with status 422 report false to their
 * caller and open no window. Each data row gives an HTTP method, a path and a ControllerAct that
 * runs one controller call to its end and folds its result into TaskOutcome<bool>. init builds and
 * shows a NavigatorHost before every row, and cleanup destroys it. The test scripts the refusal,
 * runs the act, expects exactly one request, waits briefly and then checks that the navigator
 * still holds only its single page.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include <functional>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/costomer_controller.h"
#include "app/controllers/entry_controller.h"
#include "app/controllers/sales_controller.h"
#include "app/models/sale_request.h"
#include "app/routes/navigator.h"
#include "support/back_office_fixture.h"
#include "support/navigator_host.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

// Runs one action of a controller to its end and gives what it reported.
using ControllerAct = std::function<TaskOutcome<bool>()>;

TaskOutcome<bool> reportedBySale(QCoro::Task<std::optional<qint64>> task)
{
    // Recording a sale yields an optional id. The outcome's value is true when an id came back and
    // false for nullopt, and errors are copied unchanged.
    const auto recorded = runTask(std::move(task));
    TaskOutcome<bool> outcome;
    outcome.finished = recorded.finished;
    if (recorded.value)
        outcome.value = recorded.value->has_value();
    outcome.error = recorded.error;
    outcome.otherError = recorded.otherError;
    return outcome;
}

// A customer's save raises the request's error: a refusal reports as false.
TaskOutcome<bool> reportedByRaising(QCoro::Task<> task)
{
    // Customer saves return nothing. A request error therefore becomes the value false instead of
    // an error, while an unexpected error leaves the value empty.
    const auto saved = runTask(std::move(task));
    TaskOutcome<bool> outcome;
    outcome.finished = saved.finished;
    // The value is set only for a finished task without another error. It is true only when the
    // task produced its value and raised no request error.
    if (saved.finished && !saved.otherError)
        outcome.value = saved.value.has_value() && !saved.error;
    outcome.otherError = saved.otherError;
    return outcome;
}

// One service row and one payment. The request only needs to reach POST /private/v1/pos, since the
// fake server refuses it anyway.
SaleRequest oneServiceSale()
{
    SaleRows rows;
    rows.addRow(QStringLiteral("Corte"), 1, 30.0, 20, QStringLiteral("Service"), 10, false, std::nullopt);
    return SaleRequest(rows, 0, {{1, 3000, QStringLiteral(" ")}}, 12, 3, 9);
}

Sale saleSeven()
{
    // Only the id is set, so the cancellation goes to /private/v1/pos/7.
    Sale sale;
    sale.id = 7;
    return sale;
}

} // namespace

// Needed so that ControllerAct can be used as a QTest data column.
Q_DECLARE_METATYPE(ControllerAct)

// A controller's action reports its outcome to whoever asked and opens
// nothing on its own, even while a main window is there to open it over.
class TestControllerOutcomes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusedActionsReportAndOpenNothing_data();
    void refusedActionsReportAndOpenNothing();

private:
    std::unique_ptr<NavigatorHost> m_shell;
};

void TestControllerOutcomes::init()
{
    // The main window is shown, so a controller that tried to open something would have a window
    // to open it over.
    m_shell = std::make_unique<NavigatorHost>(QSize(800, 600), new QWidget);
    m_shell->window->show();
}

void TestControllerOutcomes::cleanup()
{
    m_shell.reset();
}

void TestControllerOutcomes::refusedActionsReportAndOpenNothing_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<ControllerAct>("act");

    QTest::newRow("register opening") << "POST" << "/private/v1/cashiers" << ControllerAct([] {
        return runTask(CashierController::create()->create(150));
    });
    QTest::newRow("start amount") << "PUT" << "/private/v1/cashiers/3" << ControllerAct([] {
        return runTask(CashierController::create()->newStartAmount(3, 80.5));
    });
    QTest::newRow("register closing") << "DELETE" << "/private/v1/cashiers" << ControllerAct([] {
        return runTask(CashierController::create()->closeCashier(50, 200));
    });
    QTest::newRow("entry") << "POST" << "/private/v1/entries" << ControllerAct([] {
        return runTask(EntriesController::create()->create(31, QStringLiteral("Troco"), 25, QStringLiteral("D")));
    });
    QTest::newRow("customer creation") << "POST" << "/private/v1/contacts" << ControllerAct([] {
        return reportedByRaising(CostomerController::create()->create({}));
    });
    QTest::newRow("customer update") << "PUT" << "/private/v1/contacts/12" << ControllerAct([] {
        return reportedByRaising(CostomerController::create()->updateCustomer(12, {}));
    });
    QTest::newRow("sale") << "POST" << "/private/v1/pos" << ControllerAct([] {
        return reportedBySale(SalesController::create()->record(oneServiceSale()));
    });
    QTest::newRow("cancellation") << "DELETE" << "/private/v1/pos/7" << ControllerAct([] {
        return runTask(SalesController::create()->cancelSale(saleSeven(), QStringLiteral("desistiu")));
    });
    QTest::newRow("NF-e e-mail") << "GET" << "/private/v1/nfces/print" << ControllerAct([] {
        return runTask(SalesController::create()->nfeEmail(7, QStringLiteral("ana@x.com")));
    });
}

void TestControllerOutcomes::refusedActionsReportAndOpenNothing()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(ControllerAct, act);
    BackOfficeFixture backOffice;
    // Every row gets the same 422 answer carrying a "messages" text, for its own method and path.
    backOffice.server().onJson(method, path, 422, {{"messages", "recusado"}});

    const TaskOutcome<bool> outcome = act();

    QVERIFY(outcome.finished);
    // The value must be false, not empty: the refusal has to come back as a reported false, not as
    // an error or an unfinished task.
    QCOMPARE(outcome.value, std::optional<bool>(false));
    // Exactly one request means the action neither skipped the call nor retried it.
    QCOMPARE(backOffice.server().requestsTo(method, path).size(), 1);
    // Whatever a late opener would have done has had its turn.
    QTest::qWait(20);
    QCOMPARE(m_shell->navigator->count(), 1);
    // The only entry is still the host's page, so no dialog or other kind of entry was pushed.
    QCOMPARE(m_shell->navigator->kindAt(0), Navigator::Kind::Page);
}

PDV_TEST_MAIN(TestControllerOutcomes)
#include "tst_controller_outcomes.moc"
