/*
 * Exercises Navigator, the stack of pages and dialogs shown inside one host widget, together with
 * what is built on it: DialogOverlay backdrops, ResultDialog, ErrorDialog and SuccessCard, the
 * SnackBarHost queue, and the ControllerRegistry that ties controllers to routes. Each test starts
 * from an 800x600 host holding page "A". Each test checks the stack through describe(), which
 * renders it bottom first with dialogs in brackets. Removed routes are hidden at once but deleted
 * later, so tests poll with QTRY wherever they wait for a deletion. Deleting the host in cleanup
 * must also clear Navigator::instance().
 */
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/controllers/controller.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/dialog_overlay.h"
#include "app/routes/navigator.h"
#include "app/routes/snack_bar_host.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/test_registry.h"

namespace {

class FirstController : public Controller {};
class SecondController : public Controller {};

class LazilyBoundController : public Controller
{
public:
    static std::shared_ptr<LazilyBoundController> create()
    {
        return std::shared_ptr<LazilyBoundController>(new LazilyBoundController);
    }
};

// A screen that binds its controller while it is built, before any window holds it.
class LazilyBoundScreen : public QWidget
{
public:
    LazilyBoundScreen()
        : controller(bindController<LazilyBoundController>(this, &LazilyBoundScreen::refresh))
    {
    }
    // Counts how often the bound controller asks the screen to refresh; one update() must give
    // exactly one call.
    void refresh() { ++refreshes; }

