/*
 * Signs in to the demo on a 1024×768 window in each unit and walks through the counter, its
 * dialogs, every section of the home shell and a set of dialogs built by the route factories. At
 * each stop it measures layout problems with screenFitFaults. expectFit does not fail right away:
 * it appends labelled problems to m_faults, and only the final QVERIFY2 fails, with the whole
 * list, so one run reports every screen. The dialog checks go through the navigator stack.
 * expectCounterDialogFits records the stack depth, triggers a request, waits for a dialog on top,
 * measures it, closes it and waits for a page on top again. expectDialogFits shows a prepared
 * dialog and reuses that path with an empty request.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/views/cashier/open_cashier.h"
#include "app/views/home_page.h"
#include "app/views/morvil_pdv.h"
#include "app/views/sales/catalogue_cards.h"
#include "app/views/sales/counter_bottom_bar.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sale_table.h"
#include "app/views/sales/sales_page.h"
#include "app/widgets/success_card.h"
#include "demo_window.h"
#include "support/test_registry.h"

namespace {

// The window size, label boxes and control positions are all measured against this size.
const QSize kScreen(1024, 768);

// Whether widget lies inside a scroll area's viewport: there it may be
// scrolled out of sight and is reached by scrolling.
bool screenFitScrolled(const QWidget *widget)
{
    // Walks up from the parent to just below the window; any ancestor that is the viewport of a
    // scroll area makes the widget scrollable.
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up->parentWidget())
            && qobject_cast<const QAbstractScrollArea *>(up->parentWidget())->viewport() == up)
            return true;
    }
    // No viewport lies between the widget and its window, so it must fit inside the window.
    return false;
}

// Names a widget in messages by its object name, or by its class name when it has none.
QString screenFitName(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// What does not fit a 1024×768 screen in window: the window itself grown past
// it, a single-line label whose text is wider than its box, a shown control
// outside the window.
QStringList screenFitFaults(QWidget *window)
{
    // Flushes queued layout requests and other events so the geometry measured next is current.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QStringList faults;
    if (window->width() > kScreen.width() || window->height() > kScreen.height())
        faults << QStringLiteral("window %1×%2").arg(window->width()).arg(window->height());
    const QRect inside = window->rect();
    // Only visible, single-line, non-empty plain-text labels are measured, since plain font
    // metrics describe only those.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()
            || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        // An ellipsis at the end counts as a problem only when no tooltip gives the full text.
        if (label->text().endsWith(u'…') && label->toolTip().isEmpty())
            faults << QStringLiteral("label %1 \"%2\": elided with no tooltip").arg(screenFitName(label), label->text());
        const QFontMetrics metrics = label->fontMetrics();
        // Each line is measured on its own; two lines of a font 17 px high need a box at least 34
        // px high.
        const QStringList lines = label->text().split(u'\n');
        // A box shorter than its lines cuts the accents of capitals ("Ú").
        if (label->contentsRect().height() < metrics.height() * int(lines.size()))
            faults << QStringLiteral("label %1 \"%2\": %3 px high in %4").arg(screenFitName(label), label->text())
                          .arg(metrics.height() * int(lines.size())).arg(label->contentsRect().height());
        // Where the first line's ink starts: the accent of a capital rises
        // above the font's ascent and is cut when the box begins at it.
        const QRect box = label->contentsRect();
        const int baseline = (label->alignment() & Qt::AlignTop) ? box.top() + metrics.ascent()
                             : (label->alignment() & Qt::AlignBottom)
                                 ? box.bottom() + 1 - metrics.height() * int(lines.size()) + metrics.ascent()
                                 : box.top() + (box.height() - metrics.height() * int(lines.size())) / 2
                                       + metrics.ascent();
        // The tight bounding rect's top is negative above the baseline, so a top of −22 on
        // baseline 21 gives −1, an ink row above the label in its own coordinates.
        const int inkTop = baseline + metrics.tightBoundingRect(lines.first()).top();
        if (inkTop < 0)
            faults << QStringLiteral("label %1 \"%2\": ink %3 px above its box").arg(screenFitName(label), lines.first())
                          .arg(-inkTop);
        for (const QString &line : lines) {
            // Every line's advance must fit the contents width, not only the longest line.
            if (metrics.horizontalAdvance(line) > label->contentsRect().width())
                faults << QStringLiteral("label %1 \"%2\": %3 px in %4").arg(screenFitName(label), line)
                              .arg(metrics.horizontalAdvance(line)).arg(label->contentsRect().width());
        }
    }
    // Buttons, line edits, combo boxes, spin boxes and item views that are visible and not in a
    // scroll viewport must lie wholly inside the window.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const bool isControl = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
                               || qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractSpinBox *>(control)
                               || qobject_cast<QAbstractItemView *>(control);
        if (!isControl || !control->isVisible() || screenFitScrolled(control))
            continue;
        // The control's rectangle is mapped into window coordinates so it can be compared with the
        // window's own rect.
        const QRect rect(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!inside.contains(rect))
            faults << QStringLiteral("control %1 at %2,%3 %4×%5").arg(screenFitName(control))
                          .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    }
    return faults;
}

} // namespace

// Every section of the home shell and the dialogs they open, in the demo
// window on a 1024×768 screen, in both units.
class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MorvilPDV::configure(*qApp); }
    void init()
    {
        // Cleared per data row, so each unit reports only its own problems.
        m_faults.clear();
        m_demo.start();
    }
    void cleanup() { m_demo.stop(); }

    void everyScreenFitsTheScreen_data();
    void everyScreenFitsTheScreen();

private:
    template<class T>
    T *top() const
    {
        return qobject_cast<T *>(m_demo.window().navigator()->top());
    }
    void expectFit(const QString &where);
    // Shows dialog over the shell, checks it once its data came, closes it.
    void expectDialogFits(const QString &where, QWidget *dialog);
    // Checks the dialog the counter opens on request, then closes it.
    template<class Request>
    void expectCounterDialogFits(const QString &where, Request request);

    DemoWindow m_demo;
    QStringList m_faults;
};

void TestScreenFit::expectFit(const QString &where)
{
    // On a loaded machine the last layout pass may still be queued: a fault
    // that is real is still there once it has run.
    QStringList faults;
    // Re-measures for up to 3 s until the list is empty; the last list is kept whatever the
    // outcome, so the return value itself is not needed.
    const bool fits = QTest::qWaitFor([&] {
        faults = screenFitFaults(&m_demo.window());
        return faults.isEmpty();
    }, 3000);
    Q_UNUSED(fits)
    for (const QString &fault : std::as_const(faults))
        m_faults << where + QStringLiteral(": ") + fault;
}

void TestScreenFit::expectDialogFits(const QString &where, QWidget *dialog)
{
    Navigator *navigator = m_demo.window().navigator();
    // The dialog is shown before the generic path runs, so its empty request leaves a dialog
    // already on top.
    navigator->showDialog(dialog);
    expectCounterDialogFits(where, [] {});
}

template<class Request>
void TestScreenFit::expectCounterDialogFits(const QString &where, Request request)
{
    Navigator *navigator = m_demo.window().navigator();
    // Stack depth before the request, to tell when the request pushed something.
    const int below = navigator->count();
    request();
    // Passes when the stack grew, or when the topmost entry is already a dialog, as it is for a
    // dialog shown by expectDialogFits.
    QTRY_VERIFY2_WITH_TIMEOUT(navigator->count() > below || navigator->kindAt(navigator->count() - 1)
                                  == Navigator::Kind::Dialog, qPrintable(where), 10000);
    QWidget *dialog = navigator->top();
    // A fixed pause before measuring the dialog.
    QTest::qWait(300);
    expectFit(where);
    // Waiting until a page is on top again makes every following check start from the shell.
    navigator->close(dialog);
    QTRY_VERIFY(navigator->kindAt(navigator->count() - 1) == Navigator::Kind::Page);
}

void TestScreenFit::everyScreenFitsTheScreen_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("SP") << 0;
    QTest::newRow("MG") << 1;
}

void TestScreenFit::everyScreenFitsTheScreen()
{
    QFETCH(int, unit);
    MorvilPDV &window = m_demo.window();
    // The window is sized before sign-in and again once the home page is up, in case the shell
    // changed its size.
    window.resize(kScreen);
    m_demo.signIn(unit);
    Navigator *navigator = window.navigator();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomePage *>(navigator->currentPage()), 10000);
    auto *home = qobject_cast<HomePage *>(navigator->currentPage());
    window.resize(kScreen);

    // The demo units have no open register: the counter asks for one.
    QTRY_VERIFY_WITH_TIMEOUT(top<OpenCashModal>(), 10000);
    expectFit(QStringLiteral("open register"));
    // Opening a register with an amount brings a success card and then a new home page whose
    // section is the counter.
    QTest::keyClicks(top<OpenCashModal>()->amountField(), QStringLiteral("10000"));
    DemoWindow::click(top<OpenCashModal>()->findChild<QPushButton *>(QStringLiteral("openCashOpenButton")));
    QTRY_VERIFY_WITH_TIMEOUT(top<SuccessCard>(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(top<HomePage>() && qobject_cast<SalesPage *>(top<HomePage>()->section()), 10000);
    // The opening brings a fresh shell.
    home = top<HomePage>();

    // A sale on the counter and its payment dialog with a long amount.
    auto *counter = qobject_cast<SalesPage *>(home->section());
    QVERIFY(counter);
    // The catalogue must have loaded and the counter must report itself visible before typing into
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(!counter->cards().isEmpty(), 10000);
    QTRY_VERIFY(counter->isVisibleReported().value_or(false));
    // Focusing the sale table sends the typed code and Return to it; exactly one sale row must
    // result.
    counter->table()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7891000100103"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(counter->saleRows().count(), 1, 10000);
    expectFit(QStringLiteral("counter"));
    auto *selected = counter->findChild<QLabel *>(QStringLiteral("saleRowSelected"));
    QVERIFY(selected);
    // The selected-row label's visible text must match its accessible name.
    QCOMPARE(selected->text(), selected->accessibleName());
    DemoWindow::click(counter->payButton());
    QTRY_VERIFY(top<SalesModal>());
    // Waits until the payment methods have loaded and the amount field is preselected, so the
    // typed digits replace it with a long amount.
    QTRY_VERIFY_WITH_TIMEOUT(top<SalesModal>()->methodButton(QStringLiteral("Dinheiro")), 10000);
    QTRY_VERIFY(top<SalesModal>()->amountField()->hasSelectedText());
    QTest::keyClicks(top<SalesModal>()->amountField(), QStringLiteral("12345678"));
    expectFit(QStringLiteral("payment"));
    navigator->close(top<SalesModal>());
    QTRY_VERIFY(top<HomePage>());

    auto *bottomBar = counter->findChild<CounterBottomBar *>();
    QVERIFY(bottomBar);
    // The bottom bar's signals are emitted directly to open each counter dialog.
    expectCounterDialogFits(QStringLiteral("register position"), [bottomBar] { emit bottomBar->positionRequested(); });
    expectCounterDialogFits(QStringLiteral("code"), [bottomBar] { emit bottomBar->insertCodeRequested(); });
    expectCounterDialogFits(QStringLiteral("customer picker"), [bottomBar] { emit bottomBar->customerRequested(); });
    expectCounterDialogFits(QStringLiteral("professional picker"),
                            [bottomBar] { emit bottomBar->professionalRequested(); });
    expectCounterDialogFits(QStringLiteral("item picker"),
                            [counter] { emit counter->findChild<CatalogueCards *>()->searchRequested(); });
    // Asks for a discount on row 0, the one sale row added above.
    expectCounterDialogFits(QStringLiteral("discount"), [counter] { emit counter->table()->discountRequested(0); });

    const QStringList sections{QStringLiteral("counter"),  QStringLiteral("sales"),    QStringLiteral("customers"),
                               QStringLiteral("schedule"), QStringLiteral("entries"),  QStringLiteral("registers"),
                               QStringLiteral("materials"), QStringLiteral("products"), QStringLiteral("reports")};
    // Starts at 1 because the counter, index 0, was already measured; the names only label the
    // messages for each index.
    for (int index = 1; index < sections.size(); ++index) {
        home->onItemTapped(index);
        QTest::qWait(300);
        expectFit(sections.at(index));
    }
    // The dialogs the other sections open, on the demo's first records.
    expectDialogFits(QStringLiteral("withdrawal"),
                     Routes::sangriaModal(std::nullopt, QStringLiteral("Sangria"), QStringLiteral("Sangria")));
    // Large amounts and long names test how the dialogs handle wide text.
    expectDialogFits(QStringLiteral("close register"), Routes::closeCashierDialog(123456.78));
    expectDialogFits(QStringLiteral("start amount"), Routes::startAmountDialog(123456.78, 1));
    expectDialogFits(QStringLiteral("reopen register"), Routes::reopenCashierDialog());
    expectDialogFits(QStringLiteral("register details"), Routes::cashierDetails({}));
    expectDialogFits(QStringLiteral("register sales"), Routes::salesCashier({}));
    expectDialogFits(QStringLiteral("delete entry"), Routes::deleteEntryDialog(1));
    // A null parent and a callback that does nothing are enough to build the dialog for measuring.
    expectDialogFits(QStringLiteral("cancel sale"), Routes::cancelSaleDialog(nullptr, [](const QString &) {}));
    expectDialogFits(QStringLiteral("send by e-mail"), Routes::emailSendModal(1));
    expectDialogFits(QStringLiteral("change password"), Routes::changePassword());
    expectDialogFits(QStringLiteral("professional payments"),
                     Routes::detailsModal({}, QStringLiteral("Profissional de Nome Bem Comprido da Silva")));
    expectDialogFits(QStringLiteral("appointment history"), Routes::historyModal({}));
    expectDialogFits(QStringLiteral("weight"), Routes::weightDialog(nullptr, 1.234, [](double) {}));
    expectDialogFits(QStringLiteral("credit"),
                     Routes::creditDialog(nullptr, QStringLiteral("R$ 123.456,78"), [](PaymentDetails) {}));
    expectDialogFits(QStringLiteral("unknown code"), Routes::barcodeErrorDialog());
    expectDialogFits(QStringLiteral("register entries"), Routes::entryPage(1));
    expectDialogFits(QStringLiteral("new finance entry"), Routes::costModal());
    expectDialogFits(QStringLiteral("new customer"), Routes::customerDialog(std::nullopt));
    expectDialogFits(QStringLiteral("customer details"), Routes::customerInfo(1));
    // The demo lists no sale until one is paid: a cancelled one with long texts.
    Sale sale;
    sale.id = 987654;
    sale.createdAt = QDateTime(QDate(2026, 12, 31), QTime(23, 59));
    sale.canceledAt = sale.createdAt;
    sale.status = QStringLiteral("CANCELED");
    sale.subtotal = 123456.78;
    sale.discount = 12345.67;
    sale.total = sale.subtotal - sale.discount;
    sale.customerName = QStringLiteral("Maria Aparecida dos Santos Oliveira Guimarães");
    sale.customerTaxId = QStringLiteral("123.456.789-09");
    sale.accessKey = QStringLiteral("35261212345678000199650010000012341000012345");
    sale.reasonForCancel = QStringLiteral("Cliente desistiu da compra depois de pagar");
    expectDialogFits(QStringLiteral("sale details"), Routes::salesInfo(sale));
    expectDialogFits(QStringLiteral("product stock"), Routes::fit(nullptr, 101, [] {}));
    expectDialogFits(QStringLiteral("material stock"), Routes::fit(nullptr, 401, [] {}));
    expectDialogFits(QStringLiteral("new material"), Routes::newMaterials(nullptr, [] {}));
    expectDialogFits(QStringLiteral("appointment form"),
                     Routes::appointmentNew(QDateTime::currentDateTime(), std::nullopt));
    expectDialogFits(QStringLiteral("appointment details"), Routes::appointmentDetails(1));

    // Back at the counter after the longest list: nothing holds the window grown.
    home->onItemTapped(0);
    QTest::qWait(300);
    expectFit(QStringLiteral("counter again"));
    // Fails once, listing every problem collected across all screens, one per line.
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(u'\n')));
}

PDV_TEST_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
