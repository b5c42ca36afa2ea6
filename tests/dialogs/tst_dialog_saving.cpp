/*
 * Tests ModalDialog::saveThen and ControllerAction::attempt using a probe controller and a probe
 * dialog whose save coroutines sleep briefly and then end, throw, or return true or false. The
 * dialog reports through a shared SavingOutcome, so counts survive the dialog itself. The tests
 * check that while a save runs the dialog is disabled and the controller is loading, that exactly
 * one callback fires, that the running save lets go of the controller afterwards, and that the
 * expected warning is the only one logged.
 */
#include <QCoroTimer>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/controllers/controller.h"
#include "app/controllers/controller_action.h"
#include "app/widgets/modal_dialog.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

namespace {

class SavingProbeController : public Controller
{
    Q_OBJECT
public:
    // The constructor is private so instances exist only under shared_ptr, which the use_count and
    // weak_ptr checks depend on.
    static std::shared_ptr<SavingProbeController> create()
    {
        return std::shared_ptr<SavingProbeController>(new SavingProbeController);
    }

private:
    SavingProbeController() = default;
};

// How the probe's save answers after a short wait.
enum class SavingAnswer { Done, Raises, Confirmed, Refused };

// What the dialog was told, kept outside it so that it outlives the dialog.
struct SavingOutcome {
    int saved = 0;
    int failed = 0;
};

class SavingProbeDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit SavingProbeDialog(std::shared_ptr<SavingOutcome> outcome)
        : ModalDialog(QStringLiteral("savingProbe"), QStringLiteral("Probe"))
        , m_outcome(std::move(outcome))
    {
        m_field = addField(QStringLiteral("savingProbeField"), QStringLiteral("Campo"));
    }

    QLineEdit *field() const { return m_field; }

    void save(std::shared_ptr<SavingProbeController> controller, SavingAnswer answer)
    {
        if (answer == SavingAnswer::Done || answer == SavingAnswer::Raises) {
            // The task form: finishing without an exception calls saved, and throwing calls
            // failed.
            saveThen(
                this, std::move(controller), QStringLiteral("Probe save"),
                [answer](std::shared_ptr<SavingProbeController>) -> QCoro::Task<> {
                    co_await QCoro::sleepFor(20ms);
                    if (answer == SavingAnswer::Raises)
                        throw std::runtime_error("no answer");
                },
                &SavingProbeDialog::saved, &SavingProbeDialog::failed);
            return;
        }
        // The bool form: true reaches the first callback and false the second; here both simply
        // forward to saved and failed.
        saveThen(
            this, std::move(controller), QStringLiteral("Probe save"),
            [answer](std::shared_ptr<SavingProbeController>) -> QCoro::Task<bool> {
                co_await QCoro::sleepFor(20ms);
                co_return answer == SavingAnswer::Confirmed;
            },
            [](SavingProbeDialog &dialog) { dialog.saved(); }, [](SavingProbeDialog &dialog) { dialog.failed(); });
    }

private:
    void saved() { ++m_outcome->saved; }
    // Clears the saving state so the test sees the dialog enabled again with its text kept; saved
    // leaves that state alone.
    void failed()
    {
        ++m_outcome->failed;
        setSaving(false);
    }

    std::shared_ptr<SavingOutcome> m_outcome;
    QLineEdit *m_field = nullptr;
};

// A write that raises or gives a value once it has waited.
QCoro::Task<qint64> savingWrite(bool raises)
{
    co_await QCoro::sleepFor(10ms);
    if (raises)
        throw std::runtime_error("boom");
    co_return 42;
}

// The outer optional stays empty until attempt finishes; the inner one is attempt's result, empty
// when the write threw. Shared so it outlives this coroutine, which the test starts and does not
// await.
QCoro::Task<> savingAttemptInto(bool raises, std::shared_ptr<std::optional<std::optional<qint64>>> result)
{
    *result = co_await ControllerAction::attempt(savingWrite(raises), QStringLiteral("Probe write"));
}

// With no expected text any warning fails the test; otherwise exactly one warning is expected,
// matched as the whole escaped message by the anchors.
void expectLogged(const QString &logged)
{
    if (logged.isEmpty())
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(logged)
                                                              + QLatin1Char('$')));
}

} // namespace