    std::shared_ptr<LazilyBoundController> controller;
    int refreshes = 0;
};

// Every route the tests build is a widget named after its label that holds a line edit named
// "<name>Edit". Scripts can therefore point at a route's own widget ("D") or at one inside it
// ("DEdit"), and focus tests have a field to land on.
QWidget *named(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    auto *edit = new QLineEdit(w);
    edit->setObjectName(name + QStringLiteral("Edit"));
    layout->addWidget(edit);
    return w;
}

// "A B [D]": pages by name, dialogs in brackets, bottom first.
QString describe(const Navigator &navigator)
{
    // For example, pushing B over A and then showing dialog D gives "A B [D]"; a route whose
    // widget is gone shows as "?".
    QStringList parts;
    for (int i = 0; i < navigator.count(); ++i) {
        const QString name = navigator.at(i) ? navigator.at(i)->objectName() : QStringLiteral("?");
        parts << (navigator.kindAt(i) == Navigator::Kind::Dialog ? QStringLiteral("[%1]").arg(name) : name);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void operations_data();
    void operations();
    void removedRoutesAreHiddenAtOnceAndDeleted();
    void routeWidgetDeletedElsewhereTakesItsBackdrop_data();
    void routeWidgetDeletedElsewhereTakesItsBackdrop();
    void tapOutside_data();
    void tapOutside();
    void dialogCloseButtonClosesItsOwnRoute();
    void qdialogFinishingClosesItsRoute();
    void dialogKeepsFocusAndGivesItBack();
    void successCardClosesItsOwnRoute_data();
    void successCardClosesItsOwnRoute();
    void successCardFollowUpNeedsALiveContext();
    void successCardCannotBeDismissed();
    void snackBarsShowOneAtATime();
    void persistentSnackBarStaysUntilClosed();
    void withdrawsPersistentSnackBarsByKey_data();
    void withdrawsPersistentSnackBarsByKey();
    void registryFindsByTypeAndForgetsWithRoute();
    void bindControllerWaitsForTheMainWindow_data();
    void bindControllerWaitsForTheMainWindow();

private:
    // A tap reaches whatever is on top at that point of the window.
    void tapAt(const QPoint &point)
    {
        // The deepest child of the host under the point receives the click, so an overlay or snack
        // bar covering the point takes it instead of the page beneath.
        QWidget *target = m_host->childAt(point);
        if (!target)
            target = m_host;
        // mouseClick expects coordinates local to the widget it clicks, hence the mapping from
        // host coordinates.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(m_host, point));
    }

    QWidget *m_host = nullptr;
    Navigator *m_navigator = nullptr;
};

void TestNavigator::init()
{
    // Each test gets a fresh host and navigator, with page "A" as the first route, which back()
    // never removes.
    m_host = new QWidget;
    m_host->resize(800, 600);
    m_navigator = new Navigator(m_host);
    m_navigator->push(named(QStringLiteral("A")));
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestNavigator::cleanup()
{
    delete m_host;
    m_host = nullptr;
    // Deleting the host also deletes the navigator it owns, and no global instance may outlive it.
    QCOMPARE(Navigator::instance(), nullptr);
}

void TestNavigator::operations_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("onScreen");

    // Each script step is "<operation> <name>". expected is describe()'s output, and onScreen is
    // the page that must be showing.
    QTest::newRow("push") << QStringList{"push B", "push C"} << "A B C" << "C";
    QTest::newRow("replace top page") << QStringList{"push B", "replace C"} << "A C" << "C";
    QTest::newRow("replace the only page") << QStringList{"replace B"} << "B" << "B";
    QTest::newRow("replace a dialog") << QStringList{"dialog D", "replace C"} << "A C" << "C";
    QTest::newRow("replaceAll removes pages and dialogs")
        << QStringList{"push B", "dialog D", "dialog E", "replaceAll C"} << "C" << "C";
    QTest::newRow("back closes a page") << QStringList{"push B", "back"} << "A" << "A";
    QTest::newRow("back closes a dialog, not the page under it")
        << QStringList{"push B", "dialog D", "back"} << "A B" << "B";
    QTest::newRow("back keeps the first page") << QStringList{"back", "back"} << "A" << "A";
    QTest::newRow("popUntilFirst") << QStringList{"push B", "dialog D", "push C", "dialog E", "popUntilFirst"}
                                   << "A" << "A";
    QTest::newRow("popUntilFirst after replaceAll keeps the new first")
        << QStringList{"replaceAll H", "push B", "dialog D", "popUntilFirst"} << "H" << "H";
    // close removes the named route wherever it sits in the stack, not only when it is on top.
    QTest::newRow("close a route under the top")
        << QStringList{"dialog D", "dialog E", "close D"} << "A [E]" << "A";
    QTest::newRow("close a page under a dialog")
        << QStringList{"push B", "dialog D", "close B"} << "A [D]" << "A";
    // The last page is kept even when it is asked to close.
    QTest::newRow("close keeps the last page under a dialog")
        << QStringList{"dialog D", "close A"} << "A [D]" << "A";
    // close only acts on a route's own widget, while closeRouteOf finds the route that contains
    // the widget.
    QTest::newRow("close of a widget inside a route changes nothing")
        << QStringList{"dialog D", "close DEdit"} << "A [D]" << "A";
    QTest::newRow("closeRouteOf a widget inside a dialog")
        << QStringList{"dialog D", "dialog E", "closeRouteOf DEdit"} << "A [E]" << "A";
    QTest::newRow("closeRouteOf a widget inside a page")
        << QStringList{"push B", "closeRouteOf BEdit"} << "A" << "A";
    QTest::newRow("closeRouteOf the route's own widget")
        << QStringList{"dialog D", "closeRouteOf D"} << "A" << "A";
    QTest::newRow("close an unknown widget changes nothing")
        << QStringList{"push B", "close Z"} << "A B" << "B";
    QTest::newRow("dialog over dialog") << QStringList{"dialog D", "dialog E"} << "A [D] [E]" << "A";
    // A page pushed over a dialog hides that dialog, and back reveals the dialog again.
    QTest::newRow("push over a dialog hides it") << QStringList{"dialog D", "push B"} << "A [D] B" << "B";
    QTest::newRow("back to a dialog under a page") << QStringList{"dialog D", "push B", "back"} << "A [D]" << "A";
}

void TestNavigator::operations()
{
    QFETCH(QStringList, script);
    QFETCH(QString, expected);
    QFETCH(QString, onScreen);

    for (const QString &step : std::as_const(script)) {
        // section splits on single spaces, so "closeRouteOf DEdit" gives the op "closeRouteOf" and
        // the arg "DEdit"; a step without a name gives an empty arg.
        const QString op = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1, 1);
        if (op == "push")
            m_navigator->push(named(arg));
        else if (op == "replace")
            m_navigator->replace(named(arg));
        else if (op == "replaceAll")
            m_navigator->replaceAll(named(arg));
        else if (op == "back")
            m_navigator->back();
        else if (op == "popUntilFirst")
            m_navigator->popUntilFirst();
        else if (op == "dialog")
            m_navigator->showDialog(named(arg));
        else if (op == "close")
            m_navigator->close(m_host->findChild<QWidget *>(arg));
        else if (op == "closeRouteOf")
            m_navigator->closeRouteOf(m_host->findChild<QWidget *>(arg));
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(describe(*m_navigator), expected);
    QCOMPARE(m_navigator->currentPage()->objectName(), onScreen);
    QVERIFY(m_navigator->currentPage()->isVisible());
    // On screen: the dialogs routed above the top page, none other.
    int visibleOverlays = 0;
    for (auto *overlay : m_host->findChildren<DialogOverlay *>())
        visibleOverlays += overlay->isVisible() ? 1 : 0;
    // Cuts expected from the last occurrence of the visible page onward and counts the brackets
    // there. For example, "A [D] B" with B on screen leaves "B", so no overlay may be visible; "A
    // [D] [E]" with A on screen keeps everything, so two overlays must be visible.
    const QString abovePage = expected.section(QLatin1Char(' '), int(expected.split(QLatin1Char(' ')).lastIndexOf(onScreen)));
    QCOMPARE(visibleOverlays, int(abovePage.count(QLatin1Char('['))));
}

void TestNavigator::removedRoutesAreHiddenAtOnceAndDeleted()
{
    auto *page = named(QStringLiteral("B"));
    auto *dialog = named(QStringLiteral("D"));
    QPointer<QWidget> pageGuard(page), dialogGuard(dialog);
    m_navigator->push(page);
    m_navigator->showDialog(dialog);
    QVERIFY(dialog->isVisible());
    m_navigator->replaceAll(named(QStringLiteral("C")));
    // Removed routes are hidden synchronously, but their widgets are deleted later, so only the
    // deletion is polled.
    QVERIFY(!page->isVisible());
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY(pageGuard.isNull() && dialogGuard.isNull());
    QCOMPARE(describe(*m_navigator), QStringLiteral("C"));
}

void TestNavigator::routeWidgetDeletedElsewhereTakesItsBackdrop_data()
{
    QTest::addColumn<bool>("qdialog");
    QTest::addColumn<bool>("underAnother");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    // Key 0 means a tap near the host's corner, a positive key is pressed on the focused widget,
    // and -1 means nothing is done after the deletion.
    QTest::newRow("widget, then a tap") << false << false << 0 << "A";
    QTest::newRow("widget, then Escape") << false << false << int(Qt::Key_Escape) << "A";
    QTest::newRow("QDialog, then a tap") << true << false << 0 << "A";
    QTest::newRow("QDialog, then Escape") << true << false << int(Qt::Key_Escape) << "A";
    // The dialog above stays, and still answers a tap outside it.
    QTest::newRow("under another dialog, then a tap") << false << true << 0 << "A";
    QTest::newRow("under another dialog, nothing else") << false << true << -1 << "A [E]";
}

void TestNavigator::routeWidgetDeletedElsewhereTakesItsBackdrop()
{
    QFETCH(bool, qdialog);
    QFETCH(bool, underAnother);
    QFETCH(int, key);
    QFETCH(QString, expected);

    // The dialog is either a QDialog or a plain widget; it is shown as a dismissible dialog and
    // then deleted directly, not through the navigator.
    QWidget *dialog = qdialog ? new QDialog : named(QString());
    dialog->setObjectName(QStringLiteral("D"));
    dialog->setMinimumSize(200, 100);
    m_navigator->showDialog(dialog, true);
    if (underAnother)
        m_navigator->showDialog(named(QStringLiteral("E")), true);

    // The deleted widget's route must leave the stack, and any later tap or key has to land on
    // live widgets.
    delete dialog;
    // Whatever the operator does next must reach live widgets only.
    if (key > 0)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_host, Qt::Key(key));
    else if (key == 0)
        tapAt(QPoint(3, 3));

    QCOMPARE(describe(*m_navigator), expected);
    int visibleOverlays = 0;
    for (auto *overlay : m_host->findChildren<DialogOverlay *>())
        visibleOverlays += overlay->isVisible() ? 1 : 0;
    QCOMPARE(visibleOverlays, int(expected.count(QLatin1Char('['))));
    // The number of visible overlays must match the brackets at once, but the number of existing
    // overlays may lag until deferred deletions run.
    QTRY_COMPARE(int(m_host->findChildren<DialogOverlay *>().size()), int(expected.count(QLatin1Char('['))));
    QVERIFY(m_navigator->currentPage()->isVisible());
}

void TestNavigator::tapOutside_data()
{
    QTest::addColumn<bool>("qdialog");
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<bool>("insideCard");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    for (bool qdialog : {false, true}) {
        const char *kind = qdialog ? "QDialog" : "widget";
        // Each row is added twice, once for a plain widget and once for a QDialog, with the kind
        // in the row name.
        const auto row = [kind](const char *what) -> QTestData & { return QTest::addRow("%s, %s", kind, what); };
        row("dismissible, click outside") << qdialog << true << false << 0 << "A";
        // A click on the dialog itself never dismisses it; only a click on the backdrop does.
        row("dismissible, click on the card") << qdialog << true << true << 0 << "A [D]";
        row("dismissible, Escape") << qdialog << true << false << int(Qt::Key_Escape) << "A";
        // A non-dismissible dialog ignores both the backdrop and Escape.
        row("not dismissible, click outside") << qdialog << false << false << 0 << "A [D]";
        row("not dismissible, Escape") << qdialog << false << false << int(Qt::Key_Escape) << "A [D]";
    }
}

void TestNavigator::tapOutside()
{
    QFETCH(bool, qdialog);
    QFETCH(bool, dismissible);
    QFETCH(bool, insideCard);
    QFETCH(int, key);
    QFETCH(QString, expected);

    QWidget *dialog = nullptr;
    if (qdialog) {
        // Escape typed in a field of a QDialog reaches the dialog itself.
        dialog = new QDialog;
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLineEdit(dialog));
    } else {
        dialog = new QLabel(QStringLiteral("content"));
    }
    dialog->setObjectName(QStringLiteral("D"));
    dialog->setMinimumSize(200, 100);
    m_navigator->showDialog(dialog, dismissible);
    // Showing a QDialog puts focus on its field.
    if (qdialog)
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    auto *overlay = m_host->findChild<DialogOverlay *>();
    QVERIFY(overlay);
    // The backdrop covers the whole host area.
    QCOMPARE(overlay->geometry(), m_host->rect());
    if (key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : overlay, Qt::Key(key));
    } else if (insideCard) {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    }
    QCOMPARE(describe(*m_navigator), expected);
}

