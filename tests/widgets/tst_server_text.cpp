/*
 * Checks that text supplied by the server or an operator shows as the literal characters typed, on
 * labels, a customer card, tooltips and buttons, across many screens. Each case gets a fresh
 * ShellFixture in init, with a token written to settings, and drops it in cleanup, which takes
 * every screen built in the case along with it. The builder functions take the fixture and the
 * text and set up canned server replies or model values that carry the text. They then show a
 * screen, either as a dialog over the routes or as a window of the fixture, and return the widget
 * to search. The data functions pair each builder with the object names of the labels to check and
 * the pattern those labels read.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/models/appointments.h"
#include "app/models/customers.h"
#include "app/models/itens.h"
#include "app/models/position_cashier.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/sale_rows.h"
#include "app/routes/app_routes.h"
#include "app/routes/snack_bar_host.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/appointments/history_modal.h"
#include "app/views/footer.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/combo_detail_modal.h"
#include "app/views/sales/counter_bottom_bar.h"
#include "app/views/sales/customer_results.h"
#include "app/views/sales/customer_results_model.h"
#include "app/views/sales/customer_results_view.h"
#include "app/views/sales/payment_history_panel.h"
#include "app/views/sales/product_tile.h"
#include "app/views/sales/professional_tile.h"
#include "app/views/sales/sale_panel.h"
#include "app/views/schedule/professional_row.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/row_action_bar.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

// Named, not anonymous: the folder's files compile as one unit in the CI build.
namespace ServerTextScreens {

// Builds a screen that shows the text given where the server or an operator
// would put it, and returns the widget to look into. Every screen goes into
// the fixture's window, which goes with it after each case.
using ServerTextScreen = std::function<QWidget *(ShellFixture &, const QString &)>;

// Names, e-mails and notes as a hostile server or operator may write them:
// markup that would fake a badge, and an image that would read a local file.
const QList<std::pair<const char *, QString>> kHostileTexts{
    {"bold", QStringLiteral("<b>x</b>")},
    {"local image", QStringLiteral("<img src=\"file:///etc/hostname\">")},
    {"fake badge", QStringLiteral("<font size=7 color=green>CONFIRMADO</font>")},
};

// Shows widget as a dialog over the window's routes.
QWidget *overRoutes(ShellFixture &fixture, QWidget *widget)
{
    // The widget is handed to the navigator as a dialog and returned unchanged, for the caller to
    // search.
    fixture.navigator().showDialog(widget, true);
    return widget;
}

// A widget of the window, shown with room for its texts.
QWidget *inWindow(ShellFixture &fixture, QWidget *widget)
{
    // The widget is parented to the fixture's window but flagged as a window of its own, so it
    // shows apart from the routes yet goes away with the fixture.
    widget->setParent(fixture.window.get(), Qt::Window);
    widget->resize(900, 300);
    widget->show();
    return widget;
}

QLabel *labelNamed(QWidget *widget, const QString &name)
{
    // Searches every descendant of widget by object name and returns null when none matches.
    return widget->findChild<QLabel *>(name);
}

// Waits until the label exists and shows text.
bool shows(QWidget *widget, const QString &name, const QString &text)
{
    // Polls while the event loop runs, since labels filled from server replies appear later.
    // Returns false if QTest::qWaitFor's timeout passes without the text showing.
    return QTest::qWaitFor([&] {
        QLabel *label = labelNamed(widget, name);
        return label && label->text() == text;
    });
}

Json contactDetails(const std::string &text)
{
    // Every text field of the contact carries the text; id 7 matches the path under which
    // customerDetails serves it.
    return {{"id", 7},
            {"short_name", text},
            {"federal_tax_id", text},
            {"emails", Json::array({{{"address", text}}})},
            {"birthdate", "1990-05-20"},
            {"phones", Json::array({{{"number", text}}})},
            {"address", text}};
}

QWidget *appointmentDetails(ShellFixture &fixture, const QString &text)
{
    const std::string value = text.toStdString();
    FakeBackOffice &server = fixture.server;
    // Canned replies for the users, services and appointments lists. The professional with id 7,
    // the service with id 3, and the appointment's customer fields and note all carry the text,
    // and the appointment points at those ids.
    server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), 200,
                  {{"content", Json::array({{{"id", 7}, {"name", value}, {"profile", "PROFESSIONAL"}}})}});
    server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/services/list"), 200,
                  {{"content", Json::array({{{"id", 3}, {"name", value}, {"amount", "50.00"}}})}});
    server.onJson(QStringLiteral("GET"), QStringLiteral("/appointments"), 200,
                  {{"appointments", Json::array({{{"id", 5},
                                                  {"customer_id", 11},
                                                  {"customer_name", value},
                                                  {"customer_phone", value},
                                                  {"customer_email", value},
                                                  {"note", value},
                                                  {"professional_id", 7},
                                                  {"service_id", 3},
                                                  {"status", "SCHEDULED"},
                                                  {"started_at", "2024-05-10T13:00:00.000Z"},
                                                  {"ended_at", "2024-05-10T14:00:00.000Z"},
                                                  {"created_by_id", 7},
                                                  {"created_at", "2024-05-01T10:20:00.000Z"}}})}});
    QWidget *details = overRoutes(fixture, Routes::appointmentDetails(5));
    // Waiting on the service label shows the replies have been applied. On timeout this only
    // warns, and the label checks that follow then fail.
    if (!shows(details, QStringLiteral("appointmentDetailsService"), text))
        qWarning("the appointment's service never showed");
    return details;
}

QWidget *customerDetails(ShellFixture &fixture, const QString &text)
{
    fixture.server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/contacts/7"), 200,
                          {{"content", contactDetails(text.toStdString())}});
    QWidget *details = overRoutes(fixture, Routes::customerInfo(7));
    // The first customer value is waited on before the labels are checked, since it fills only
    // after the reply.
    if (!shows(details, QStringLiteral("customerInfoValue0"), text))
        qWarning("the customer's details never showed");
    return details;
}

QWidget *historyEntry(ShellFixture &fixture, const QString &text)
{
    // Only the user name carries the text. The changes text is fixed markup that does not contain
    // any of the texts tested, so it is not among the labels checked.
    AppoitmentModel entry;
    entry.userName = text;
    entry.changesText = QStringLiteral("<p>Status</p>");
    entry.createdAt = QDateTime(QDate(2024, 5, 10), QTime(13, 5));
    return overRoutes(fixture, new HistoryModal({entry}));
}

QWidget *saleDetails(ShellFixture &fixture, const QString &text)
{
    // The customer, the cancel reason and the salesman's name all carry the text, matching the
    // three labels the data lists for this screen.
    Sale sale;
    sale.id = 90;
    sale.status = QStringLiteral("CANCELED");
    sale.customerName = text;
    sale.reasonForCancel = text;
    Professional salesman;
    salesman.id = 7;
    salesman.name = text;
    sale.salesman = salesman;
    return overRoutes(fixture, Routes::salesInfo(sale));
}

Customer serverTextCustomer(const QString &text)
{
    Customer customer;
    customer.id = 7;
    customer.shortName = text;
    customer.federalTaxId = text;
    customer.email = text;
    customer.phone = text;
    return customer;
}

QWidget *footer(ShellFixture &fixture, const QString &text)
{
    // The settings are written before the footer is built. The data expects footerOperator to read
    // "Usuário: %1" and footerUnit to read "Unidade: %1", from the operator name and from the name
    // of company 1.
    ShellFixture::write("operatorName", text.toStdString());
    ShellFixture::write("companyId", 1);
    ShellFixture::write("companies", Json::array({{{"id", 1}, {"name", text.toStdString()}}}));
    return inWindow(fixture, new CustomFooter);
}

QWidget *scheduleProfessional(ShellFixture &fixture, const QString &text)
{
    Professional professional;
    professional.id = 7;
    professional.name = text;
    return inWindow(fixture, new ProfessionalRow(professional));
}

QWidget *professionalPicker(ShellFixture &fixture, const QString &text)
{
    Professional professional;
    professional.id = 7;
    professional.name = text;
    return inWindow(fixture, new ProfessionalTile(professional, 0));
}

QWidget *salePanel(ShellFixture &fixture, const QString &text)
{
    // The operator, professional and customer all carry the text. No label is listed whole for
    // this screen, so only the labels that contain the text are checked.
    auto *panel = new SalePanel;
    panel->setOperator(text, QString());
    panel->setProfessional(text, QString());
    panel->setCustomer(11, text);
    return inWindow(fixture, panel);
}

Item comboNamed(const QString &text)
{
    // A combo whose own name and whose only component's name are both the text, so the tile and
    // the detail screen show it either way.
    Item item;
    item.id = 4;
    item.name = text;
    item.type = QStringLiteral("Combo");
    item.price = QStringLiteral("10.00");
    ComboComponent component;
    component.itemId = 5;
    component.itemName = text;
    component.qty = QStringLiteral("1");
    item.items = QList<ComboComponent>{component};
    return item;
}

QWidget *itemTile(ShellFixture &fixture, const QString &text)
{
    return inWindow(fixture, new ItemPicker::ProductTile(comboNamed(text), 1.0));
}

QWidget *catalogueCard(ShellFixture &fixture, const QString &text)
{
    // Only the name carries the text; longer names are cut, which is why this screen's data skips
    // texts past CardItem::kNameLimit.
    return inWindow(fixture, new CardItem(text, QStringLiteral("Dísponivel"), QString(), 0, 10.0, {}));
}

QWidget *comboDetails(ShellFixture &fixture, const QString &text)
{
    return overRoutes(fixture, new ComboDetailModal(comboNamed(text)));
}

QWidget *scannedCode(ShellFixture &fixture, const QString &text)
{
    auto *bar = new CounterBottomBar;
    bar->showCode(text);
    return inWindow(fixture, bar);
}

QWidget *paymentList(ShellFixture &fixture, const QString &text)
{
    auto *panel = new PaymentHistoryPanel;
    panel->showPayments({PaymentHistoryPanel::label(text, QStringLiteral("10.00"))}, true);
    return inWindow(fixture, panel);
}

PositionCashier registerOpenedBy(const QString &text)
{
    // The opener, the note and the one payment's name carry the text, for both register screens
    // below.
    PositionCashier position;
    position.id = 1;
    position.openedBy = text;
    position.note = text;
    PositionPayment payment;
    payment.id = 1;
    payment.name = text;
    payment.total = QStringLiteral("10.00");
    position.payments = {payment};
    return position;
}

QWidget *registerPosition(ShellFixture &fixture, const QString &text)
{
    return overRoutes(fixture, Routes::positionModal({registerOpenedBy(text)}, {}));
}

QWidget *registerDetails(ShellFixture &fixture, const QString &text)
{
    return overRoutes(fixture, Routes::cashierDetails({registerOpenedBy(text)}));
}

QWidget *selectedRow(ShellFixture &fixture, const QString &text)
{
    // The bar has no actions and the prefix "rows"; the data expects its label under rowsSelected.
    // The text is passed twice to showRow once the bar is shown.
    auto *bar = new RowActionBar({}, QStringLiteral("rows"));
    QWidget *shown = inWindow(fixture, bar);
    bar->showRow({}, text, text);
    return shown;
}

QWidget *errorMessage(ShellFixture &fixture, const QString &text)
{
    return overRoutes(fixture, new ErrorDialog(text));
}

QWidget *alertMessage(ShellFixture &fixture, const QString &text)
{
    return overRoutes(fixture, new AlertDialog(QStringLiteral("alert"), text));
}

QWidget *successMessage(ShellFixture &fixture, const QString &text)
{
    return overRoutes(fixture, new SuccessCard(text));
}

QWidget *snackBar(ShellFixture &fixture, const QString &text)
{
    // The snack bar goes through the navigator, and the widget that holds snack bars is returned
    // for searching.
    fixture.navigator().showSnackBar(text);
    return fixture.navigator().snackBars();
}

// The text a label shows, as a reader of the screen sees it.
QString shownText(const QLabel *label)
{
    return AccessibleLabel::plainText(label);
}

// A button's text as it paints: "&&" shows one "&", a lone "&" marks the
// shortcut's letter and is not shown.
QString shownButtonText(const QString &text)
{
    // Walks the button text as Qt paints it. "A&&&&B" shows as "A&&B", "Loja &&" shows as "Loja
    // &", and a lone "&" at the very end is dropped.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && ++i >= text.size())
            break;
        shown += text.at(i);
    }
    return shown;
}

// Buttons that carry a name from the server, and where to find them.
using ServerTextButton = std::function<QPushButton *(ShellFixture &, const QString &)>;

QPushButton *companyChoice(ShellFixture &fixture, const QString &text)
{
    Company company;
    company.id = 1;
    company.name = text;
    QWidget *dialog = overRoutes(fixture, new CompanySelectionDialog({company}));
    // The first company's button is named companyButton0.
    return dialog->findChild<QPushButton *>(QStringLiteral("companyButton0"));
}

QPushButton *paymentMethod(ShellFixture &fixture, const QString &text)
{
    // The payment methods reply lists one method, id 1, named by the text. A sale with one row is
    // opened so that the sales modal lists its methods.
    fixture.server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/payment_methods/list"), 200,
                          {{"content", nlohmann::ordered_json::array({{{"id", 1}, {"name", text.toStdString()}}})}});
    SaleRows sale;
    sale.addRow("Corte", 1, 10.0, 201, "Service", 10, false, std::nullopt);
    QWidget *dialog =
        overRoutes(fixture, Routes::salesModal(nullptr, [] {}, {}, std::move(sale), 5, 6, 3, std::nullopt));
    QPushButton *button = nullptr;
    // Polls until the method's button, named after its id, appears once the reply has loaded. Null
    // on timeout, which makes the case's QVERIFY fail.
    if (!QTest::qWaitFor([&] { return (button = dialog->findChild<QPushButton *>(QStringLiteral("salesMethod_1"))); }))
        return nullptr;
    return button;
}

} // namespace ServerTextScreens

using namespace ServerTextScreens;

// Declaring the std::function aliases as metatypes lets them serve as QTest data columns.
Q_DECLARE_METATYPE(ServerTextScreens::ServerTextScreen)
Q_DECLARE_METATYPE(ServerTextScreens::ServerTextButton)

class TestServerText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void labelsShowServerTextAsTyped_data();
    void labelsShowServerTextAsTyped();
    void customerCardsDrawServerTextAsTyped_data();
    void customerCardsDrawServerTextAsTyped();
    void toolTipsShowServerTextAsTyped_data();
    void toolTipsShowServerTextAsTyped();
    void buttonsShowServerTextAsTyped_data();
    void buttonsShowServerTextAsTyped();

private:
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestServerText::init()
{
    // A new fixture for each case, so settings and server replies from one case do not reach the
    // next.
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    // Written after open, so the token is in settings before any screen is built.
    ShellFixture::write("authToken", "token-1");
}

void TestServerText::cleanup()
{
    // Resetting destroys the fixture and, with its window, every screen the case built.
    m_fixture.reset();
}

void TestServerText::labelsShowServerTextAsTyped_data()
{
    QTest::addColumn<ServerTextScreen>("screen");
    QTest::addColumn<QString>("text");
    // Labels that show the text whole (others may show it within more).
    QTest::addColumn<QStringList>("whole");
    // How the listed labels read, %1 standing for the text.
    QTest::addColumn<QString>("reads");

    struct Screen {
        const char *name;
        ServerTextScreen build;
        QStringList whole;
        QString reads;
        // The screen shows only the first characters of a long text (or elides it).
        bool cuts = false;
    };
    const QList<Screen> screens{
        {"appointment details", appointmentDetails,
         {"appointmentDetailsCustomer", "appointmentDetailsPhone", "appointmentDetailsEmail",
          "appointmentDetailsProfessional", "appointmentDetailsService", "appointmentDetailsNote",
          "appointmentDetailsCreatedBy"},
         "%1"},
        {"appointment history user", historyEntry, {"historyUser0"}, "%1"},
        {"sale details", saleDetails, {"salesInfoCustomer", "salesInfoSalesman", "salesInfoReason"}, "%1"},
        {"customer details", customerDetails,
         {"customerInfoValue0", "customerInfoValue1", "customerInfoValue2", "customerInfoValue4"}, "%1"},
        {"footer operator", footer, {"footerOperator"}, "Usuário: %1"},
        {"footer unit", footer, {"footerUnit"}, "Unidade: %1"},
        {"schedule professional row", scheduleProfessional, {}, "%1"},
        {"professional picker tile", professionalPicker, {"professionalName"}, "%1"},
        {"sale panel names", salePanel, {}, "%1"},
        {"item picker tile", itemTile, {"productTileName"}, "%1"},
        {"catalogue card", catalogueCard, {}, "%1", true},
        {"combo details", comboDetails, {"comboDetailTitle"}, "Detalhes de %1"},
        {"scanned code", scannedCode, {"shownCodeLabel"}, "CÓDIGO: %1"},
        {"payment list", paymentList, {}, "%1", true},
        {"register position", registerPosition, {"positionPaymentName0"}, "%1"},
        {"register details", registerDetails, {"cashierDetailsOpenedBy", "cashierDetailsNote"}, "%1"},
        {"selected row", selectedRow, {"rowsSelected"}, "%1", true},
        {"error message", errorMessage, {"resultDialogText"}, "%1"},
        {"alert message", alertMessage, {"alertText"}, "%1"},
        {"success message", successMessage, {"successCardText"}, "%1"},
        {"snack bar", snackBar, {"snackBarText"}, "%1"},
    };
    for (const Screen &screen : screens) {
        for (const auto &[kind, text] : kHostileTexts) {
            // A screen that cuts long text cannot show a text longer than CardItem::kNameLimit
            // whole, so those pairs are left out.
            if (screen.cuts && text.size() > CardItem::kNameLimit)
                continue;
            QTest::addRow("%s, %s", screen.name, kind) << screen.build << text << screen.whole << screen.reads;
        }
    }
}

// Every label that shows the text shows it as plain text, character for
// character: no markup read, no image loaded.
void TestServerText::labelsShowServerTextAsTyped()
{
    QFETCH(ServerTextScreen, screen);
    QFETCH(QString, text);
    QFETCH(QStringList, whole);
    QFETCH(QString, reads);

    // Held in a QPointer, so that a widget deleted during building fails the check below instead
    // of crashing it.
    QPointer<QWidget> widget = screen(*m_fixture, text);
    QVERIFY(widget);
    for (const QString &name : std::as_const(whole)) {
        QLabel *label = nullptr;
        // The label may exist only after a reply arrives, hence the retry.
        QTRY_VERIFY2((label = labelNamed(widget, name)), qPrintable(name));
        QTRY_COMPARE(label->text(), reads.arg(text));
        // Plain-text format is what keeps markup from being read; shownText then confirms that a
        // screen reader gets the same characters.
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(name));
        QCOMPARE(shownText(label), reads.arg(text));
    }
    // Beyond the named labels, every label whose text contains the text must also be plain text,
    // and so must the widget itself when it is a label.
    QList<QLabel *> labels = widget->findChildren<QLabel *>();
    if (auto *self = qobject_cast<QLabel *>(widget.data()))
        labels << self;
    int showing = 0;
    for (const QLabel *label : std::as_const(labels)) {
        if (!label->text().contains(text))
            continue;
        ++showing;
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        QCOMPARE(shownText(label), label->text());
    }
    // At least one label must show the text, so screens with no named labels still check
    // something.
    QVERIFY(showing > 0);
}

void TestServerText::customerCardsDrawServerTextAsTyped_data()
{
    QTest::addColumn<QString>("text");
    for (const auto &[kind, text] : kHostileTexts)
        QTest::newRow(kind) << text;
}

// A found customer's card draws its name, tax id, e-mail and phone as typed,
// and is read under its name as typed.
void TestServerText::customerCardsDrawServerTextAsTyped()
{
    QFETCH(QString, text);
    auto *results = new CustomerResults(QStringLiteral("customerSearch"));
    inWindow(*m_fixture, results);
    // Results are shown for one customer whose name, tax id, e-mail and phone are all the text.
    results->showResults(QStringLiteral("Ma"), {serverTextCustomer(text)}, nullptr);
    CustomerResultsView *list = results->view();
    QTRY_VERIFY(list->isVisible());
    // The model's first index reads the name as typed.
    QCOMPARE(list->model()->index(0, 0).data().toString(), text);
    QStringList details;
    // The card's laid-out details hold the other three fields, each as typed.
    for (const CustomerCardDelegate::Detail &detail : list->cardLayout(0).details)
        details << detail.text;
    QCOMPARE(details, (QStringList{text, text, text}));
    // The list's first accessible child is the card, which must be read by the name alone.
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(list)->child(0);
    QVERIFY(card);
    QCOMPARE(card->text(QAccessible::Name), text);
}

void TestServerText::toolTipsShowServerTextAsTyped_data()
{
    QTest::addColumn<QString>("name");
    for (const auto &[kind, text] : kHostileTexts)
        QTest::newRow(kind) << text;
    // Besides the texts above: an ampersand with a less-than, escaped markup whose entities must
    // show literally rather than decoded, and a plain name.
    QTest::newRow("ampersand and less-than") << "Tom & Jerry <3";
    QTest::newRow("markup written escaped") << "Kit &lt;b&gt;Verão&lt;/b&gt;";
    QTest::newRow("plain") << "Shampoo Hidratante 300ml";
}

// A catalogue card's name is cut to fit; its tooltip shows the whole name as typed.
void TestServerText::toolTipsShowServerTextAsTyped()
{
    QFETCH(QString, name);
    QWidget *card = catalogueCard(*m_fixture, name);
    auto *label = labelNamed(card, QStringLiteral("cardItemName"));
    QVERIFY(label);
    // A point just inside the label's top-left corner, also given in global coordinates for where
    // the tip shows.
    const QPoint at(2, 2);
    QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
    QApplication::sendEvent(label, &help);
    QLabel *tip = nullptr;
    // Qt shows tooltips in a top-level label named "qtooltip_label", so the visible one is looked
    // for among the top-level widgets.
    QTRY_VERIFY([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("qtooltip_label") && top->isVisible())
                tip = qobject_cast<QLabel *>(top);
        }
        return tip != nullptr;
    }());
    QCOMPARE(shownText(tip), name);
}

void TestServerText::buttonsShowServerTextAsTyped_data()
{
    QTest::addColumn<ServerTextButton>("button");
    QTest::addColumn<QString>("name");
    const QList<std::pair<const char *, ServerTextButton>> buttons{
        {"company choice", companyChoice},
        {"payment method", paymentMethod},
    };
    for (const auto &[where, button] : buttons) {
        // Each button gets a name with single ampersands, one with a doubled ampersand, and one
        // ending in an ampersand.
        QTest::addRow("%s, ampersand", where) << button << QStringLiteral("M&M Cabelo & Barba");
        QTest::addRow("%s, doubled ampersand", where) << button << QStringLiteral("A&&B");
        QTest::addRow("%s, trailing ampersand", where) << button << QStringLiteral("Loja &");
    }
}

// A name with "&" shows whole on its button and makes no keyboard shortcut.
void TestServerText::buttonsShowServerTextAsTyped()
{
    QFETCH(ServerTextButton, button);
    QFETCH(QString, name);
    QPushButton *shown = button(*m_fixture, name);
    QVERIFY(shown);
    // Decoding the button text as it paints must give back the name, which holds only when every
    // "&" in it was escaped.
    QCOMPARE(shownButtonText(shown->text()), name);
    // An empty mnemonic means the name gives the button no Alt shortcut.
    QVERIFY(QKeySequence::mnemonic(shown->text()).isEmpty());
}

PDV_TEST_MAIN(TestServerText)
#include "tst_server_text.moc"
