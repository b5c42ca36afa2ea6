/*
 * Tests the customer picker dialog that Routes::customerPicker builds and the navigator shows as a
 * dialog. init creates a fresh ShellFixture with a scripted fake server, stores an auth token,
 * answers the contact list with two contacts, and shows the picker with a callback that writes
 * into a shared Report. Each test drives the picker as a user would: typing in the search field,
 * clicking or tabbing to cards, pressing list items through accessibility, or using the picker's
 * buttons. It then checks the requests the server received, the cards drawn, the Report and
 * whether the picker is still on the navigator. cleanup drops the fixture so every test starts
 * from a new shell.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "app/routes/app_routes.h"
#include "app/views/customers/my_dialog.h"
#include "app/views/sales/customer_results.h"
#include "app/views/sales/customer_results_model.h"
#include "app/views/sales/customer_results_view.h"
#include "app/views/sales/modal_sales_type.h"
#include "customers/customer_answers.h"
#include "support/customer_fixtures.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

using namespace CustomerAnswers;

// Registers std::optional<qint64> with Qt's meta-type system so reportsTheChoice can use it as a
// data column and read it with QFETCH; an empty optional is the expected id for the remove row.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Contact-list answer used by most tests: contact 1 has a name, tax id, e-mail and phone, and
// contact 2 has only a name, so the card tests expect four texts and one text.
Json marianaAndRafael()
{
    return CustomerFixtures::contactsFound(
        Json::array({CustomerFixtures::contact(1, "Mariana Costa", "123.456.789-09", "mariana@example.com",
                                               "(11) 98765-4321"),
                     CustomerFixtures::contact(2, "Rafael Pereira", "", "", "")}));
}

// What the picker's callback last received: calls separates "reported once" from "reported
// nothing" (0), while id and name hold the values of the latest call.
struct Report
{
    int calls = 0;
    std::optional<qint64> id;
    QString name;
};

} // namespace

class TestCustomerPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchesFromTwoCharacters();
    void showsACardPerCustomer();
    void reportsTheChoice_data();
    void reportsTheChoice();
    void closeReportsNothing();
    void overlappingSearchesShowTheNewestAnswer();
    void failedSearchKeepsTheList();
    void opensTheCustomerDialog_data();
    void opensTheCustomerDialog();

private:
    // Builds the picker through its route, shows it as a dialog and returns it cast to
    // ModalSalesType.
    ModalSalesType *show();
    void search(const QString &text);
    // Finds a label by object name; it returns null when no such child exists, which is why
    // callers check it with QVERIFY before reading its text.
    QLabel *label(const QString &name) const { return m_picker->findChild<QLabel *>(name); }
    CustomerResultsView *list() const { return m_picker->results()->view(); }
    int cardCount() const { return m_picker->results()->cardCount(); }
    // A click on a row's card, at offset from its corner or on its edit button.
    void clickCard(int row, QPoint offset) const;
    void clickEdit(int row) const;

    std::unique_ptr<ShellFixture> m_fixture;
    // Not owned by the test; cleanup nulls it after the fixture is reset.
    ModalSalesType *m_picker = nullptr;
    // Replaced in every init before show(), so each test's callback counts from zero.
    std::shared_ptr<Report> m_report;
};

void TestCustomerPicker::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    ShellFixture::write("authToken", "token-1");
    // Installs the fixture's shared list answers first, then adds the two-contact answer for the
    // contact list.
    scriptLists(m_fixture->server);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200, marianaAndRafael());
    // Must exist before show(), because show() copies this pointer into the callback.
    m_report = std::make_shared<Report>();
    m_picker = show();
}

void TestCustomerPicker::cleanup()
{
    m_fixture.reset();
    m_picker = nullptr;
}

ModalSalesType *TestCustomerPicker::show()
{
    // The lambda captures a copy of the shared pointer, not this, so the Report it writes to stays
    // alive for as long as the callback exists.
    std::shared_ptr<Report> report = m_report;
    QWidget *widget = Routes::customerPicker(this, [report](std::optional<qint64> id, QString name) {
        ++report->calls;
        report->id = id;
        report->name = name;
    });
    // Later tests compare navigator().indexOf against -1 to see whether this widget was taken off
    // the navigator.
    m_fixture->navigator().showDialog(widget, true);
    // Yields null if the route built some other widget type.
    return qobject_cast<ModalSalesType *>(widget);
}

void TestCustomerPicker::clickCard(int row, QPoint offset) const
{
    // Viewport coordinates: the card's rectangle plus the offset, e.g. (20, 10) lands 20 px right
    // of and 10 px below the card's top-left corner.
    const QRect card = list()->cardLayout(row).card;
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, card.topLeft() + offset);
}

void TestCustomerPicker::clickEdit(int row) const
{
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->cardLayout(row).editButton.center());
}

void TestCustomerPicker::search(const QString &text)
{
    // keyClicks appends to the existing text, so search("a") after search("M") leaves "Ma" in the
    // field.
    QTest::keyClicks(m_picker->searchField(), text);
}

void TestCustomerPicker::searchesFromTwoCharacters()
{
    // Focus reaches the field only after the dialog is shown, so this waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), m_picker->searchField());
    QCOMPARE(m_picker->searchField()->placeholderText(), QStringLiteral("Pesquisar"));
    QVERIFY(label(QStringLiteral("customerSearchHint")));
    QCOMPARE(label(QStringLiteral("customerSearchHint"))->text(),
             QStringLiteral("Digite o Nome Completo, email, telefone ou CPF (sem pontuação) do(a) cliente para "
                            "pesquisar"));
    search(QStringLiteral("M"));
    // Gives a possible request time to go out before checking that one character sent none.
    QTest::qWait(150);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).isEmpty());
    QVERIFY(label(QStringLiteral("customerSearchNoResults")));
    search(QStringLiteral("a"));
    // "Ma" reaches two characters: one request whose search parameter is exactly "Ma" and two
    // cards.
    QTRY_COMPARE(cardCount(), 2);
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().queryValue(QStringLiteral("search")), QStringLiteral("Ma"));
    // Back to one character: nothing is sent and the list stays.
    QTest::keyClick(m_picker->searchField(), Qt::Key_Backspace);
    QTest::qWait(150);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
    QCOMPARE(cardCount(), 2);
}

void TestCustomerPicker::showsACardPerCustomer()
{
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(cardCount(), 2);
    // The name comes from model column 0 and the rest from the card's drawn details; Rafael's
    // empty tax id, e-mail and phone produce no details, so only his name is listed.
    const auto shown = [this](int row) {
        QStringList texts{list()->model()->index(row, 0).data().toString()};
        for (const CustomerCardDelegate::Detail &detail : list()->cardLayout(row).details)
            texts << detail.text;
        return texts;
    };
    QCOMPARE(shown(0), (QStringList{"Mariana Costa", "123.456.789-09", "mariana@example.com", "(11) 98765-4321"}));
    QCOMPARE(shown(1), QStringList{"Rafael Pereira"});
    QCOMPARE(CustomerCardDelegate::kEditText, QStringLiteral("Editar Cliente"));
    // Fixes the edit button at 140 x 38.
    QCOMPARE(list()->cardLayout(0).editButton.size(), QSize(140, 38));
}

void TestCustomerPicker::reportsTheChoice_data()
{
    // action encodes how a card is chosen: "cardN" clicks row N, "tabN key" tabs to the list,
    // moves down N rows and presses key, "pressN" runs the accessibility press on row N, and
    // "remove" clicks the remove button.
    QTest::addColumn<QString>("action");
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("a card") << "card0" << std::optional<qint64>(1) << "Mariana Costa";
    // Contact 3, added in the test with a null name, reports an empty name.
    QTest::newRow("a card without name") << "card2" << std::optional<qint64>(3) << "";
    QTest::newRow("the first card by Tab and Space") << "tab0 space" << std::optional<qint64>(1) << "Mariana Costa";
    QTest::newRow("the second card by Tab and Return") << "tab1 return" << std::optional<qint64>(2)
                                                        << "Rafael Pereira";
    QTest::newRow("the third card by Tab and Enter") << "tab2 enter" << std::optional<qint64>(3) << "";
    QTest::newRow("a card pressed by an assistive tool") << "press1" << std::optional<qint64>(2) << "Rafael Pereira";
    // Removing reports no id and the name "VENDA BALCÃO".
    QTest::newRow("Remover Cliente after a search") << "remove" << std::optional<qint64>() << "VENDA BALCÃO";
}

void TestCustomerPicker::reportsTheChoice()
{
    QFETCH(QString, action);
    QFETCH(std::optional<qint64>, id);
    QFETCH(QString, name);
    // Appends a third contact (id 3, null name) to the two-contact list and re-scripts the server,
    // so this search draws three cards.
    Json contacts = marianaAndRafael()["content"]["contacts"];
    contacts.push_back(CustomerFixtures::contact(3, nullptr, "", "", ""));
    scriptLists(m_fixture->server);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200, CustomerFixtures::contactsFound(contacts));
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(cardCount(), 3);
    // QPointer becomes null if the picker is deleted, so checking indexOf afterwards cannot touch
    // a dangling pointer.
    QPointer<ModalSalesType> picker(m_picker);
    if (action == QLatin1String("remove")) {
        QTest::mouseClick(m_picker->findChild<QPushButton *>(QStringLiteral("customerPickerRemoveButton")),
                          Qt::LeftButton);
    } else if (action.startsWith(QLatin1String("tab"))) {
        // Tab from the search field to the list, then down to the card.
        const int wanted = action.mid(3, 1).toInt();
        QTRY_COMPARE(QApplication::focusWidget(), m_picker->searchField());
        // Tab passes over a list not yet shown; a loaded machine shows it later.
        QTRY_VERIFY(list()->isVisibleTo(m_picker));
        // At most 8 Tabs; the loop stops once the list has focus, and a changed tab order fails
        // the next compare instead of looping.
        for (int tabs = 0; QApplication::focusWidget() != list() && tabs < 8; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list());
        // Through the window, as a keyboard's keys arrive.
        for (int row = 0; row < wanted; ++row)
            QTest::keyClick(list()->window()->windowHandle(), Qt::Key_Down);
        // The current row starts at 0, and each Down moves it by one, so wanted presses end on row
        // wanted.
        QCOMPARE(list()->currentIndex().row(), wanted);
        // The word after the first blank: "tab1 return" gives "return"; any word other than space
        // or return sends Enter.
        const QString key = action.section(u' ', 1);
        QTest::keyClick(QApplication::focusWidget(), key == QLatin1String("space") ? Qt::Key_Space
                              : key == QLatin1String("return") ? Qt::Key_Return
                                                                : Qt::Key_Enter);
    } else if (action.startsWith(QLatin1String("press"))) {
        // The last character is the row: "press1" gives row 1.
        const int row = action.right(1).toInt();
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(list())->child(row);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::ListItem);
        // The accessible name is the customer's shortName, or an empty string when it has none.
        QCOMPARE(node->text(QAccessible::Name), m_picker->customers().at(row).shortName.value_or(QString()));
        QVERIFY(node->state().focusable);
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press may be handled later, so this waits for the callback.
        QTRY_COMPARE(m_report->calls, 1);
    } else {
        // "card2" clicks row 2, 20 px right and 10 px down from its corner.
        clickCard(action.right(1).toInt(), QPoint(20, 10));
    }
    // Whatever the path, the callback fired exactly once with the expected values, and the picker
    // left the navigator.
    QCOMPARE(m_report->calls, 1);
    QCOMPARE(m_report->id, id);
    QCOMPARE(m_report->name, name);
    QCOMPARE(m_fixture->navigator().indexOf(picker), -1);
}

void TestCustomerPicker::closeReportsNothing()
{
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(cardCount(), 2);
    QPointer<ModalSalesType> picker(m_picker);
    // Closing takes the picker off the navigator without calling the callback.
    QTest::mouseClick(m_picker->findChild<QPushButton *>(QStringLiteral("customerPickerCloseButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().indexOf(picker), -1);
    QCOMPARE(m_report->calls, 0);
}

// "Ma" is answered after "Mar": the list stays the one of "Mar".
void TestCustomerPicker::overlappingSearchesShowTheNewestAnswer()
{
    // Drops init's answer and queues two: the first request ("Ma") gets two contacts after 600 ms,
    // the second ("Mar") gets one contact at once.
    m_fixture->server.clearScript();
    m_fixture->server.on(QStringLiteral("GET"), kContactList, delayed(marianaAndRafael(), 600));
    m_fixture->server.on(QStringLiteral("GET"), kContactList,
                         delayed(CustomerFixtures::contactsFound(
                                     Json::array({CustomerFixtures::contact(1, "Mariana Costa", "", "", "")})),
                                 0));
    search(QStringLiteral("Ma"));
    // Waits until "Ma" has been sent before typing "r", so two separate requests exist.
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
    search(QStringLiteral("r"));
    QTRY_COMPARE(cardCount(), 1);
    // 900 ms outlasts the 600 ms delay, so the late "Ma" answer has arrived by the checks below
    // and must not replace the one-contact list.
    QTest::qWait(900);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 2);
    QCOMPARE(m_picker->customers().size(), 1);
    QCOMPARE(cardCount(), 1);
}

void TestCustomerPicker::failedSearchKeepsTheList()
{
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(cardCount(), 2);
    // Re-scripts the server after the first success, so the next request gets a 500.
    scriptLists(m_fixture->server);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 500, Json{{"messages", {"falhou"}}});
    // "Max" sends a second request; after it fails and 150 ms pass, both cards remain.
    search(QStringLiteral("x"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 2);
    QTest::qWait(150);
    QCOMPARE(cardCount(), 2);
}

void TestCustomerPicker::opensTheCustomerDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::newRow("Editar Cliente") << "click" << "EDITAR CLIENTE";
    QTest::newRow("Editar Cliente by F2 on the current card") << "f2" << "EDITAR CLIENTE";
    QTest::newRow("Editar Cliente by an assistive tool") << "assistive" << "EDITAR CLIENTE";
    QTest::newRow("Novo Cliente") << "new" << "NOVO CLIENTE";
}

// The picker stays under the dialog and keeps its list; nothing is reported.
void TestCustomerPicker::opensTheCustomerDialog()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    // Every row except "new" opens an existing customer.
    const bool edit = how != QLatin1String("new");
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(cardCount(), 2);
    if (how == QLatin1String("click")) {
        clickEdit(0);
    } else if (how == QLatin1String("f2")) {
        // Gives the list focus; row 0 must then be current, and F2 triggers the list's edit
        // action.
        list()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), list());
        QCOMPARE(list()->currentIndex().row(), 0);
        QCOMPARE(list()->editAction()->text(), QStringLiteral("Editar Cliente"));
        QTest::keyClick(list(), Qt::Key_F2);
    } else if (how == QLatin1String("assistive")) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(list())->child(0);
        QVERIFY(node && node->actionInterface());
        QVERIFY(node->actionInterface()->actionNames().contains(QStringLiteral("Editar Cliente")));
        // Runs the named edit action on row 0's accessible item, as an assistive tool would.
        node->actionInterface()->doAction(QStringLiteral("Editar Cliente"));
    } else {
        QTest::mouseClick(m_picker->findChild<QPushButton *>(QStringLiteral("customerPickerNewButton")), Qt::LeftButton);
    }
    QTRY_VERIFY(m_fixture->top<MyDialog>());
    MyDialog *dialog = m_fixture->top<MyDialog>();
    QCOMPARE(dialog->title(), title);
    if (edit)
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("customerName"))->text(), QStringLiteral("Mariana Costa"));
    // The picker stays on the navigator under the dialog.
    QVERIFY(m_fixture->navigator().indexOf(m_picker) >= 0);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("customerCloseButton")), Qt::LeftButton);
    // Closing the dialog brings the picker back to the top.
    QTRY_COMPARE(m_fixture->top<ModalSalesType>(), m_picker);
    QCOMPARE(m_report->calls, 0);
    QCOMPARE(cardCount(), 2);
    // Still the single request from the search, so closing the dialog did not search again.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
}

PDV_TEST_MAIN(TestCustomerPicker)
#include "tst_customer_picker.moc"