void TestNavigator::dialogCloseButtonClosesItsOwnRoute()
{
    // ResultDialog::open shows a titled message with one button as a dialog route and returns that
    // dialog.
    ResultDialog *first = ResultDialog::open(m_navigator, QStringLiteral("Um"), QStringLiteral("primeiro"), QStringLiteral("Ok"));
    first->setObjectName(QStringLiteral("first"));
    ResultDialog *error = ErrorDialog::open(m_navigator, QStringLiteral("falhou"));
    // ErrorDialog fills in its own object name, the title "Erro" and a "Fechar" button.
    QCOMPARE(error->objectName(), QStringLiteral("errorDialog"));
    QCOMPARE(error->title(), QStringLiteral("Erro"));
    QCOMPARE(error->button()->text(), QStringLiteral("Fechar"));
    QCOMPARE(describe(*m_navigator), QStringLiteral("A [first] [errorDialog]"));

    // The lower dialog takes no input while another is over it; closing it
    // (what its button does) closes that dialog only.
    QVERIFY(!first->button()->isEnabledTo(m_host));
    first->closeDialog();
    QCOMPARE(describe(*m_navigator), QStringLiteral("A [errorDialog]"));
    // The error dialog's button closes its own route in the same way, leaving page A alone.
    QTest::mouseClick(error->button(), Qt::LeftButton);
    QCOMPARE(describe(*m_navigator), QStringLiteral("A"));
}

