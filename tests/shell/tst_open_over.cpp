/*
 * Exercises openOver, which shows a dialog above the screen that asks for it. The first test
 * checks which requests are pushed as a Dialog route with a DialogOverlay and which are refused. A
 * refused dialog is deleted at once and the navigator is left unchanged. The second test builds
 * dialogs through Routes factories and checks that a dialog reports back only while its context
 * object lives, and that confirming closes it either way. init gives each test a fresh host, a
 * navigator and one pushed screen, and cleanup deletes them.
 */
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "app/routes/app_routes.h"
#include "app/routes/dialog_overlay.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/appointments/time_picker_dialog.h"
#include "app/views/sales/cod_modal.h"
#include "support/test_registry.h"

namespace {

// Where the screen stands when it asks for a dialog.
enum class OpenOverPlace { OnScreen, UnderDialog, NoNavigator, Gone };

// Builds a dialog reporting to the callback while the context lives.
using OpenOverFactory = std::function<QWidget *(const QObject *context, std::function<void()> report)>;
// Does what the operator does to confirm the dialog.
using OpenOverConfirm = std::function<void(QWidget *dialog)>;

} // namespace

// Registers the column types with QMetaType, which QTest::addColumn and QFETCH need in order to
// store them in the data table.
Q_DECLARE_METATYPE(OpenOverPlace)
Q_DECLARE_METATYPE(OpenOver)
Q_DECLARE_METATYPE(OpenOverFactory)
Q_DECLARE_METATYPE(OpenOverConfirm)

class TestOpenOver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnlyOverAScreenThatCanShowIt_data();
    void opensOnlyOverAScreenThatCanShowIt();
    void callbacksRunOnlyWhileTheirContextLives_data();
    void callbacksRunOnlyWhileTheirContextLives();

private:
    // Searches every DialogOverlay below the host, at any depth, for the one wrapping this dialog,
    // and returns null when none does.
    DialogOverlay *overlayOf(const QWidget *dialog) const
    {
        for (DialogOverlay *overlay : m_host->findChildren<DialogOverlay *>())
            if (overlay->content() == dialog)
                return overlay;
        return nullptr;
    }

    // Owns the navigator as its parent, so deleting it in cleanup removes both.
    QWidget *m_host = nullptr;
    Navigator *m_navigator = nullptr;
    // Held as a QPointer so it reads null once the screen widget is destroyed.
    QPointer<QWidget> m_screen;
};

