/*
 * Qt Test suite that checks how the shell's modal dialogs behave: they fit a small window and
 * follow it when it shrinks, grow with content added while open, handle Return, show focus, and
 * block input to what lies beneath them. init builds a fresh ShellFixture for each test, stubs two
 * GET endpoints on its server with JSON lists, then opens it; cleanup destroys it. Data-driven
 * tests carry a DialogFactory column, so each row builds its own dialog, and the private show
 * helper hands it to the fixture's navigator and flushes events before any check. Helpers in the
 * anonymous namespace build model data and measure geometry in window coordinates.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QToolButton>

#include <functional>
#include <memory>

#include "app/models/company.h"
#include "app/models/itens.h"
#include "app/models/sale.h"
#include "app/routes/app_routes.h"
#include "app/views/sales/remove_item_dialog.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/modal_dialog.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

using DialogFactory = std::function<QWidget *()>;

// What a dialog's opener saw: how many times it was called back.
struct Reports {
    int count = 0;
    void operator()() { ++count; }
};

// Builds a sale with id 77 and `lines` identical items named "Item 0", "Item 1", …, each with
// quantity 1 and price and subtotal 10; rows pass 40 for a long details list and 1 for a short
// one.
Sale saleWithLines(int lines)
{
    Sale sale;
    sale.id = 77;
    for (int i = 0; i < lines; ++i) {
        SaleItem item;
        item.itemName = QStringLiteral("Item %1").arg(i);
        item.quantity = 1;
        item.price = 10;
        item.subtotal = 10;
        sale.saleItems.append(item);
    }
    return sale;
}

// Builds a combo whose parts keep quantity and subtotal as strings ("1", "1.00"); comboDetail rows
// use 60 parts for a tall list and 2 for a short one.
Item comboOf(int components)
{
    Item item;
    item.name = QStringLiteral("Combo");
    QList<ComboComponent> parts;
    for (int i = 0; i < components; ++i) {
        ComboComponent part;
        part.itemName = QStringLiteral("Parte %1").arg(i);
        part.qty = QStringLiteral("1");
        part.subtotal = QStringLiteral("1.00");
        parts.append(part);
    }
    item.items = parts;
    return item;
}

// Ids start at 100, so companies(3) yields ids 100, 101 and 102, and the button at index 1 stands
// for id 101, the id fieldsKeepTheirEnter expects in the change_company request.
QList<Company> companies(int count)
{
    QList<Company> list;
    for (int i = 0; i < count; ++i) {
        Company company;
        company.id = 100 + i;
        company.name = QStringLiteral("Unidade %1").arg(i);
        list.append(company);
    }
    return list;
}

// Wraps the list under "content", with ids 1 to count; init registers 40, which is why the "last
// professional" row looks for professionalTile39.
Json professionals(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"id", i + 1}, {"name", "Profissional " + std::to_string(i)}});
    return Json{{"content", list}};
}

// Six methods with ids 1 to 6, wrapped under "content"; the loop bound must match the length of
// names or it reads past the array.
Json paymentMethods()
{
    Json list = Json::array();
    const char *names[] = {"Dinheiro", "Cartão de Crédito", "Cartão de Débito", "PIX", "Boleto", "Vale"};
    for (int i = 0; i < 6; ++i)
        list.push_back({{"id", i + 1}, {"name", names[i]}});
    return Json{{"content", list}};
}

// A single-line sale used by every payment-modal row, so the modal opens with something to pay.
SaleRows oneRow()
{
    SaleRows rows;
    rows.addRow("Corte", 1, 50.0, 201, "Service", 10, false, std::nullopt);
    return rows;
}

// The part of widget that the window shows, in window coordinates: its
// rectangle cut by every ancestor's.
QRect shownPart(const QWidget *widget)
{
    // Example: in a 1024×768 window, a 100×100 widget at window position (0,700) gives a shown
    // part of 100×68 once it is cut by the window's rectangle.
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // Stops before the window itself, whose own rectangle is applied once after the loop; each
    // ancestor's rectangle is mapped into window coordinates before intersecting.
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return shown & window->rect();
}

// Scrolls every area around widget so that it comes into view.
void scrollTo(QWidget *widget)
{
    // Walks every ancestor rather than stopping at the nearest one, so nested scroll areas each
    // scroll; margins of 0 bring the widget in flush with the viewport edge.
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(widget, 0, 0);
    }
}

// The part of widget that a visible scroll bar of an area around it covers,
// in window coordinates; empty when no bar lies over it.
QRect coveredByAScrollBar(const QWidget *widget)
{
    const QWidget *window = widget->window();
    const QRect whole(widget->mapTo(window, QPoint(0, 0)), widget->size());
    QRect covered;
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        // Casting to QAbstractScrollArea also catches item views, whose bars can overlap cells
        // just as a QScrollArea's can.
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w);
        if (!area)
            continue;
        for (const QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            // isVisibleTo(window) counts a bar as visible whenever it would show with the window,
            // even if the window itself is not yet on screen.
            if (bar->isVisibleTo(window))
                covered |= whole & QRect(bar->mapTo(window, QPoint(0, 0)), bar->size());
        }
    }
    return covered;
}

// Whether an area around widget scrolls sideways: a row of buttons that runs
// off the side is cut by the edge or hidden under the bar.
bool scrollsSideways(const QWidget *widget)
{
    const QWidget *window = widget->window();
    // Returns on the first enclosing area whose horizontal bar shows; vertical bars alone do not
    // count.
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w);
        if (area && area->horizontalScrollBar()->isVisibleTo(window))
            return true;
    }
    return false;
}

// Flushes pending events first so a focus change just made has repainted before the widget is
// grabbed.
QImage looks(QWidget *widget)
{
    QApplication::processEvents();
    return widget->grab().toImage();
}

} // namespace

// Registering the std::function type lets QTest::addColumn and QFETCH store a factory in each data
// row.
Q_DECLARE_METATYPE(DialogFactory)

class TestDialogBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fitsASmallWindow_data();
    void fitsASmallWindow();
    void followsTheWindowWhenItShrinks();
    void growsWithContentAddedWhileOpen();

    void returnKey_data();
    void returnKey();
    void fieldsKeepTheirEnter_data();
    void fieldsKeepTheirEnter();
    void notesTakeANewLine();

    void focusedControlShows_data();
    void focusedControlShows();

    void underADialogNothingTakesInput();

private:
    // Events are processed after showing so the dialog has laid out and taken focus before the
    // caller inspects it; the same pointer is returned so a call can be wrapped directly in
    // QPointer or qobject_cast.
    QWidget *show(QWidget *dialog, bool dismissible = true)
    {
        m_fixture->navigator().showDialog(dialog, dismissible);
        QApplication::processEvents();
        return dialog;
    }
    // A destroyed dialog nulls the QPointer, and one still alive but no longer held by the
    // navigator gives a negative index; both count as closed.
    bool isOpen(const QPointer<QWidget> &dialog) const
    {
        return dialog && m_fixture->navigator().indexOf(dialog) >= 0;
    }
    // Key clicks in the Return and Tab tests go to the focus widget, which only follows focus once
    // the window is active.
    void activate()
    {
        m_fixture->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_fixture->window.get()));
    }

    // Recreated in init and reset in cleanup, so each test starts with its own window, navigator
    // and stub server.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestDialogBase::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // The stubs are registered before open so that any request the shell sends while opening or
    // building a dialog finds an answer.
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), 200, professionals(40));
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/payment_methods/list"), 200,
                             paymentMethods());
    m_fixture->open();
}

void TestDialogBase::cleanup()
{
    m_fixture.reset();
}

void TestDialogBase::fitsASmallWindow_data()
{
    QTest::addColumn<DialogFactory>("open");
    // A control the operator must reach; "+" marks one that may need scrolling,
    // a closing "*" every control whose name begins so, each of them whole
    // without scrolling sideways.
    QTest::addColumn<QString>("control");

    // Each row builds a dialog sized to overflow 1024×768 (40 professionals, 40 sale lines, 40
    // sales, 60 combo parts, 120 units, or a text repeated 400 times) and names the control the
    // operator must still reach.
    QTest::newRow("professional picker")
        << DialogFactory([] { return Routes::modalProfessional(nullptr, {}); }) << "modalProfessionalCloseButton";
    QTest::newRow("last professional")
        << DialogFactory([] { return Routes::modalProfessional(nullptr, {}); }) << "+professionalTile39";
    QTest::newRow("payment: debit card") << DialogFactory([] {
        return Routes::salesModal(nullptr, [] {}, {}, oneRow(), 1, 1, 1, std::nullopt);
    }) << "+salesMethod_3";
    QTest::newRow("payment: every method") << DialogFactory([] {
        return Routes::salesModal(nullptr, [] {}, {}, oneRow(), 1, 1, 1, std::nullopt);
    }) << "+salesMethod_*";
    QTest::newRow("payment: finish") << DialogFactory([] {
        return Routes::salesModal(nullptr, [] {}, {}, oneRow(), 1, 1, 1, std::nullopt);
    }) << "salesFinishButton";
    QTest::newRow("sale details") << DialogFactory([] { return Routes::salesInfo(saleWithLines(40)); })
                                  << "salesInfoCloseButton";
    QTest::newRow("register sales") << DialogFactory([] {
        QList<Sale> sales;
        for (int i = 0; i < 40; ++i)
            sales.append(saleWithLines(1));
        return Routes::salesCashier(sales);
    }) << "salesCashierCloseButton";
    QTest::newRow("customer picker") << DialogFactory([] { return Routes::customerPicker(nullptr, {}); })
                                     << "customerPickerNewButton";
    QTest::newRow("item picker") << DialogFactory([] { return Routes::modalProducts(nullptr, {}, {}); })
                                 << "itemPickerCloseButton";
    QTest::newRow("combo details") << DialogFactory([] { return Routes::comboDetail(comboOf(60)); })
                                   << "comboDetailCloseButton";
    QTest::newRow("customer dialog") << DialogFactory([] { return Routes::customerDialog(std::nullopt); })
                                     << "customerSendButton";
    // With 120 units the last button is companyButton119, since the ids and names come from
    // companies(120).
    QTest::newRow("company choice") << DialogFactory([] { return Routes::companySelection(companies(120)); })
                                    << "+companyButton119";
    QTest::newRow("long result") << DialogFactory([] {
        return new ResultDialog(QStringLiteral("Aviso"), QStringLiteral("Uma linha longa. ").repeated(400),
                                QStringLiteral("OK"));
    }) << "resultDialogButton";
}

// At 1024×768 every dialog stays inside the window, and what must be pressed
// shows or comes into view by scrolling.
void TestDialogBase::fitsASmallWindow()
{
    QFETCH(DialogFactory, open);
    QFETCH(QString, control);
    m_fixture->window->resize(1024, 768);
    QApplication::processEvents();

    auto *dialog = qobject_cast<ModalDialog *>(show(open()));
    QVERIFY(dialog);
    // Example: "+salesMethod_*" has 14 characters, so mayScroll and every are both true and mid(1,
    // 14 - 1 - 1) yields "salesMethod_", which matches every payment-method control by prefix.
    const bool mayScroll = control.startsWith(QLatin1Char('+'));
    const bool every = control.endsWith(QLatin1Char('*'));
    const QString name = control.mid(mayScroll ? 1 : 0, control.size() - (mayScroll ? 1 : 0) - (every ? 1 : 0));
    // Searches again on every call, because some controls appear only after the dialog shows and
    // the QTRY below polls this lambda until they do.
    const auto targets = [&] {
        QList<QWidget *> found;
        for (QWidget *child : dialog->findChildren<QWidget *>()) {
            if (every ? child->objectName().startsWith(name) : child->objectName() == name)
                found.append(child);
        }
        return found;
    };
    QTRY_VERIFY(!targets().isEmpty());
    QApplication::processEvents();

    const QRect window = m_fixture->window->rect();
    // The dialog's card, mapped into window coordinates, must lie wholly inside the window's
    // rectangle.
    const QRect card(dialog->mapTo(m_fixture->window.get(), QPoint(0, 0)), dialog->size());
    QVERIFY2(window.contains(card), qPrintable(QStringLiteral("dialog at %1,%2 %3×%4")
                                                   .arg(card.x()).arg(card.y()).arg(card.width()).arg(card.height())));
    for (QWidget *target : targets()) {
        const auto whole = [&] {
            return QRect(target->mapTo(m_fixture->window.get(), QPoint(0, 0)), target->size());
        };
        if (mayScroll)
            QTRY_VERIFY2((scrollTo(target), shownPart(target) == whole()), qPrintable(target->objectName()));
        QVERIFY2(target->isVisibleTo(m_fixture->window.get()), qPrintable(target->objectName()));
        // A control without "+" must be whole with no scrolling at all, and one with "+" must
        // still be whole after the scrolling above.
        QCOMPARE(shownPart(target), whole());
        // A vertical or horizontal bar drawn over a button would hide part of it even when the
        // geometry says it is shown.
        QVERIFY2(coveredByAScrollBar(target).isEmpty(), qPrintable(target->objectName()));
        if (every)
            QVERIFY2(!scrollsSideways(target), qPrintable(target->objectName()));
    }
}

void TestDialogBase::followsTheWindowWhenItShrinks()
{
    auto *dialog = qobject_cast<ModalDialog *>(show(Routes::modalProfessional(nullptr, {})));
    // Waits first for the dialog to take its wide layout at the fixture's starting window size, so
    // the shrink that follows starts from a dialog wider than the new window.
    QTRY_VERIFY(dialog->width() >= 1000);
    m_fixture->window->resize(800, 600);
    QApplication::processEvents();
    // After the window drops to 800×600 the dialog must fit both dimensions and, checked next, sit
    // wholly inside the window.
    QTRY_VERIFY(dialog->width() <= 800 && dialog->height() <= 600);
    QVERIFY(m_fixture->window->rect().contains(
        QRect(dialog->mapTo(m_fixture->window.get(), QPoint(0, 0)), dialog->size())));
}

namespace {

// A bare ModalDialog subclass that can add lines after it opens; the test expects its scroll area
// under the name "growingDialogScroll".
class GrowingTestDialog : public ModalDialog
{
public:
    GrowingTestDialog()
        : ModalDialog(QStringLiteral("growingDialog"), QStringLiteral("Detalhes"))
    {
    }
    // Adds a label to the dialog's body while it may already be shown.
    void addLine(const QString &text) { body()->addWidget(new QLabel(text)); }
};

} // namespace

// Lines that an answer fills in after the dialog opened: the dialog grows to
// show them, where the window has room, instead of scrolling a sliver.
void TestDialogBase::growsWithContentAddedWhileOpen()
{
    auto *dialog = new GrowingTestDialog;
    dialog->addLine(QStringLiteral("Cliente"));
    show(dialog);
    // Lets opening settle so that `before` is the dialog's settled height, not one taken
    // mid-layout.
    QTest::qWait(50);
    auto *scroll = dialog->findChild<QScrollArea *>(QStringLiteral("growingDialogScroll"));
    QVERIFY(scroll);
    const int before = dialog->height();
    for (int i = 0; i < 10; ++i)
        dialog->addLine(QStringLiteral("Linha %1").arg(i));
    // Ten added labels must raise the height by more than 100 pixels, and the vertical bar must
    // then be hidden, so the new lines show without scrolling.
    QTRY_VERIFY(dialog->height() > before + 100);
    QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
}

void TestDialogBase::returnKey_data()
{
    QTest::addColumn<DialogFactory>("open");
    // Each row gives the dialog, the button to focus (empty keeps the dialog's own choice) and
    // whether Return closes it.
    QTest::addColumn<QString>("focus"); // empty: where the dialog puts it
    QTest::addColumn<bool>("closes");

    QTest::newRow("error dialog") << DialogFactory([] { return new ErrorDialog(QStringLiteral("Falhou.")); })
                                  << QString() << true;
    QTest::newRow("result dialog") << DialogFactory([] {
        return new ResultDialog(QStringLiteral("Senha Alterada"), QStringLiteral("Pronto."), QStringLiteral("Ok"));
    }) << QString() << true;
    QTest::newRow("alert") << DialogFactory([] {
        return new AlertDialog(QStringLiteral("stockAlert"), QStringLiteral("Sem estoque"));
    }) << QString() << true;
    QTest::newRow("combo details") << DialogFactory([] { return Routes::comboDetail(comboOf(2)); }) << QString()
                                   << true;
    QTest::newRow("a focused button is the one pressed") << DialogFactory([] {
        return new RemoveItemDialog(QStringLiteral("Corte"), [] {});
    }) << "removeItemDialogCancelButton" << true;
    // Rows with false expect that Return neither closes the dialog nor clicks the focused button,
    // even though that button has focus and is enabled.
    QTest::newRow("register closing: never by Return")
        << DialogFactory([] { return Routes::closeCashierDialog(100); }) << "fecharCaixaConfirmButton" << false;
    QTest::newRow("customer dialog: never by Return")
        << DialogFactory([] { return Routes::customerDialog(std::nullopt); }) << "customerSendButton" << false;
    QTest::newRow("payment: never by Return") << DialogFactory([] {
        return Routes::salesModal(nullptr, [] {}, {}, oneRow(), 1, 1, 1, std::nullopt);
    }) << "salesFinishButton" << false;
    QTest::newRow("sale details: EMITIR NFE never by Return") << DialogFactory([] {
        Sale sale = saleWithLines(1);
        sale.saleItems.first().itemType = QStringLiteral("Product");
        return Routes::salesInfo(sale);
    }) << "salesInfoFiscalButton" << false;
    QTest::newRow("waiting success card: never by Return") << DialogFactory([] {
        auto *card = new SuccessCard(QStringLiteral("Venda concluída com sucesso!"));
        card->addActions({{QStringLiteral(" EMITIR NFE"), QStringLiteral("emitNfeButton"), Qt::black, {}},
                          {QStringLiteral("NOVA VENDA"), QStringLiteral("newSaleButton"), Qt::black,
                           [](SuccessCard *done) { done->closeDialog(); }}});
        return card;
    }) << "newSaleButton" << false;
}

void TestDialogBase::returnKey()
{
    QFETCH(DialogFactory, open);
    QFETCH(QString, focus);
    QFETCH(bool, closes);
    activate();
    const QPointer<QWidget> dialog = show(open());
    if (!focus.isEmpty()) {
        auto *button = dialog->findChild<QPushButton *>(focus);
        QVERIFY(button);
        // Enabled first because a disabled widget cannot take focus or be pressed, which would
        // turn a "never by Return" row into a trivial pass.
        button->setEnabled(true);
        button->setFocus(Qt::TabFocusReason);
    }
    QApplication::processEvents();
    // The real focus widget, not the requested button, gets the key, and it must lie inside the
    // dialog for the check to mean anything.
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target && dialog->isAncestorOf(target));
    std::unique_ptr<QSignalSpy> pressed;
    // The spy exists only when focus rests on a push button; for any other focus widget only
    // whether the dialog stays open is checked.
    if (auto *button = qobject_cast<QPushButton *>(target))
        pressed = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(isOpen(dialog), !closes);
    // For a closing row the focused button must have been clicked exactly once; for the others,
    // never.
    if (pressed)
        QCOMPARE(pressed->size(), closes ? 1 : 0);
}

void TestDialogBase::fieldsKeepTheirEnter_data()
{
    QTest::addColumn<QString>("dialogKind");
    QTest::addColumn<QString>("keys");
    // reports is how many times the dialog's confirm callback must run, or for the unit chooser
    // how many change_company POSTs the server must receive.
    QTest::addColumn<int>("reports");
    QTest::addColumn<bool>("closes");

    // Return in the field confirms once, not once by the field and again by the dialog.
    QTest::newRow("code") << "code" << "789" << 1 << true;
    QTest::newRow("weight") << "weight" << "1500" << 1 << true;
    QTest::newRow("discount: Return applies") << "discount" << "500" << 1 << true;
    // A discount above the dialog's maximum is refused: no callback and the dialog stays open.
    QTest::newRow("discount over the maximum: nothing") << "discount" << "99999" << 0 << false;
    QTest::newRow("remove item") << "remove" << "" << 1 << true;
    QTest::newRow("unit chooser") << "companies" << "" << 1 << true;
}

void TestDialogBase::fieldsKeepTheirEnter()
{
    QFETCH(QString, dialogKind);
    QFETCH(QString, keys);
    QFETCH(int, reports);
    QFETCH(bool, closes);
    activate();
    // Shared so every lambda copies a pointer to one counter that stays readable after the dialog
    // is gone.
    auto counter = std::make_shared<int>(0);
    QWidget *widget = nullptr;
    if (dialogKind == QStringLiteral("code"))
        widget = Routes::codeDialog(this, [counter](const QString &) { ++*counter; });
    else if (dialogKind == QStringLiteral("weight"))
        widget = Routes::weightDialog(this, 0.5, [counter](double) { ++*counter; });
    else if (dialogKind == QStringLiteral("discount"))
        widget = Routes::discountDialog(this, [counter](double) { ++*counter; }, {}, {}, 0, 10, QString(), false);
    else if (dialogKind == QStringLiteral("remove"))
        widget = new RemoveItemDialog(QStringLiteral("Corte"), [counter] { ++*counter; });
    else
        widget = Routes::companySelection(companies(3));
    const QPointer<QWidget> dialog = show(widget);
    QApplication::processEvents();
    if (dialogKind == QStringLiteral("companies")) {
        // The operator tabs to the second unit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("companyButton1"));
    }
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target && dialog->isAncestorOf(target));
    if (!keys.isEmpty()) {
        // Ctrl+A selects any prefilled text so the typed keys replace it instead of appending.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, keys);
    }
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
    if (dialogKind == QStringLiteral("companies")) {
        // Polled because the POST goes out asynchronously after Return; it must arrive exactly
        // once, and its body must carry the chosen unit's id 101.
        QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company"))
                         .size(),
                     reports);
        QCOMPARE(m_fixture->server.lastRequest().json().dump(), Json({{"company_id", 101}}).dump());
    } else {
        QCOMPARE(*counter, reports);
    }
    QCOMPARE(isOpen(dialog), !closes);
}

// "Observações" takes Return as a new line; the register is not closed.
void TestDialogBase::notesTakeANewLine()
{
    activate();
    // Shown as not dismissible, which the navigator receives through show's second argument.
    const QPointer<QWidget> dialog = show(Routes::closeCashierDialog(100), false);
    auto *notes = dialog->findChild<QPlainTextEdit *>(QStringLiteral("fecharCaixaNotesField"));
    QVERIFY(notes);
    notes->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(notes->hasFocus());
    // The spy watches the confirm button so a Return that leaked from the notes field to it would
    // be counted.
    QSignalSpy confirmed(dialog->findChild<QPushButton *>(QStringLiteral("fecharCaixaConfirmButton")),
                         &QPushButton::clicked);
    QTest::keyClicks(notes, QStringLiteral("a"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("b"));
    // The Return between the two letters must land in the text as a line break.
    QCOMPARE(notes->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(confirmed.size(), 0);
    QVERIFY(isOpen(dialog));
}

void TestDialogBase::focusedControlShows_data()
{
    QTest::addColumn<DialogFactory>("open");
    QTest::addColumn<QString>("control");

    // Rows cover a unit button, a close button, a text button and two tables, each found by object
    // name inside its dialog.
    QTest::newRow("unit button") << DialogFactory([] { return Routes::companySelection(companies(3)); })
                                 << "companyButton1";
    QTest::newRow("filled button") << DialogFactory([] { return Routes::codeDialog(nullptr, {}); })
                                   << "codModalCloseButton";
    QTest::newRow("text button") << DialogFactory([] {
        return new ResultDialog(QStringLiteral("Aviso"), QStringLiteral("Texto"), QStringLiteral("OK"));
    }) << "resultDialogButton";
    QTest::newRow("register sales table") << DialogFactory([] {
        return Routes::salesCashier({saleWithLines(1), saleWithLines(1)});
    }) << "salesCashierTable";
    QTest::newRow("register entries table") << DialogFactory([] { return Routes::entryPage(1); }) << "entryTable";
}

// The same control looks different with the focus than without it.
void TestDialogBase::focusedControlShows()
{
    QFETCH(DialogFactory, open);
    QFETCH(QString, control);
    activate();
    QWidget *dialog = show(open());
    auto *target = dialog->findChild<QWidget *>(control);
    QVERIFY(target);
    // StrongFocus is forced so that controls like tables accept setFocus here; clearing focus then
    // gives the unfocused baseline image.
    target->setFocusPolicy(Qt::StrongFocus);
    target->clearFocus();
    const QImage unfocused = looks(target);
    target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(target->hasFocus());
    const QImage focused = looks(target);
    // Both grabs must be the same size so the inequality below compares only appearance.
    QCOMPARE(focused.size(), unfocused.size());
    QVERIFY(focused != unfocused);
}

// Under an open dialog the page takes neither Tab, a click nor an
// assistive tool's press; once it closes the page is live again.
void TestDialogBase::underADialogNothingTakesInput()
{
    activate();
    // The pay button may not exist on the current page; it is checked only when found.
    auto *pay = m_fixture->window->findChild<QPushButton *>(QStringLiteral("payButton"));
    QWidget *page = m_fixture->navigator().currentPage();
    QVERIFY(page);
    // Two dialogs are stacked so the test can check that the lower dialog is blocked too, not only
    // the page.
    const QPointer<QWidget> first = show(Routes::codeDialog(nullptr, {}));
    const QPointer<QWidget> second = show(new ErrorDialog(QStringLiteral("Falhou.")));

    // Thirty Tab presses give focus many chances to escape; each time it must stay inside the top
    // dialog.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && second->isAncestorOf(focus), qPrintable(focus ? focus->objectName() : QString()));
    }
    // The page counts as blocked whether it is disabled itself or through a disabled ancestor.
    QVERIFY(!page->isEnabled() || !page->isEnabledTo(m_fixture->window.get()));
    QVERIFY(!first->isEnabledTo(m_fixture->window.get()));
    if (pay)
        QVERIFY(!pay->isEnabledTo(m_fixture->window.get()));
    QVERIFY(second->isEnabledTo(m_fixture->window.get()));

    // Dialogs close top first: closing the second re-enables the first while the page stays
    // blocked, and closing the first re-enables the page.
    m_fixture->navigator().close(second);
    QApplication::processEvents();
    QVERIFY(first->isEnabledTo(m_fixture->window.get()));
    QVERIFY(!page->isEnabledTo(m_fixture->window.get()));
    m_fixture->navigator().close(first);
    QApplication::processEvents();
    QVERIFY(page->isEnabledTo(m_fixture->window.get()));
}

PDV_TEST_MAIN(TestDialogBase)
#include "tst_dialog_base.moc"