void TestNavigator::qdialogFinishingClosesItsRoute()
{
    auto *dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("Q"));
    QPointer<QDialog> guard(dialog);
    m_navigator->showDialog(dialog);
    QVERIFY(dialog->isVisible());
    // The QDialog is embedded in the host rather than opened as a window of its own.
    QVERIFY(!dialog->isWindow());
    // Accepting finishes the QDialog, which removes its route at once; the widget itself is
    // deleted later.
    dialog->accept();
    QCOMPARE(describe(*m_navigator), QStringLiteral("A"));
    QTRY_VERIFY(guard.isNull());
}

void TestNavigator::dialogKeepsFocusAndGivesItBack()
{
    auto *pageEdit = m_host->findChild<QLineEdit *>(QStringLiteral("AEdit"));
    pageEdit->setFocus();
    QCOMPARE(QApplication::focusWidget(), pageEdit);

    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("D"));
    auto *layout = new QVBoxLayout(dialog);
    auto *one = new QLineEdit(dialog);
    auto *two = new QLineEdit(dialog);
    layout->addWidget(one);
    layout->addWidget(two);
    m_navigator->showDialog(dialog);
    // Showing a dialog moves focus to its first field.
    QCOMPARE(QApplication::focusWidget(), one);

    // Tab never leaves the dialog for the page beneath.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    }
    // Closing the dialog gives focus back to the field that held it before the dialog appeared.
    m_navigator->back();
    QCOMPARE(QApplication::focusWidget(), pageEdit);
}

