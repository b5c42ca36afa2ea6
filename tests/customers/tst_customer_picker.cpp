#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "app/routes/app_routes.h"
#include "app/views/customers/my_dialog.h"
#include "app/views/sales/customer_card.h"
#include "app/views/sales/modal_sales_type.h"
#include "customers/customer_answers.h"
#include "support/customer_fixtures.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

using namespace CustomerAnswers;

Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

Json marianaAndRafael()
{
    return CustomerFixtures::contactsFound(
        Json::array({CustomerFixtures::contact(1, "Mariana Costa", "123.456.789-09", "mariana@example.com",
                                               "(11) 98765-4321"),
                     CustomerFixtures::contact(2, "Rafael Pereira", "", "", "")}));
}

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
    ModalSalesType *show();
    void search(const QString &text);
    QLabel *label(const QString &name) const { return m_picker->findChild<QLabel *>(name); }

    std::unique_ptr<ShellFixture> m_fixture;
    ModalSalesType *m_picker = nullptr;
    std::shared_ptr<Report> m_report;
};

void TestCustomerPicker::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    ShellFixture::write("authToken", "token-1");
    scriptLists(m_fixture->server);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200, marianaAndRafael());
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
    std::shared_ptr<Report> report = m_report;
    QWidget *widget = Routes::customerPicker(this, [report](std::optional<qint64> id, QString name) {
        ++report->calls;
        report->id = id;
        report->name = name;
    });
    m_fixture->navigator().showDialog(widget, true);
    return qobject_cast<ModalSalesType *>(widget);
}

void TestCustomerPicker::search(const QString &text)
{
    QTest::keyClicks(m_picker->searchField(), text);
}

void TestCustomerPicker::searchesFromTwoCharacters()
{
    QTRY_COMPARE(QApplication::focusWidget(), m_picker->searchField());
    QCOMPARE(m_picker->searchField()->placeholderText(), QStringLiteral("Pesquisar"));
    QVERIFY(label(QStringLiteral("customerSearchHint")));
    QCOMPARE(label(QStringLiteral("customerSearchHint"))->text(),
             QStringLiteral("Digite o Nome Completo, email, telefone ou CPF (sem pontuação) do(a) cliente para "
                            "pesquisar"));
    search(QStringLiteral("M"));
    QTest::qWait(150);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).isEmpty());
    QVERIFY(label(QStringLiteral("customerSearchNoResults")));
    search(QStringLiteral("a"));
    QTRY_COMPARE(m_picker->cards().size(), 2);
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().queryValue(QStringLiteral("search")), QStringLiteral("Ma"));
    // Back to one character: nothing is sent and the list stays.
    QTest::keyClick(m_picker->searchField(), Qt::Key_Backspace);
    QTest::qWait(150);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
    QCOMPARE(m_picker->cards().size(), 2);
}

void TestCustomerPicker::showsACardPerCustomer()
{
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(m_picker->cards().size(), 2);
    CustomerCard *full = m_picker->cards().at(0);
    CustomerCard *bare = m_picker->cards().at(1);
    QCOMPARE(full->findChild<QLabel *>(QStringLiteral("customerCardName"))->text(), QStringLiteral("Mariana Costa"));
    QCOMPARE(full->findChild<QLabel *>(QStringLiteral("customerCardTaxId"))->text(), QStringLiteral("123.456.789-09"));
    QCOMPARE(full->findChild<QLabel *>(QStringLiteral("customerCardEmail"))->text(),
             QStringLiteral("mariana@example.com"));
    QCOMPARE(full->findChild<QLabel *>(QStringLiteral("customerCardPhone"))->text(), QStringLiteral("(11) 98765-4321"));
    QCOMPARE(bare->findChild<QLabel *>(QStringLiteral("customerCardName"))->text(), QStringLiteral("Rafael Pereira"));
    for (const char *part : {"customerCardTaxId", "customerCardEmail", "customerCardPhone"})
        QVERIFY2(!bare->findChild<QLabel *>(QString::fromLatin1(part)), part);
    QCOMPARE(full->editButton()->text(), QStringLiteral("Editar Cliente"));
    QCOMPARE(full->editButton()->size(), QSize(140, 38));
}

void TestCustomerPicker::reportsTheChoice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("a card") << "card0" << std::optional<qint64>(1) << "Mariana Costa";
    QTest::newRow("a card without name") << "card2" << std::optional<qint64>(3) << "";
    QTest::newRow("the first card by Tab and Space") << "tab0 space" << std::optional<qint64>(1) << "Mariana Costa";
    QTest::newRow("the second card by Tab and Return") << "tab1 return" << std::optional<qint64>(2)
                                                        << "Rafael Pereira";
    QTest::newRow("the third card by Tab and Enter") << "tab2 enter" << std::optional<qint64>(3) << "";
    QTest::newRow("a card pressed by an assistive tool") << "press1" << std::optional<qint64>(2) << "Rafael Pereira";
    QTest::newRow("Remover Cliente after a search") << "remove" << std::optional<qint64>() << "VENDA BALCÃO";
}

