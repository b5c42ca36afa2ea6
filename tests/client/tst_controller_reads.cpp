/*
 * Checks that every controller read passes the back office's error on to its caller instead of
 * swallowing it. Each row names a GET path and a Read that runs one controller call through
 * raises. The test scripts a 500 answer on that path, expects the read to raise, and expects
 * exactly one request to have reached the fake server.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include <functional>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/counter_controller.h"
#include "app/controllers/credit_controller.h"
#include "app/controllers/entry_controller.h"
#include "support/back_office_fixture.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

// Runs one read of a controller and tells whether it raised the request's error.
using Read = std::function<bool()>;

template<typename T>
bool raises(QCoro::Task<T> task)
{
    const auto outcome = runTask(std::move(task));
    return outcome.finished && outcome.error.has_value() && !outcome.value;
}

} // namespace

Q_DECLARE_METATYPE(Read)

// Every read of a controller raises the request's error: the screen that
// asked decides what it shows, and the action helper logs it.
class TestControllerReads : public QObject
{
    Q_OBJECT
private slots:
    void failedReadsRaise_data();
    void failedReadsRaise();
};

void TestControllerReads::failedReadsRaise_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Read>("read");

    // The same check_cashier path is reached through two controllers, and each must raise on its
    // own.
    QTest::newRow("register check, closing") << "/private/v1/cashiers/check_cashier" << Read([] {
        return raises(CashierController::create()->checkCashier());
    });
    QTest::newRow("register check, counter") << "/private/v1/cashiers/check_cashier" << Read([] {
        return raises(CounterController::create()->checkCashier());
    });
    QTest::newRow("sales of a register") << "/private/v1/cashiers/7/sales" << Read([] {
        return raises(CashierController::create()->salesOfCashier(7));
    });
    QTest::newRow("entries of a register") << "/private/v1/cashiers/7/entries" << Read([] {
        return raises(EntriesController::create()->entriesOf(7));
    });
    QTest::newRow("categories") << "/private/v1/categories/list" << Read([] {
        return raises(EntriesController::create()->categories());
    });
    QTest::newRow("card brands") << "/private/v1/payment_method_flags/list" << Read([] {
        return raises(CreditController::create()->fetchCredit());
    });
}

void TestControllerReads::failedReadsRaise()
{
    QFETCH(QString, path);
    QFETCH(Read, read);
    BackOfficeFixture fixture;
    // A 500 answer carrying a "messages" text. Every read must fail on it, whatever kind of error
    // it raises.
    fixture.server().onJson(QStringLiteral("GET"), path, 500, {{"messages", "indisponível"}});
    QVERIFY(read());
    // One GET means the read made its request and did not retry after the failure.
    QCOMPARE(fixture.server().requestsTo(QStringLiteral("GET"), path).size(), 1);
}

PDV_TEST_MAIN(TestControllerReads)
#include "tst_controller_reads.moc"