void TestNavigator::successCardClosesItsOwnRoute_data()
{
    QTest::addColumn<QString>("onTop");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The card's route is closed after its delay even when a dialog or a page sits above it, and
    // whatever is on top stays.
    QTest::newRow("nothing on top") << QString() << "A [successCard]" << "A";
    QTest::newRow("a dialog on top") << "dialog" << "A [successCard] [errorDialog]" << "A [errorDialog]";
    QTest::newRow("a page on top") << "page" << "A [successCard] B" << "A B";
}

void TestNavigator::successCardClosesItsOwnRoute()
{
    QFETCH(QString, onTop);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QObject context;
    bool thenRan = false;
    // The arguments are the navigator, the text, the delay in milliseconds, a context object, and
    // the follow-up to run once the card closes.
    SuccessCard *card = SuccessCard::open(m_navigator, QStringLiteral("Feito"), 50, &context, [&] { thenRan = true; });
    QVERIFY(card);
    QCOMPARE(card->text(), QStringLiteral("Feito"));
    if (onTop == "dialog")
        ErrorDialog::open(m_navigator, QStringLiteral("por cima"));
    else if (onTop == "page")
        m_navigator->push(named(QStringLiteral("B")));
    QCOMPARE(describe(*m_navigator), before);
    // The follow-up runs after the 50 ms delay, and by then the card's route is gone.
    QTRY_VERIFY(thenRan);
    QCOMPARE(describe(*m_navigator), after);
}