void TestCustomerPicker::reportsTheChoice()
{
    QFETCH(QString, action);
    QFETCH(std::optional<qint64>, id);
    QFETCH(QString, name);
    Json contacts = marianaAndRafael()["content"]["contacts"];
    contacts.push_back(CustomerFixtures::contact(3, nullptr, "", "", ""));
    scriptLists(m_fixture->server);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 200, CustomerFixtures::contactsFound(contacts));
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(m_picker->cards().size(), 3);
    QPointer<ModalSalesType> picker(m_picker);
    if (action == QLatin1String("remove")) {
        QTest::mouseClick(m_picker->findChild<QPushButton *>(QStringLiteral("customerPickerRemoveButton")),
                          Qt::LeftButton);
    } else if (action.startsWith(QLatin1String("tab"))) {
        // Tab from the search field, past the cards before it and their edit buttons.
        const QString wanted = QStringLiteral("customerCard") + action.mid(3, 1);
        QTRY_COMPARE(QApplication::focusWidget(), m_picker->searchField());
        // Tab passes over cards not yet shown; a loaded machine shows them later.
        const QList<CustomerCard *> cards = m_picker->cards();
        QTRY_VERIFY(std::all_of(cards.cbegin(), cards.cend(),
                                [this](const CustomerCard *card) { return card->isVisibleTo(m_picker); }));
        const auto focusedName = [] { return QApplication::focusWidget()->objectName(); };
        for (int tabs = 0; focusedName() != wanted && tabs < 8; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedName(), wanted);
        QVERIFY(qobject_cast<CustomerCard *>(QApplication::focusWidget()));
        const QString key = action.section(u' ', 1);
        QTest::keyClick(QApplication::focusWidget(), key == QLatin1String("space") ? Qt::Key_Space
                              : key == QLatin1String("return") ? Qt::Key_Return
                                                                : Qt::Key_Enter);
    } else if (action.startsWith(QLatin1String("press"))) {
        CustomerCard *card = m_picker->cards().at(action.right(1).toInt());
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(card);
        QCOMPARE(node->role(), QAccessible::Button);
        QCOMPARE(node->text(QAccessible::Name), card->customer().shortName.value_or(QString()));
        QVERIFY(node->state().focusable);
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(m_report->calls, 1);
    } else {
        CustomerCard *card = m_picker->cards().at(action.right(1).toInt());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 10));
    }
    QCOMPARE(m_report->calls, 1);
    QCOMPARE(m_report->id, id);
    QCOMPARE(m_report->name, name);
    QCOMPARE(m_fixture->navigator().indexOf(picker), -1);
}

void TestCustomerPicker::closeReportsNothing()
{
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(m_picker->cards().size(), 2);
    QPointer<ModalSalesType> picker(m_picker);
    QTest::mouseClick(m_picker->findChild<QPushButton *>(QStringLiteral("customerPickerCloseButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().indexOf(picker), -1);
    QCOMPARE(m_report->calls, 0);
}

// "Ma" is answered after "Mar": the list stays the one of "Mar".
void TestCustomerPicker::overlappingSearchesShowTheNewestAnswer()
{
    m_fixture->server.clearScript();
    m_fixture->server.on(QStringLiteral("GET"), kContactList, delayed(marianaAndRafael(), 600));
    m_fixture->server.on(QStringLiteral("GET"), kContactList,
                         delayed(CustomerFixtures::contactsFound(
                                     Json::array({CustomerFixtures::contact(1, "Mariana Costa", "", "", "")})),
                                 0));
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
    search(QStringLiteral("r"));
    QTRY_COMPARE(m_picker->cards().size(), 1);
    QTest::qWait(900);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 2);
    QCOMPARE(m_picker->customers().size(), 1);
    QCOMPARE(m_picker->cards().size(), 1);
}

void TestCustomerPicker::failedSearchKeepsTheList()
{
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(m_picker->cards().size(), 2);
    scriptLists(m_fixture->server);
    m_fixture->server.onJson(QStringLiteral("GET"), kContactList, 500, Json{{"messages", {"falhou"}}});
    search(QStringLiteral("x"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 2);
    QTest::qWait(150);
    QCOMPARE(m_picker->cards().size(), 2);
}

void TestCustomerPicker::opensTheCustomerDialog_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("title");
    QTest::newRow("Editar Cliente") << true << "EDITAR CLIENTE";
    QTest::newRow("Novo Cliente") << false << "NOVO CLIENTE";
}

// The picker stays under the dialog and keeps its list; nothing is reported.
void TestCustomerPicker::opensTheCustomerDialog()
{
    QFETCH(bool, edit);
    QFETCH(QString, title);
    search(QStringLiteral("Ma"));
    QTRY_COMPARE(m_picker->cards().size(), 2);
    if (edit)
        QTest::mouseClick(m_picker->cards().at(0)->editButton(), Qt::LeftButton);
    else
        QTest::mouseClick(m_picker->findChild<QPushButton *>(QStringLiteral("customerPickerNewButton")), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<MyDialog>());
    MyDialog *dialog = m_fixture->top<MyDialog>();
    QCOMPARE(dialog->title(), title);
    if (edit)
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("customerName"))->text(), QStringLiteral("Mariana Costa"));
    QVERIFY(m_fixture->navigator().indexOf(m_picker) >= 0);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("customerCloseButton")), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->top<ModalSalesType>(), m_picker);
    QCOMPARE(m_report->calls, 0);
    QCOMPARE(m_picker->cards().size(), 2);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kContactList).size(), 1);
}

PDV_TEST_MAIN(TestCustomerPicker)
#include "tst_customer_picker.moc"
