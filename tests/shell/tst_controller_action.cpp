/*
 * Tests the helpers that run a coroutine action for a controller and a screen: runAction, which
 * keeps the controller marked loading while the body runs, and startWithoutWaiting, which does
 * not. Each probe body records in a shared Probe whether it started, whether it finished, and
 * whether the screen was gone after its one wait. It then returns or throws as an Ending says. The
 * table test checks every ending with each helper, including the warning logged on failure. The
 * second test checks that the running action alone keeps the controller alive after its owner and
 * screen are gone.
 */
#include <QCoroTimer>
#include <nlohmann/json.hpp>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/controllers/controller.h"
#include "app/controllers/controller_action.h"
#include "services/api_error.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

namespace {

// Has a private constructor, so create() builds it with new inside the class, where
// std::make_shared could not reach that constructor.
class ProbeController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<ProbeController> create() { return std::shared_ptr<ProbeController>(new ProbeController); }

private:
    ProbeController() = default;
};

// How a probe body ends: ApiFailure, StdFailure and OtherFailure throw after the wait,
// FailureBeforeWaiting throws before it.
enum class Ending { Returns, ApiFailure, StdFailure, OtherFailure, FailureBeforeWaiting };

void fail(Ending ending)
{
    switch (ending) {
    case Ending::Returns:
        return;
    case Ending::ApiFailure:
        throw ApiError(ApiError::Kind::Transport, 0, Json(), QStringLiteral("no answer"));
    case Ending::StdFailure:
    // Both throw the same runtime_error and so both log "boom"; they differ only in whether the
    // body calls fail() before or after its wait.
    case Ending::FailureBeforeWaiting:
        throw std::runtime_error("boom");
    case Ending::OtherFailure:
        // A thrown int is neither an ApiError nor a std::exception, and the table expects it to be
        // logged as an unknown error.
        throw 42;
    }
}

struct Probe {
    bool started = false;
    bool finished = false;
    bool screenWasGone = false;
};

// A body that waits once, looks at the screen, then ends as asked.
auto probeBody(Ending ending, std::shared_ptr<Probe> probe)
{
    // The probe is captured by shared_ptr so the test can still read it after the coroutine frame
    // is gone. The screen arrives as a QPointer, so a deleted widget reads as null rather than
    // dangling.
    return [ending, probe](std::shared_ptr<ProbeController>, QPointer<QWidget> screen) -> QCoro::Task<> {
        probe->started = true;
        if (ending == Ending::FailureBeforeWaiting)
            fail(ending);
        co_await QCoro::sleepFor(30ms);
        probe->screenWasGone = screen.isNull();
        fail(ending);
        // Reached only for Ending::Returns, since fail() throws for every other ending.
        probe->finished = true;
    };
}

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestControllerAction : public QObject
{
    Q_OBJECT

private slots:
    void everyEndingClearsTheFlagAndLogsFailures_data();
    void everyEndingClearsTheFlagAndLogsFailures();
    void controllerOutlivesAClosedScreenWithoutTouchingIt();
};

void TestControllerAction::everyEndingClearsTheFlagAndLogsFailures_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("logged"); // empty: nothing is logged

    // busy selects the helper: true runs each row through runAction, false through
    // startWithoutWaiting.
    for (const bool busy : {true, false}) {
        const char *helper = busy ? "runAction" : "startWithoutWaiting";
        QTest::addRow("%s, returns", helper) << busy << Ending::Returns << QString();
        QTest::addRow("%s, back-office error after waiting", helper)
            << busy << Ending::ApiFailure << "Probe action failed: no answer";
        QTest::addRow("%s, exception after waiting", helper) << busy << Ending::StdFailure << "Probe action failed: boom";
        QTest::addRow("%s, anything thrown after waiting", helper)
            << busy << Ending::OtherFailure << "Probe action failed: unknown error";
        QTest::addRow("%s, exception before waiting", helper)
            << busy << Ending::FailureBeforeWaiting << "Probe action failed: boom";
    }
}

void TestControllerAction::everyEndingClearsTheFlagAndLogsFailures()
{
    QFETCH(bool, busy);
    QFETCH(Ending, ending);
    QFETCH(QString, logged);

    // With no expected log, any warning fails the row; otherwise the one exact line, anchored at
    // both ends, is expected and swallowed.
    if (logged.isEmpty())
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(logged) + QLatin1Char('$')));

    const std::shared_ptr<ProbeController> controller = ProbeController::create();
    QSignalSpy updated(controller.get(), &Controller::updated);
    QWidget screen;
    auto probe = std::make_shared<Probe>();
    if (busy)
        runAction(controller, &screen, QStringLiteral("Probe action"), probeBody(ending, probe));
    else
        startWithoutWaiting(controller, &screen, QStringLiteral("Probe action"), probeBody(ending, probe));

    QVERIFY(probe->started);
    // FailureBeforeWaiting throws before the first suspension, so the action may already have
    // ended here and the mid-run state is not checked.
    if (ending != Ending::FailureBeforeWaiting) {
        QCOMPARE(controller->isLoading(), busy);
        // Mid-run, runAction has set the loading flag and emitted updated once;
        // startWithoutWaiting does neither.
        QCOMPARE(updated.size(), busy ? 1 : 0);
    }
    // The action has ended once it lets go of the controller.
    QTRY_COMPARE(controller.use_count(), 1L);
    QVERIFY(!controller->isLoading());
    // A busy run emits updated again when it clears the flag, two emissions in all, whatever the
    // ending.
    QCOMPARE(updated.size(), busy ? 2 : 0);
    QCOMPARE(probe->finished, ending == Ending::Returns);
    // screen lives on this stack frame until the test returns, so the body always finds it.
    QVERIFY(!probe->screenWasGone);
}

void TestControllerAction::controllerOutlivesAClosedScreenWithoutTouchingIt()
{
    auto screen = std::make_unique<QWidget>();
    auto probe = std::make_shared<Probe>();
    std::weak_ptr<ProbeController> watched;
    {
        const std::shared_ptr<ProbeController> controller = ProbeController::create();
        watched = controller;
        // controller goes out of scope at the closing brace just below, leaving the running action
        // as its last owner.
        runAction(controller, screen.get(), QStringLiteral("Probe action"), probeBody(Ending::Returns, probe));
    }
    // Deleting the widget before the body's 30 ms wait ends makes its QPointer null when the body
    // looks.
    screen.reset();
    // Only the running action holds the controller now.
    QVERIFY(!watched.expired());
    // QTRY runs the event loop until the body resumes, finishes and drops the controller.
    QTRY_VERIFY(watched.expired());
    QVERIFY(probe->finished);
    QVERIFY(probe->screenWasGone);
}

PDV_TEST_MAIN(TestControllerAction)
#include "tst_controller_action.moc"