void TestNavigator::successCardFollowUpNeedsALiveContext()
{
    auto *context = new QObject;
    bool thenRan = false;
    SuccessCard::open(m_navigator, QStringLiteral("Feito"), 30, context, [&] { thenRan = true; });
    delete context;
    // The card still closes on time; what followed it belonged to the dead context.
    QTRY_COMPARE(describe(*m_navigator), QStringLiteral("A"));
    // Waiting one more delay's worth makes sure the follow-up did not run late.
    QTest::qWait(30);
    QVERIFY(!thenRan);
}

void TestNavigator::successCardCannotBeDismissed()
{
    bool thenRan = false;
    // A delay of 100000 ms keeps the card up for the whole test.
    SuccessCard::open(m_navigator, QStringLiteral("Feito"), 100000, this, [&] { thenRan = true; });
    auto *overlay = m_host->findChild<DialogOverlay *>();
    // A tap on the card's backdrop does not remove it.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(describe(*m_navigator), QStringLiteral("A [successCard]"));
    // Removed with the screens before its delay ends.
    m_navigator->replaceAll(named(QStringLiteral("B")));
    QCOMPARE(describe(*m_navigator), QStringLiteral("B"));
    QVERIFY(!thenRan);
}

void TestNavigator::snackBarsShowOneAtATime()
{
    SnackBarHost *bars = m_navigator->snackBars();
    // Records each time the host starts showing a message.
    QSignalSpy shown(bars, &SnackBarHost::shown);
    m_navigator->showSnackBar(QStringLiteral("primeira"), 80);
    // Shown while the first message is still up, the second waits in the queue.
    m_navigator->showSnackBar(QStringLiteral("segunda"), 80);
    QCOMPARE(bars->currentText(), QStringLiteral("primeira"));
    QCOMPARE(bars->pendingCount(), 1);
    QTRY_COMPARE(bars->currentText(), QStringLiteral("segunda"));
    QCOMPARE(bars->pendingCount(), 0);
    // Each message lasts its 80 ms in turn, then the bar is empty, with shown fired once per
    // message.
    QTRY_COMPARE(bars->currentText(), QString());
    QCOMPARE(shown.count(), 2);
    // A snack bar stays above a dialog shown after it.
    m_navigator->showSnackBar(QStringLiteral("terceira"), 10000);
    m_navigator->showDialog(named(QStringLiteral("D")));
    // Hit-testing the snack bar's centre must find the bar or one of its children, not the
    // dialog's overlay.
    QWidget *hit = m_host->childAt(bars->geometry().center());
    QVERIFY(hit == bars || bars->isAncestorOf(hit));
}