// Lets SavingAnswer be stored in a data column and fetched with QFETCH.
Q_DECLARE_METATYPE(SavingAnswer)

class TestDialogSaving : public QObject
{
    Q_OBJECT

private slots:
    void inertUntilTheSaveAnswers_data();
    void inertUntilTheSaveAnswers();
    void aDialogGoneBeforeTheAnswerIsLeftAlone();
    void aWriteGivesItsValueOrNone_data();
    void aWriteGivesItsValueOrNone();
};

void TestDialogSaving::inertUntilTheSaveAnswers_data()
{
    QTest::addColumn<SavingAnswer>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("logged"); // empty: nothing is logged

    QTest::newRow("a save of nothing that ends") << SavingAnswer::Done << true << QString();
    QTest::newRow("a save of nothing that raises")
        << SavingAnswer::Raises << false << QStringLiteral("Probe save failed: no answer");
    QTest::newRow("a confirmed save") << SavingAnswer::Confirmed << true << QString();
    QTest::newRow("a refused save") << SavingAnswer::Refused << false << QString();
}

void TestDialogSaving::inertUntilTheSaveAnswers()
{
    QFETCH(SavingAnswer, answer);
    QFETCH(bool, saved);
    QFETCH(QString, logged);
    expectLogged(logged);

    const std::shared_ptr<SavingProbeController> controller = SavingProbeController::create();
    auto outcome = std::make_shared<SavingOutcome>();
    SavingProbeDialog dialog(outcome);
    dialog.field()->setText(QStringLiteral("typed"));
    dialog.save(controller, answer);

    // Checked right after save returns, before the 20 ms wait in the save ends.
    QVERIFY(dialog.isSaving());
    QVERIFY(!dialog.isEnabled());
    QVERIFY(controller->isLoading());
    QCOMPARE(outcome->saved + outcome->failed, 0);

    QTRY_COMPARE(outcome->saved + outcome->failed, 1);
    QCOMPARE(outcome->saved, saved ? 1 : 0);
    // A use_count back to 1 means the finished save released its copy of the controller.
    QTRY_COMPARE(controller.use_count(), 1L);
    QVERIFY(!controller->isLoading());
    // A failed save leaves the dialog as typed, ready to be sent again.
    if (!saved) {
        QVERIFY(!dialog.isSaving());
        QVERIFY(dialog.isEnabled());
        QCOMPARE(dialog.field()->text(), QStringLiteral("typed"));
    }
}

void TestDialogSaving::aDialogGoneBeforeTheAnswerIsLeftAlone()
{
    std::weak_ptr<SavingProbeController> watched;
    auto outcome = std::make_shared<SavingOutcome>();
    {
        const std::shared_ptr<SavingProbeController> controller = SavingProbeController::create();
        watched = controller;
        auto dialog = std::make_unique<SavingProbeDialog>(outcome);
        dialog->save(controller, SavingAnswer::Done);
    }
    // Only the running save holds the controller now; it ends without the dialog.
    QVERIFY(!watched.expired());
    QTRY_VERIFY(watched.expired());
    // Neither callback ran, since the dialog was destroyed before the save answered.
    QCOMPARE(outcome->saved + outcome->failed, 0);
}

void TestDialogSaving::aWriteGivesItsValueOrNone_data()
{
    QTest::addColumn<bool>("raises");
    QTest::addColumn<QString>("logged");

    QTest::newRow("answered") << false << QString();
    QTest::newRow("raised") << true << QStringLiteral("Probe write failed: boom");
}

void TestDialogSaving::aWriteGivesItsValueOrNone()
{
    QFETCH(bool, raises);
    QFETCH(QString, logged);
    expectLogged(logged);

    auto result = std::make_shared<std::optional<std::optional<qint64>>>();
    // Started without awaiting; QTRY_VERIFY spins the event loop until the coroutine stores its
    // result.
    savingAttemptInto(raises, result);
    QTRY_VERIFY(result->has_value());
    const std::optional<qint64> value = **result;
    QCOMPARE(value.has_value(), !raises);
    if (value)
        QCOMPARE(*value, qint64(42));
}

PDV_TEST_MAIN(TestDialogSaving)
#include "tst_dialog_saving.moc"
