/*
 * Drives the sales counter page end to end through a CounterFixture, which scripts a fake back
 * office, opens the page in a navigator and exposes the dialog on top. Each test starts from a
 * fresh fixture whose register check answers with register 7. It scripts the server answers it
 * needs, opens the page, and acts on it through clicks, keys, accessibility actions or direct
 * calls such as addRow. Results are read back from the page's rows, panel and table, from the
 * dialog on top, from the session and from the requests the fake server recorded.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/views/cashier/open_cashier.h"
#include "app/views/cashier/position_cashier.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/empty_fields_dialog.h"
#include "app/views/sales/kg_modal.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/remove_item_dialog.h"
#include "app/views/sales/sale_panel.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sale_table.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/result_dialog.h"
#include "counter_fixture.h"
#include "services/session.h"
#include "support/test_registry.h"

namespace {

// Builds a catalogue of count products named "Item 1" upward and numbered from 1, each available
// 5; a count of zero gives an empty array.
Json catalogueOf(int count)
{
    Json items = Json::array();
    for (int i = 1; i <= count; ++i)
        items.push_back(catalogueItem(i, QStringLiteral("Item %1").arg(i), QStringLiteral("Product"), 5));
    return items;
}

// Walks the accessible tree depth first and returns the first node that is a focusable button with
// the given name; a null root, or no match anywhere below it, gives null.
QAccessibleInterface *findByName(QAccessibleInterface *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->text(QAccessible::Name) == name && root->role() == QAccessible::Button && root->state().focusable)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = findByName(root->child(i), name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestSalesPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void catalogueCards_data();
    void catalogueCards();
    void cardTexts_data();
    void cardTexts();
    void cardTaps_data();
    void cardTaps();
    void payWithMissingFields_data();
    void payWithMissingFields();
    void payOpensThePayment();
    void noOpenRegisterOpensTheDialogAndStoresMinusOne();
    void noOpenRegisterOpensItsDialogAgain_data();
    void noOpenRegisterOpensItsDialogAgain();
    void unansweredRegisterCheckAsksAgain_data();
    void unansweredRegisterCheckAsksAgain();
    void positionChecksAgainThenAsksForTheFirstRegister();
    void panelShowsOperatorProfessionalAndCustomer();
    void addRowWithoutACounterDoesNothing();
    void rowBeyondTheBoundsIsReported_data();
    void rowBeyondTheBoundsIsReported();
    void pickerAddsToTheCounterThatOpenedIt();
    void rowActionsAreNamedAndPressable_data();
    void rowActionsAreNamedAndPressable();
    void rowActionsByKeyboard();
    void partsKeepTheirSharesWhateverIsSelected();
    void emptySaleShowsItsRow();

private:
    void addTwoRows();
    // Rebuilt in init and destroyed in cleanup, so no page, dialog or server script carries from
    // one test to the next.
    std::unique_ptr<CounterFixture> m_fixture;
};

void TestSalesPage::init()
{
    m_fixture = std::make_unique<CounterFixture>();
    // Every test starts with the register check answering register 7; tests that need another
    // answer clear the script first.
    m_fixture->scriptRegister(7);
}

void TestSalesPage::cleanup()
{
    m_fixture.reset();
}

void TestSalesPage::catalogueCards_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("searchCard");
    QTest::newRow("empty catalogue") << 0 << 0 << false;
    QTest::newRow("6 items") << 6 << 6 << false;
    QTest::newRow("7 items") << 7 << 7 << true;
    // The data pin the card count. Up to six items give one card each and no search card, seven
    // add a search card, and fifteen give eleven cards while the page still holds all fifteen
    // products.
    QTest::newRow("15 items") << 15 << 11 << true;
}

void TestSalesPage::catalogueCards()
{
    QFETCH(int, items);
    QFETCH(int, cards);
    QFETCH(bool, searchCard);
    m_fixture->scriptCatalogue(catalogueOf(items));
    SalesPage *page = m_fixture->open();
    // QTRY waits for the catalogue answer to arrive; cardProducts holds every item, while cards
    // holds only the cards made.
    QTRY_COMPARE(page->cardProducts().size(), items);
    QCOMPARE(page->cards().size(), cards);
    QCOMPARE(page->searchCard() != nullptr, searchCard);
    QCOMPARE(page->cardArea()->isVisible(), items > 0);
    // The catalogue is asked without a search text.
    QCOMPARE(m_fixture->server().requestsTo("GET", CounterPaths::items).first().queryValue("search"), QString());
    if (searchCard) {
        // The search card opens the product picker on top.
        QTest::mouseClick(page->searchCard(), Qt::LeftButton);
        QVERIFY(m_fixture->top<ModalProducts>());
    }
}

void TestSalesPage::cardTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("availability");
    QTest::addColumn<bool>("dimmed");
    // Shown names are cut with "...". A product without stock reads Indisponível and is dimmed, a
    // combo without stock is not dimmed, and a service sent with no stock figure shows 10.
    QTest::newRow("product in stock") << "Corte" << "Product" << "5" << "Corte..." << "Qtd. 5.0" << false;
    QTest::newRow("product out of stock") << "Pomada" << "Product" << "0" << "Pomada..." << "Indisponível" << true;
    QTest::newRow("combo without stock") << "Combo" << "Combo" << "0" << "Combo..." << "Dísponivel" << false;
    QTest::newRow("service without a stock figure counts 10")
        << "Barba" << "Service" << "" << "Barba..." << "Qtd. 10.0" << false;
    QTest::newRow("name of 20 characters") << "Shampoo Hidratante 3" << "Product" << "2" << "Shampoo Hidrata..."
                                           << "Qtd. 2.0" << false;
}

void TestSalesPage::cardTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, available);
    QFETCH(QString, shownName);
    QFETCH(QString, availability);
    QFETCH(bool, dimmed);
    // An empty cell stands for no stock figure at all, sent as a null Json rather than zero.
    const Json stock = available.isEmpty() ? Json() : Json(available.toInt());
    // The price is sent as the text 1234.5 and must come back with a dot between thousands and a
    // comma before the cents.
    m_fixture->scriptCatalogue(Json::array({catalogueItem(1, name, type, stock, false, QStringLiteral("1234.5"))}));
    SalesPage *page = m_fixture->open();
    QTRY_COMPARE(page->cards().size(), 1);
    CardItem *card = page->cards().first();
    QCOMPARE(card->nameText(), shownName);
    QCOMPARE(card->availabilityText(), availability);
    QCOMPARE(card->priceText(), QStringLiteral("R$1.234,50"));
    QCOMPARE(card->isDimmed(), dimmed);
    // The card's accessible name and the name label's tip keep the whole name even when the shown
    // text is cut.
    QCOMPARE(card->accessibleName(), name);
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("cardItemName"))->toolTip(), name);
}

void TestSalesPage::cardTaps_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("weighed");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("quantity");
    // Tapping a product twice joins one row of quantity 2, a combo without stock is still added,
    // an out-of-stock product is refused, and a weighed product asks for its weight first.
    QTest::newRow("product tapped twice joins one row") << "Product" << 5 << false << 2 << 1 << 2.0;
    QTest::newRow("combo without stock is added") << "Combo" << 0 << false << 1 << 1 << 1.0;
    QTest::newRow("out of stock is refused") << "Product" << 0 << false << 1 << 0 << 0.0;
    QTest::newRow("weighed asks the weight") << "Product" << 5 << true << 1 << 1 << 1.25;
}

void TestSalesPage::cardTaps()
{
    QFETCH(QString, type);
    QFETCH(int, available);
    QFETCH(bool, weighed);
    QFETCH(int, taps);
    QFETCH(int, rows);
    QFETCH(double, quantity);
    m_fixture->scriptCatalogue(Json::array({catalogueItem(4, QStringLiteral("Café"), type, available, weighed)}));
    SalesPage *page = m_fixture->open();
    QTRY_COMPARE(page->cards().size(), 1);
    for (int i = 0; i < taps; ++i)
        QTest::mouseClick(page->cards().first(), Qt::LeftButton);
    // Only a product with no stock is refused with an alert; the combo row with 0 passes.
    if (available == 0 && type == QLatin1String("Product")) {
        auto *alert = m_fixture->top<AlertDialog>();
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Quantidade insuficiente no estoque!"));
    }
    if (weighed) {
        // The weight dialog opens before any row exists, with its field's text selected so typing
        // replaces it; the data expect the keys 1250 followed by Return to give a quantity of
        // 1.25.
        auto *scale = m_fixture->top<kGModal>();
        QVERIFY(scale);
        QCOMPARE(page->saleRows().count(), 0);
        QTRY_COMPARE(scale->field()->selectedText(), QStringLiteral("1,0"));
        QTest::keyClicks(scale->field(), QStringLiteral("1250"));
        QTest::keyClick(scale->field(), Qt::Key_Return);
    }
    // rows comes from the data: two taps of the same product still make one row, of quantity 2.
    QCOMPARE(page->saleRows().count(), rows);
    if (rows > 0)
        QCOMPARE(page->saleRows().at(0).quantity, quantity);
}

void TestSalesPage::payWithMissingFields_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("text");
    QTest::newRow("operator as professional, no row") << true << "Por favor, preencha o campo Produto/Serviço";
    QTest::newRow("nobody and no row")
        << false << "Por favor, preencha o campo 'Profissional' 'Operador' Produto/Serviço";
}

void TestSalesPage::payWithMissingFields()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, text);
    // With a null operatorId stored, the message also names Profissional and Operador.
    if (!signedIn)
        StorePolicy::store().write(QStringLiteral("operatorId"), Json());
    SalesPage *page = m_fixture->open();
    // No row has been added, so paying is refused with the empty-fields dialog.
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    auto *dialog = m_fixture->top<EmptyFieldsDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->accessibleName(), QStringLiteral("Campos Vazios"));
    QCOMPARE(dialog->text(), text);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // Its OK button closes it and leaves the page on top.
    QTRY_COMPARE(m_fixture->navigator->top(), page);
}

void TestSalesPage::payOpensThePayment()
{
    SalesPage *page = m_fixture->open();
    page->addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    // A row worth 40 and a chosen customer are enough to pay; the payment dialog must carry the
    // same total.
    page->handleSelectedCustomer(12, QStringLiteral("Maria"));
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    auto *payment = m_fixture->top<SalesModal>();
    QVERIFY(payment);
    QCOMPARE(payment->totalPrice(), 40.0);
}

void TestSalesPage::noOpenRegisterOpensTheDialogAndStoresMinusOne()
{
    // The default answer is cleared so the check says -1, meaning no open register.
    m_fixture->server().clearScript();
    m_fixture->scriptRegister(-1);
    SalesPage *page = m_fixture->open();
    auto *dialog = m_fixture->top<OpenCashModal>();
    QVERIFY(dialog);
    // The page stores -1 as the session's register id.
    QCOMPARE(Session::instance().cashierId(), std::optional<qint64>(-1));
    // A tap beside it closes nothing; a back request does.
    QTest::mouseClick(m_fixture->window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_fixture->top<OpenCashModal>(), dialog);
    QTest::keyClick(dialog->amountField(), Qt::Key_Escape);
    QTRY_COMPARE(m_fixture->navigator->top(), page);
    QCOMPARE(Session::instance().cashierId(), std::optional<qint64>(-1));
    // Still usable.
    QTest::mouseClick(page->insertCodeButton(), Qt::LeftButton);
    QVERIFY(m_fixture->navigator->top() != page);
}

void TestSalesPage::noOpenRegisterOpensItsDialogAgain_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("firstCheck"); // "-1", "no id" or an open register's id
    QTest::addColumn<QString>("laterCheck"); // the answer to the check of "POSIÇÃO DO CAIXA"
    QTest::newRow("pay, check answered -1") << "payButton" << "-1" << "-1";
    QTest::newRow("pay, check answered no id") << "payButton" << "no id" << "no id";
    QTest::newRow("position, check answered -1") << "registerPositionButton" << "-1" << "-1";
    QTest::newRow("position, check answered no id") << "registerPositionButton" << "no id" << "no id";
    QTest::newRow("position, register closed since") << "registerPositionButton" << "7" << "-1";
}

// With no open register the counter is no dead end: paying and the
// register's position ask for a register to be opened, and -1 is never sent
// as a register's id.
void TestSalesPage::noOpenRegisterOpensItsDialogAgain()
{
    QFETCH(QString, button);
    QFETCH(QString, firstCheck);
    QFETCH(QString, laterCheck);
    // Turns a data value into a scripted check answer: -1, a 200 answer whose content has no id,
    // or an open register with that id.
    const auto scriptCheck = [this](const QString &answer) {
        if (answer == QStringLiteral("-1"))
            m_fixture->scriptRegister(-1);
        else if (answer == QStringLiteral("no id"))
            m_fixture->server().onJson("GET", CounterPaths::check, 200, {{"content", Json::object()}});
        else
            m_fixture->scriptRegister(answer.toLongLong());
    };
    m_fixture->server().clearScript();
    // firstCheck is scripted before laterCheck; for "register closed since" the page opens with
    // register 7 and the button's check finds -1.
    scriptCheck(firstCheck);
    scriptCheck(laterCheck);
    SalesPage *page = m_fixture->open();
    // Only answers without an open register open the dialog at start; it is dismissed so the
    // button is pressed on the page.
    if (auto *dialog = m_fixture->top<OpenCashModal>()) {
        QTest::keyClick(dialog->amountField(), Qt::Key_Escape);
        QTRY_COMPARE(m_fixture->navigator->top(), page);
    }
    QCOMPARE(m_fixture->navigator->top(), page);
    page->addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    // Requests are cleared so the ones checked below are only those the button caused.
    m_fixture->server().clearRequests();

    QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<OpenCashModal>());
    // The dialog must still be on top 100 ms later, not replaced by another screen.
    QTest::qWait(100);
    QVERIFY(m_fixture->top<OpenCashModal>());
    // Every request after the click is a register check, so no other path, such as one built from
    // -1, was asked for.
    for (const FakeBackOffice::Request &request : m_fixture->server().requests())
        QCOMPARE(request.path, CounterPaths::check);
}

void TestSalesPage::unansweredRegisterCheckAsksAgain_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("pay") << "payButton";
    QTest::newRow("register position") << "registerPositionButton";
}

void TestSalesPage::unansweredRegisterCheckAsksAgain()
{
    QFETCH(QString, button);
    m_fixture->server().clearScript();
    // The register check fails with a 500, so the page learns nothing about the register.
    m_fixture->server().onJson("GET", CounterPaths::check, 500, {{"messages", "down"}});
    SalesPage *page = m_fixture->open(false);
    QTRY_COMPARE(m_fixture->requestsTo(CounterPaths::check), 1);
    // Its failure must have been taken in before the click (a loaded machine
    // may take longer than any fixed wait).
    QTRY_VERIFY(!page->checkingRegister());
    page->addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    // With the check failed, the page holds no answer from it.
    QVERIFY(page->cashierCheck().isEmpty());
    QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
    // The click shows an error and asks the server again, so the counter checks a second time
    // rather than staying without an answer; the session still holds no register id.
    auto *error = m_fixture->top<ResultDialog>();
    QVERIFY(error);
    QCOMPARE(error->title(), QStringLiteral("Erro"));
    QTRY_COMPARE(m_fixture->requestsTo(CounterPaths::check), 2);
    QCOMPARE(Session::instance().cashierId(), std::nullopt);
}

void TestSalesPage::positionChecksAgainThenAsksForTheFirstRegister()
{
    SalesPage *page = m_fixture->open();
    m_fixture->server().clearScript();
    // The page opened with register 7; from here the check answers 9, and register 7's details are
    // scripted.
    m_fixture->scriptRegister(9);
    m_fixture->server().onJson("GET", QStringLiteral("/private/v1/cashiers/7"), 200,
                               {{"content", {{"id", 7}, {"opened_by", {{"name", "Ana"}}}, {"payments", Json::array()}}}});
    m_fixture->server().clearRequests();
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("registerPositionButton")), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<PositionModal>());
    const auto &requests = m_fixture->server().requests();
    // The button makes exactly two requests: the check, then the details of register 7, the
    // register the page opened with, even though the check now answered 9.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).path, CounterPaths::check);
    QCOMPARE(requests.at(1).path, QStringLiteral("/private/v1/cashiers/7"));
}

void TestSalesPage::panelShowsOperatorProfessionalAndCustomer()
{
    SalesPage *page = m_fixture->open();
    SalePanel *panel = page->panel();
    // The fixture's signed-in operator is also the professional by default, with id 3, and with no
    // customer chosen the panel shows the counter sale.
    QCOMPARE(panel->operatorText(), QStringLiteral("Ana"));
    QCOMPARE(panel->professionalText(), QStringLiteral("Ana"));
    QCOMPARE(page->professionalId(), std::optional<qint64>(3));
    QVERIFY(panel->showsCounterSale());
    QCOMPARE(panel->customerText(), QStringLiteral("VENDA BALCÃO"));

    page->handleSelectedProfessional(8, QStringLiteral("Bruno"), QString());
    page->handleSelectedCustomer(12, QStringLiteral("Maria"));
    QCOMPARE(panel->professionalText(), QStringLiteral("Bruno"));
    QCOMPARE(panel->customerText(), QStringLiteral("Maria"));
    QVERIFY(!panel->showsCounterSale());

    // Choosing no customer under the counter-sale name returns to the counter sale and clears the
    // customer id; the operator is left as it was.
    page->handleSelectedCustomer(std::nullopt, QStringLiteral("VENDA BALCÃO"));
    QVERIFY(panel->showsCounterSale());
    QCOMPARE(panel->customerText(), QStringLiteral("VENDA BALCÃO"));
    QCOMPARE(page->customerId(), std::nullopt);
    QCOMPARE(panel->operatorText(), QStringLiteral("Ana"));
}

// A counter shown later, in another window, does not take the rows of a
// picker the first counter opened.
void TestSalesPage::pickerAddsToTheCounterThatOpenedIt()
{
    SalesPage *first = m_fixture->open();
    // The adder is taken from the first page before a second page is pushed in its own window and
    // navigator.
    const Routes::AddRow addToFirst = first->rowAdder();
    QWidget otherWindow;
    otherWindow.resize(1280, 800);
    auto *otherNavigator = new Navigator(&otherWindow);
    auto *second = new SalesPage;
    otherNavigator->push(second);
    otherWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&otherWindow));

    // The row goes to the page the adder came from, not to the page shown later.
    addToFirst(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});

    QCOMPARE(first->saleRows().count(), 1);
    QCOMPARE(second->saleRows().count(), 0);
}

void TestSalesPage::addRowWithoutACounterDoesNothing()
{
    SalesPage *page = m_fixture->open();
    const Routes::AddRow addRow = page->rowAdder();
    addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    QCOMPARE(page->saleRows().count(), 1);
    // Destroying the fixture takes the page with it; the adder called afterwards must return
    // without adding anything or crashing.
    m_fixture.reset();
    addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    m_fixture = std::make_unique<CounterFixture>();
}

void TestSalesPage::rowBeyondTheBoundsIsReported_data()
{
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("weighed");
    // A weighed row over a million, a price over 10^9, and a line whose quantity times price is
    // 1000 × 2,000,000 = 2×10^9. The last row adds 600,000 to a row already holding 600,000, for
    // 1.2 million.
    QTest::newRow("weight over a million units") << 0.0 << 1000000.5 << 10.0 << true;
    QTest::newRow("price over R$ 10^9") << 0.0 << 1.0 << 1000000000.01 << false;
    QTest::newRow("line over R$ 10^9") << 0.0 << 1000.0 << 2000000.0 << false;
    QTest::newRow("joined row over a million units") << 600000.0 << 600000.0 << 10.0 << false;
}

// A row the sale cannot hold leaves the sale as it was, and the operator and
// the console are told.
void TestSalesPage::rowBeyondTheBoundsIsReported()
{
    QFETCH(double, held);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(bool, weighed);
    SalesPage *page = m_fixture->open();
    // For the joined case the first 600,000 go in under the same id 104, so the second addRow
    // joins that row.
    if (held > 0)
        page->addRow(QStringLiteral("Café"), held, price, 104, QStringLiteral("Product"), 5, weighed, {});
    const int rows = page->saleRows().count();
    QCOMPARE(m_fixture->navigator->top(), page);

    // ignoreMessage also fails the test if this warning is never logged, so it checks that the
    // console is told.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Row refused beyond the sale's bounds: Product 104")));
    page->addRow(QStringLiteral("Café"), quantity, price, 104, QStringLiteral("Product"), 5, weighed, {});

    // The sale is unchanged: no row is added and a held row keeps its quantity.
    QCOMPARE(page->saleRows().count(), rows);
    if (held > 0)
        QCOMPARE(page->saleRows().at(0).quantity, held);
    auto *error = m_fixture->top<ErrorDialog>();
    QVERIFY(error);
    QCOMPARE(error->text(), QStringLiteral("Item fora dos limites da venda: quantidade ou preço acima do permitido."));
}

void TestSalesPage::addTwoRows()
{
    // The combo's one component has 5 available; row 0 becomes the Shampoo product of two, row 1
    // the Kit combo.
    QList<ComboComponent> components{ComboComponent{}};
    components.first().itemAvailable = 5;
    m_fixture->page->addRow(QStringLiteral("Shampoo"), 2, 10, 101, QStringLiteral("Product"), 5, false,
                            QList<ComboComponent>());
    m_fixture->page->addRow(QStringLiteral("Kit"), 1, 55, 302, QStringLiteral("Combo"), 10, false, components);
}

void TestSalesPage::rowActionsAreNamedAndPressable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("opens");
    // On row 0, holding two, + makes three and − makes one; discount and delete open their dialogs
    // and leave it at two; combo details belong to row 1.
    QTest::newRow("+") << 0 << "Aumentar quantidade" << 3.0 << "";
    QTest::newRow("−") << 0 << "Diminuir quantidade" << 1.0 << "";
    QTest::newRow("discount") << 0 << "Desconto" << 2.0 << "discountDialog";
    QTest::newRow("delete") << 0 << "Remover item" << 2.0 << "removeItemDialog";
    QTest::newRow("combo details") << 1 << "Itens do combo" << 2.0 << "comboDetailModal";
}

void TestSalesPage::rowActionsAreNamedAndPressable()
{
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(double, quantity);
    QFETCH(QString, opens);
    SalesPage *page = m_fixture->open();
    addTwoRows();
    // The bar's buttons act on the current row, so selecting it first decides which row they
    // change.
    page->table()->setCurrentRow(row);
    // Buttons are found by accessible name from the page down, as assistive tools reach them.
    QAccessibleInterface *button = findByName(QAccessible::queryAccessibleInterface(page), action);
    QVERIFY2(button, qPrintable(action));
    QVERIFY(button->state().focusable);
    QVERIFY(button->actionInterface());
    // A press through the accessible interface is an animated click.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    if (!opens.isEmpty())
        QTRY_COMPARE(m_fixture->navigator->top()->objectName(), opens);
    // QTRY waits for the animated click; when a dialog opens instead, the quantity must stay at 2.
    QTRY_COMPARE(page->saleRows().at(0).quantity, quantity);
}

// The left part stays 6 of 9 shares of the width whichever row is selected,
// even with the combo's extra button and a long name.
void TestSalesPage::partsKeepTheirSharesWhateverIsSelected()
{
    SalesPage *page = m_fixture->open();
    addTwoRows();
    page->addRow(QStringLiteral("Kit Cuidados Completos Cabelo, Barba e Bigode com Pós-Barba Hidratante"), 1, 90,
                 303, QStringLiteral("Combo"), 10, false, QList<ComboComponent>{ComboComponent{}});
    auto *left = page->findChild<QWidget *>(QStringLiteral("counterLeft"));
    auto *right = page->findChild<QWidget *>(QStringLiteral("counterRight"));
    QVERIFY(left && right);
    // -1 leaves no row selected; 0 to 2 select the product, the combo and the long-named combo.
    for (int row : {-1, 0, 1, 2}) {
        page->table()->setCurrentRow(row);
        QTest::qWait(0);
        // The left part's share of both widths: 600 and 300 pixels give 0.667, within 0.01 of 6/9.
        const double share = double(left->width()) / (left->width() + right->width());
        QVERIFY2(qAbs(share - 6.0 / 9.0) < 0.01, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(share)));
    }
    // The long name reads whole on its own line, or ends in an ellipsis
    // with its whole text as a tip; either way inside the left part.
    auto *selected = page->findChild<QLabel *>(QStringLiteral("saleRowSelected"));
    // Its accessible name holds the whole name, checked by its ending.
    QVERIFY(selected->accessibleName().endsWith(QStringLiteral("Pós-Barba Hidratante")));
    QVERIFY(selected->text() == selected->accessibleName()
            || (selected->text().endsWith(QStringLiteral("…")) && selected->toolTip() == selected->accessibleName()));
    // The label's rect, mapped into the left part, must lie wholly inside it.
    QVERIFY(left->rect().contains(QRect(selected->mapTo(left, QPoint(0, 0)), selected->size())));
}

void TestSalesPage::rowActionsByKeyboard()
{
    SalesPage *page = m_fixture->open();
    addTwoRows();
    QTableView *table = page->table()->table();
    table->setFocus();
    page->table()->setCurrentRow(0);
    // The operator's keys, apart as a person types them: keys within 200 ms
    // of each other are a scanner's.
    const int apart = 250;
    // + and − on the focused table change row 0 from 2 to 3 and back to 2.
    QTest::keyClick(table, Qt::Key_Plus);
    QCOMPARE(page->saleRows().at(0).quantity, 3.0);
    QTest::qWait(apart);
    QTest::keyClick(table, Qt::Key_Minus);
    QCOMPARE(page->saleRows().at(0).quantity, 2.0);
    QTest::qWait(apart);
    // Delete asks first, naming the item in bold; only OK removes it, leaving the Kit as the one
    // row.
    QTest::keyClick(table, Qt::Key_Delete);
    auto *confirm = m_fixture->top<RemoveItemDialog>();
    QVERIFY(confirm);
    QVERIFY(confirm->text().contains(QStringLiteral("<b>Shampoo</b>")));
    QTest::mouseClick(confirm->okButton(), Qt::LeftButton);
    QCOMPARE(page->saleRows().count(), 1);
    QCOMPARE(page->saleRows().at(0).name, QStringLiteral("Kit"));
    // The bar's buttons are reached with Tab from the table.
    page->table()->setCurrentRow(0);
    table->setFocus();
    // Follows the focus chain from the table to the first widget that takes Tab; it must be a push
    // button inside the sale table.
    QWidget *next = table->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    QVERIFY(qobject_cast<QPushButton *>(next));
    QVERIFY(page->table()->isAncestorOf(next));
}

void TestSalesPage::emptySaleShowsItsRow()
{
    SalesPage *page = m_fixture->open();
    const QAbstractItemModel *table = page->table()->table()->model();
    // An empty sale still shows three rows, the middle one carrying the message in column 3 in
    // bold.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->index(1, 3).data().toString(), QStringLiteral("Nenhum Item Adicionado"));
    QVERIFY(table->index(1, 3).data(Qt::FontRole).value<QFont>().bold());
    // The total has a non-breaking space after the currency sign.
    QCOMPARE(page->panel()->totalText(), QStringLiteral("R$\u00a00,00"));
    // All six headers come from SaleTable::headers.
    for (int column = 0; column < 6; ++column)
        QCOMPARE(table->headerData(column, Qt::Horizontal).toString(), SaleTable::headers().at(column));
}

PDV_TEST_MAIN(TestSalesPage)
#include "tst_sales_page.moc"