void TestNavigator::persistentSnackBarStaysUntilClosed()
{
    SnackBarHost *bars = m_navigator->snackBars();
    auto *close = bars->findChild<QAbstractButton *>(QStringLiteral("snackBarClose"));
    QVERIFY(close);
    m_navigator->showSnackBar(QStringLiteral("passageira"), 50);
    // Timed snack bars have no visible close button.
    QVERIFY(!close->isVisibleTo(bars));
    QTRY_COMPARE(bars->currentText(), QString());

    m_navigator->showPersistentSnackBar(QStringLiteral("falha fiscal"));
    QCOMPARE(bars->currentText(), QStringLiteral("falha fiscal"));
    QVERIFY(close->isVisibleTo(bars));
    QCOMPARE(close->accessibleName(), QStringLiteral("Fechar aviso"));
    // The close button has an accessible name and takes keyboard focus, so the message can be
    // closed without a mouse.
    QCOMPARE(close->focusPolicy(), Qt::StrongFocus);
    // A timed snack bar is not held back: it takes the bar at once and gives it back.
    m_navigator->showSnackBar(QStringLiteral("depois"), 50);
    // "depois" takes the bar at once, while "falha fiscal" waits as the one pending entry and
    // comes back with its close button after 50 ms.
    QCOMPARE(bars->currentText(), QStringLiteral("depois"));
    QVERIFY(!close->isVisibleTo(bars));
    QCOMPARE(bars->pendingCount(), 1);
    QTRY_COMPARE(bars->currentText(), QStringLiteral("falha fiscal"));
    QVERIFY(close->isVisibleTo(bars));
    // Well past any timed snack bar, and after the screens beneath change.
    QTest::qWait(300);
    m_navigator->replaceAll(named(QStringLiteral("B")));
    // A persistent message survives both elapsed time and a replaceAll of the screens.
    QCOMPARE(bars->currentText(), QStringLiteral("falha fiscal"));
    m_navigator->showPersistentSnackBar(QStringLiteral("outra falha"));
    // A second persistent message waits behind the first instead of replacing it.
    QCOMPARE(bars->currentText(), QStringLiteral("falha fiscal"));
    QCOMPARE(bars->pendingCount(), 1);

    // Closed by keyboard: the next message follows, and stays in turn.
    close->setFocus();
    // Space on the focused close button closes the current message.
    QTest::keyClick(close, Qt::Key_Space);
    QCOMPARE(bars->currentText(), QStringLiteral("outra falha"));
    QVERIFY(close->isVisibleTo(bars));
    // The message that follows does not expire either.
    QTest::qWait(100);
    QCOMPARE(bars->currentText(), QStringLiteral("outra falha"));
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(bars->currentText(), QString());
    QCOMPARE(bars->pendingCount(), 0);
}

// Four lasting snack bars, two of them under one key; withdrawing a key
// closes its own, on screen or waiting, even while a timed one has the bar.
void TestNavigator::withdrawsPersistentSnackBarsByKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("underTimed");
    QTest::addColumn<QStringList>("left");
    // The messages are shown in this order, and each row lists what remains, in order.
    const QStringList all{"falha 1", "falha 2", "falha 1 de novo", "aviso"};
    // Withdrawing "venda-1" closes "falha 1" on screen and "falha 1 de novo" waiting, leaving
    // "falha 2" and then "aviso".
    QTest::newRow("the key on screen") << "venda-1" << false << QStringList{"falha 2", "aviso"};
    QTest::newRow("the key on screen, under a timed one") << "venda-1" << true << QStringList{"falha 2", "aviso"};
    QTest::newRow("a waiting key") << "venda-2" << false << QStringList{"falha 1", "falha 1 de novo", "aviso"};
    QTest::newRow("an unknown key") << "venda-9" << false << all;
    // An empty key matches no message, not even the keyless "aviso".
    QTest::newRow("no key closes nothing") << "" << true << all;
}

void TestNavigator::withdrawsPersistentSnackBarsByKey()
{
    QFETCH(QString, key);
    QFETCH(bool, underTimed);
    QFETCH(QStringList, left);
    SnackBarHost *bars = m_navigator->snackBars();
    auto *close = bars->findChild<QAbstractButton *>(QStringLiteral("snackBarClose"));
    m_navigator->showPersistentSnackBar(QStringLiteral("falha 1"), QStringLiteral("venda-1"));
    m_navigator->showPersistentSnackBar(QStringLiteral("falha 2"), QStringLiteral("venda-2"));
    m_navigator->showPersistentSnackBar(QStringLiteral("falha 1 de novo"), QStringLiteral("venda-1"));
    m_navigator->showPersistentSnackBar(QStringLiteral("aviso"));
    if (underTimed) {
        m_navigator->showSnackBar(QStringLiteral("impresso"), 50);
        QCOMPARE(bars->currentText(), QStringLiteral("impresso"));
    }

    m_navigator->withdrawSnackBars(key);

    if (underTimed)
        QCOMPARE(bars->currentText(), QStringLiteral("impresso"));
    QStringList shown;
    // Closes each remaining message in turn. The loop waits for the close button because, under a
    // timed message, the button appears only once that message has expired.
    for (int i = 0; i < left.size(); ++i) {
        QTRY_VERIFY(close->isVisibleTo(bars));
        shown << bars->currentText();
        QTest::mouseClick(close, Qt::LeftButton);
    }
    QCOMPARE(shown, left);
    QCOMPARE(bars->currentText(), QString());
    QCOMPARE(bars->pendingCount(), 0);
}