void TestOpenOver::init()
{
    m_host = new QWidget;
    m_host->resize(800, 600);
    m_navigator = new Navigator(m_host);
    m_screen = new QWidget;
    m_screen->setObjectName(QStringLiteral("screen"));
    m_navigator->push(m_screen);
    m_host->show();
    // The test waits until the window is exposed, so that clicks, key presses and focus checks act
    // on a visible window.
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestOpenOver::cleanup()
{
    delete m_host;
    m_host = nullptr;
}

void TestOpenOver::opensOnlyOverAScreenThatCanShowIt_data()
{
    QTest::addColumn<OpenOverPlace>("place");
    QTest::addColumn<OpenOver>("over");
    QTest::addColumn<bool>("tapOutsideCloses");
    QTest::addColumn<bool>("shown");

    // Both tapOutsideCloses values are tried on a showable screen, so the flag is seen to reach
    // the overlay unchanged.
    QTest::newRow("on screen") << OpenOverPlace::OnScreen << OpenOver::Screen << true << true;
    QTest::newRow("on screen, taps beside ignored") << OpenOverPlace::OnScreen << OpenOver::Screen << false << true;
    // The screen is no longer on top here, so a Screen request is refused, while the Window
    // request below is accepted.
    QTest::newRow("under a dialog") << OpenOverPlace::UnderDialog << OpenOver::Screen << true << false;
    QTest::newRow("under a dialog, over the window") << OpenOverPlace::UnderDialog << OpenOver::Window << true << true;
    QTest::newRow("in no main window") << OpenOverPlace::NoNavigator << OpenOver::Screen << true << false;
    // A screen outside any navigator is refused even with OpenOver::Window.
    QTest::newRow("in no main window, over the window") << OpenOverPlace::NoNavigator << OpenOver::Window << true
                                                        << false;
    QTest::newRow("screen gone") << OpenOverPlace::Gone << OpenOver::Window << true << false;
}

void TestOpenOver::opensOnlyOverAScreenThatCanShowIt()
{
    QFETCH(OpenOverPlace, place);
    QFETCH(OpenOver, over);
    QFETCH(bool, tapOutsideCloses);
    QFETCH(bool, shown);

    // A stack widget with no navigator above it, freed when the test function returns.
    QWidget offWindow;
    const QWidget *screen = m_screen;
    if (place == OpenOverPlace::UnderDialog)
        m_navigator->showDialog(new QWidget);
    else if (place == OpenOverPlace::NoNavigator)
        screen = &offWindow;
    else if (place == OpenOverPlace::Gone)
        screen = nullptr;
    // The route count is read after setup, so the checks measure only what openOver adds. For
    // example, UnderDialog gives 2, so a shown dialog makes 3 and sits at index 2.
    const int routes = m_navigator->count();

    // A QPointer, so the check below can see whether openOver deleted the dialog.
    QPointer<QWidget> dialog = new QWidget;
    QWidget *opened = openOver(screen, dialog, tapOutsideCloses, over);

    if (!shown) {
        QCOMPARE(opened, nullptr);
        // Deleted at once, not left for the caller to clean up.
        QVERIFY(dialog.isNull());
        QCOMPARE(m_navigator->count(), routes);
        return;
    }
    QCOMPARE(opened, dialog.data());
    QCOMPARE(m_navigator->count(), routes + 1);
    QCOMPARE(m_navigator->top(), dialog.data());
    // The new route at the old count must be of kind Dialog, not a screen.
    QCOMPARE(m_navigator->kindAt(routes), Navigator::Kind::Dialog);
    DialogOverlay *overlay = overlayOf(dialog);
    QVERIFY(overlay);
    QCOMPARE(overlay->dismissOnTapOutside(), tapOutsideCloses);
}

void TestOpenOver::callbacksRunOnlyWhileTheirContextLives_data()
{
    QTest::addColumn<OpenOverFactory>("build");
    QTest::addColumn<OpenOverConfirm>("confirm");
    QTest::addColumn<bool>("contextLives");

    // Each factory adapts a Routes builder's typed callback (QString, QTime or none) to the plain
    // report callback, so one test body serves all three dialogs.
    const OpenOverFactory code = [](const QObject *context, std::function<void()> report) {
        return Routes::codeDialog(context, [report](QString) { report(); });
    };
    const OpenOverConfirm typeCode = [](QWidget *dialog) {
        // Types the code into the modal's field and presses Return to submit it.
        auto *field = qobject_cast<codModal *>(dialog)->field();
        QTest::keyClicks(field, QStringLiteral("789"));
        QTest::keyClick(field, Qt::Key_Return);
    };
    const OpenOverFactory time = [](const QObject *context, std::function<void()> report) {
        return Routes::timePicker(context, QTime(9, 30), [report](QTime) { report(); });
    };
    const OpenOverConfirm pickTime = [](QWidget *dialog) {
        qobject_cast<TimePickerDialog *>(dialog)->pick(QTime(10, 0));
    };
    const OpenOverFactory remove = [](const QObject *context, std::function<void()> report) {
        return Routes::removeItemDialog(context, QStringLiteral("Corte"), report);
    };
    const OpenOverConfirm pressOk = [](QWidget *dialog) {
        // Finds the OK button by its object name.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("removeItemDialogOkButton")), Qt::LeftButton);
    };

    QTest::newRow("code, screen lives") << code << typeCode << true;
    QTest::newRow("code, screen gone") << code << typeCode << false;
    QTest::newRow("time, screen lives") << time << pickTime << true;
    QTest::newRow("time, screen gone") << time << pickTime << false;
    QTest::newRow("remove item, screen lives") << remove << pressOk << true;
    QTest::newRow("remove item, screen gone") << remove << pressOk << false;
}

// The dialog outlives the screen that opened it, as when the screen is
// replaced beneath it: what it reports then goes to nobody.
void TestOpenOver::callbacksRunOnlyWhileTheirContextLives()
{
    QFETCH(OpenOverFactory, build);
    QFETCH(OpenOverConfirm, confirm);
    QFETCH(bool, contextLives);

    // The context is separate from the screen, so it can be destroyed while the screen and its
    // dialog stay open.
    auto context = std::make_unique<QObject>();
    // A shared counter, so the copy captured in the callback and the test read the same value.
    auto reports = std::make_shared<int>(0);
    QWidget *dialog = openOver(m_screen, build(context.get(), [reports] { ++*reports; }));
    QVERIFY(dialog);
    QCOMPARE(m_navigator->top(), dialog);
    // Destroying the context before confirming is what should silence the callback.
    if (!contextLives)
        context.reset();

    // Guarded because confirming may delete the dialog.
    const QPointer<QWidget> guard(dialog);
    confirm(dialog);
    QCOMPARE(*reports, contextLives ? 1 : 0);
    // Confirming closes the dialog either way.
    QTRY_VERIFY(guard.isNull() || m_navigator->indexOfRoute(guard) < 0);
}

PDV_TEST_MAIN(TestOpenOver)
#include "tst_open_over.moc"