void TestNavigator::registryFindsByTypeAndForgetsWithRoute()
{
    ControllerRegistry &registry = m_navigator->controllers();
    auto *page = named(QStringLiteral("B"));
    m_navigator->push(page);
    // put ties a controller to the route that holds the given widget, and find looks controllers
    // up by type.
    auto first = registry.put(std::make_shared<FirstController>(), page);
    QCOMPARE(registry.find<FirstController>(), first);
    QCOMPARE(registry.find<SecondController>(), nullptr);

    auto *dialog = named(QStringLiteral("D"));
    m_navigator->showDialog(dialog);
    // Bound through a field inside the dialog, the controller still belongs to the dialog's route.
    auto inDialog = registry.put(std::make_shared<FirstController>(), dialog->findChild<QLineEdit *>());
    auto second = registry.put(std::make_shared<SecondController>(), dialog);
    // With two FirstControllers registered, find returns the one bound inside the dialog.
    QCOMPARE(registry.find<FirstController>(), inDialog);
    QCOMPARE(registry.find<SecondController>(), second);

    m_navigator->back();
    // Closing the dialog drops its two entries; the removal is deferred, hence the polling.
    QTRY_COMPARE(registry.count(), 1);
    QCOMPARE(registry.find<FirstController>(), first);
    QCOMPARE(registry.find<SecondController>(), nullptr);

    m_navigator->replaceAll(named(QStringLiteral("C")));
    QTRY_COMPARE(registry.count(), 0);
    QCOMPARE(registry.find<FirstController>(), nullptr);
    // The controller lives on while someone else holds it.
    QVERIFY(first.use_count() >= 1);
}

void TestNavigator::bindControllerWaitsForTheMainWindow_data()
{
    QTest::addColumn<bool>("asDialog");
    QTest::addColumn<bool>("shownAloneFirst");
    QTest::newRow("page") << false << false;
    QTest::newRow("dialog") << true << false;
    // A screen first shown as a top-level window of its own must still be registered once it
    // becomes a route.
    QTest::newRow("page shown in a window of its own first") << false << true;
}

void TestNavigator::bindControllerWaitsForTheMainWindow()
{
    QFETCH(bool, asDialog);
    QFETCH(bool, shownAloneFirst);
    ControllerRegistry &registry = m_navigator->controllers();
    auto *screen = new LazilyBoundScreen;
    // The controller exists as soon as the screen is constructed, yet nothing enters the registry
    // before the screen becomes a route.
    QVERIFY(screen->controller);
    if (shownAloneFirst) {
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
    }
    QCOMPARE(registry.count(), 0);

    if (asDialog)
        m_navigator->showDialog(screen);
    else
        m_navigator->push(screen);
    // Registration happens later, so it is polled.
    QTRY_COMPARE(registry.find<LazilyBoundController>(), screen->controller);
    QCOMPARE(registry.count(), 1);
    // update() reaches the screen's refresh through the binding.
    screen->controller->update();
    QCOMPARE(screen->refreshes, 1);

    // Shown again, it is not put twice; it leaves with its route.
    screen->hide();
    screen->show();
    // Hiding and showing the screen does not register its controller a second time.
    QCOMPARE(registry.count(), 1);
    m_navigator->back();
    QTRY_COMPARE(registry.count(), 0);
}

PDV_TEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
