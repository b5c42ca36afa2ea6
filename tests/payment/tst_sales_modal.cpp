/*
 * Exercises the sales payment dialog on its own, against a scripted fake back office that serves
 * four payment methods, three card brands and a fixed reply to the sale POST. Each test opens the
 * dialog through Routes::salesModal on a one-row sale or the mixed fixture. It then drives the
 * dialog with the step language of run, which types amounts, taps method buttons, passes through
 * the credit and discount dialogs and removes payments. The checks find labels and controls by
 * object name. They cover the money lines and change, the amount field's text, selection, focus
 * and font size, and which methods stay enabled. They also cover accessible names, layout in small
 * windows, and the exact JSON body sent when the sale is finished.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>

#include "app/routes/app_routes.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/sales_modal.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/sale_fixtures.h"
#include "support/test_registry.h"

namespace {

// The three endpoints the dialog uses: the methods list, the card brand list, and the POST that
// records a sale.
const QString kMethods = QStringLiteral("/private/v1/payment_methods/list");
const QString kBrands = QStringLiteral("/private/v1/payment_method_flags/list");
const QString kRecord = QStringLiteral("/private/v1/pos");
// Fixed order of method names. methodList gives them ids 1 to 4 in this order, so Dinheiro is 1,
// Cartão de Crédito 2, Cartão de Débito 3 and PIX 4, as the expected payment_method_id values
// show.
const QStringList kAllMethods{"Dinheiro", "Cartão de Crédito", "Cartão de Débito", "PIX"};

Json methodList()
{
    Json list = Json::array();
    for (int i = 0; i < kAllMethods.size(); ++i)
        list.push_back({{"id", i + 1}, {"name", kAllMethods.at(i).toStdString()}});
    return Json{{"content", list}};
}

// Three brands: fewer than the places of the instalment dialog.
Json brandList()
{
    return Json{{"content",
                 Json::array({{{"id", 11}, {"name", "Visa"}, {"image_url", ""}},
                              {{"id", 12}, {"name", "Mastercard"}, {"image_url", ""}},
                              {{"id", 13}, {"name", "Elo"}, {"image_url", ""}}})}};
}

using SaleFixtures::component;
using SaleFixtures::mixedSale;

SaleRows saleOf(const QString &kind)
{
    SaleRows sale;
    if (kind == QStringLiteral("weighed"))
        sale.addRow("Café", 0.125, 9.99, 105, "Product", 10, true, std::nullopt);
    else
        sale.addRow("Corte", 1, kind.toDouble(), 201, "Service", 10, false, std::nullopt);
    return sale;
}

} // namespace

class TestSalesModal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void amountsChangeAndButtons_data();
    void amountsChangeAndButtons();
    void amountIsReadyForTheNextAmount_data();
    void amountIsReadyForTheNextAmount();
    void eachRemoveButtonNamesItsPayment();
    void totalsAndPaymentTexts_data();
    void totalsAndPaymentTexts();
    void sendsTheSaleBody_data();
    void sendsTheSaleBody();
    void discountMaximumLeavesNonCashPaid_data();
    void discountMaximumLeavesNonCashPaid();
    void inertWhileRecording();
    void failedMethodsLeaveOnlyCancel();
    void everyControlIsNamed();
    void totalsKeepTheirHeight_data();
    void totalsKeepTheirHeight();
    void amountShowsWhole_data();
    void amountShowsWhole();

private:
    SalesModal *open(SaleRows rows, std::optional<qint64> customerId = std::nullopt);
    void run(SalesModal *dialog, const QStringList &steps);
    void type(SalesModal *dialog, const QString &digits);
    void payByCard(SalesModal *dialog, int parcels);
    void applyGeneralDiscount(SalesModal *dialog, const QString &digits);
    QString text(SalesModal *dialog, const char *name) const;
    QStringList enabledMethods(SalesModal *dialog) const;
    // Body of the last sale POST the fake server received, or a null Json when none was sent.
    Json recorded() const;
    // Closed once the recording has ended (its route gone, the widget too).
    bool isClosed(const QPointer<SalesModal> &dialog) const
    {
        return !dialog || m_fixture->navigator().indexOf(dialog) < 0;
    }

    // Rebuilt in init and released in cleanup, so every test starts with a fresh shell and server
    // script.
    std::unique_ptr<ShellFixture> m_fixture;
    // Counts calls of the finish callback that open passes to the route; tests expect exactly 1
    // once a sale is recorded.
    int m_finished = 0;
};

void TestSalesModal::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // Each test starts with these three replies; tests that need others clear the script and set
    // their own.
    m_fixture->server.onJson(QStringLiteral("GET"), kMethods, 200, methodList());
    m_fixture->server.onJson(QStringLiteral("GET"), kBrands, 200, brandList());
    m_fixture->server.onJson(QStringLiteral("POST"), kRecord, 201, {{"content", {{"id", 77}}}});
    m_fixture->open();
    m_finished = 0;
}

void TestSalesModal::cleanup()
{
    m_fixture.reset();
}

SalesModal *TestSalesModal::open(SaleRows rows, std::optional<qint64> customerId)
{
    // The 5 and 3 passed here come back as salesman_id and cashier_id in the body sendsTheSaleBody
    // expects. The callback counts finishes in m_finished.
    QWidget *widget = Routes::salesModal(this, [this] { ++m_finished; }, {}, std::move(rows), 5, 6, 3, customerId);
    m_fixture->navigator().showDialog(widget, true);
    // qobject_cast gives null if the route built another kind of widget.
    return qobject_cast<SalesModal *>(widget);
}

void TestSalesModal::type(SalesModal *dialog, const QString &digits)
{
    QLineEdit *field = dialog->amountField();
    // A tap on the field selects its whole text.
    if (field->selectedText() != field->text())
        QTest::mouseClick(field, Qt::LeftButton);
    // The selection may arrive only after the click's events are handled, so this polls until the
    // whole text is selected.
    QTRY_VERIFY(field->hasSelectedText() && field->selectedText() == field->text());
    QTest::keyClicks(field, digits);
}

void TestSalesModal::payByCard(SalesModal *dialog, int parcels)
{
    QTest::mouseClick(dialog->methodButton(QStringLiteral("Cartão de Crédito")), Qt::LeftButton);
    CreditDialog *credit = nullptr;
    QTRY_VERIFY((credit = m_fixture->top<CreditDialog>()) != nullptr);
    // Waits until all three served brands are shown, so the brand button pressed below exists.
    QTRY_COMPARE(credit->shownBrands().size(), 3);
    // The dialog starts at one instalment and each press adds one, so a parcels value of 3 means
    // two presses.
    for (int i = 1; i < parcels; ++i)
        QTest::mouseClick(credit->findChild<QToolButton *>(QStringLiteral("creditParcelUpButton")), Qt::LeftButton);
    // Brand 12 is one of the three served by brandList.
    QTest::mouseClick(credit->findChild<QPushButton *>(QStringLiteral("creditBrand_12")), Qt::LeftButton);
    QTest::mouseClick(credit->findChild<QPushButton *>(QStringLiteral("creditConfirmButton")), Qt::LeftButton);
    // The credit dialog closes back to the sales dialog once the card payment is confirmed.
    QTRY_COMPARE(m_fixture->navigator().top(), static_cast<QWidget *>(dialog));
}

void TestSalesModal::applyGeneralDiscount(SalesModal *dialog, const QString &digits)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("salesGeneralDiscountButton")), Qt::LeftButton);
    DiscountDialog *discount = nullptr;
    QTRY_VERIFY((discount = m_fixture->top<DiscountDialog>()) != nullptr);
    // Typing replaces the value only once it is wholly selected, so this waits for the selection
    // first.
    QTRY_COMPARE(discount->valueField()->selectedText(), discount->valueField()->text());
    QTest::keyClicks(discount->valueField(), digits);
    QVERIFY(discount->applyButton()->isEnabled());
    QTest::mouseClick(discount->applyButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->navigator().top(), static_cast<QWidget *>(dialog));
}

// Steps: "type <digits>", "pay <method>", "card <parcels>", "delete <entry>",
// "discount <digits>".
void TestSalesModal::run(SalesModal *dialog, const QStringList &steps)
{
    // Steps need the method buttons, which appear only after the methods list has been received.
    QTRY_VERIFY(dialog->methodButton(QStringLiteral("Dinheiro")));
    for (const QString &step : steps) {
        // The verb is the first word and the argument is all the rest, so a method name with
        // spaces, such as "Cartão de Crédito", stays whole. An unknown verb does nothing.
        const QString verb = step.section(u' ', 0, 0);
        const QString argument = step.section(u' ', 1);
        if (verb == QStringLiteral("type")) {
            type(dialog, argument);
        } else if (verb == QStringLiteral("pay")) {
            QTest::mouseClick(dialog->methodButton(argument), Qt::LeftButton);
        } else if (verb == QStringLiteral("card")) {
            payByCard(dialog, argument.toInt());
        } else if (verb == QStringLiteral("delete")) {
            auto *remove = dialog->findChild<QToolButton *>(QStringLiteral("salesPaymentDelete_") + argument);
            QVERIFY(remove);
            QTest::mouseClick(remove, Qt::LeftButton);
        } else if (verb == QStringLiteral("discount")) {
            applyGeneralDiscount(dialog, argument);
        }
        // A failed QVERIFY or QCOMPARE inside a helper only returns from that helper, so the loop
        // checks for failure itself and stops; callers check again after run.
        if (QTest::currentTestFailed())
            return;
    }
}

// Not cut by any widget it lies in, up to the window.
static bool wholeOnScreen(const QWidget *widget)
{
    // Starting in the widget's own coordinates, each step moves the rectangle into the parent's
    // coordinates and checks that the parent fully contains it. The walk stops at the window, so a
    // window itself always counts as whole.
    QRect area = widget->rect();
    for (const QWidget *w = widget; !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        if (!w->parentWidget()->rect().contains(area))
            return false;
    }
    return true;
}

QString TestSalesModal::text(SalesModal *dialog, const char *name) const
{
    auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

QStringList TestSalesModal::enabledMethods(SalesModal *dialog) const
{
    QStringList names;
    // Walking kAllMethods keeps the result in a fixed order, so it compares as a list. A method
    // without a button counts as not enabled.
    for (const QString &name : kAllMethods) {
        if (QPushButton *button = dialog->methodButton(name); button && button->isEnabled())
            names << name;
    }
    return names;
}

Json TestSalesModal::recorded() const
{
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("POST"), kRecord);
    return requests.isEmpty() ? Json() : requests.last().json();
}

void TestSalesModal::amountsChangeAndButtons_data()
{
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("change"); // empty: no TROCO line
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("discountTappable");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<QString>("payments"); // "sale_payments" sent on "Finalizar venda"

    // An empty list: no method button enabled.
    const QStringList none;
    // 0,125 × 9,99 is 1,24875, shown as 1,25 in the total, the amount due and the field. With
    // nothing paid, finish stays disabled.
    QTest::newRow("a line rounded to the cent") << "weighed" << QStringList() << "R$1,25" << "R$0,00"
                                                << "R$1,25" << "" << "1,25" << kAllMethods << true << false << "";
    // Typed digits fill in as cents, so 6000 is 60,00. An amount above the 50,00 due leaves only
    // cash enabled.
    QTest::newRow("more than due: only cash") << "50" << QStringList{"type 6000"} << "R$50,00" << "R$0,00"
                                              << "R$50,00" << "" << "60,00" << QStringList{"Dinheiro"} << true
                                              << false << "";
    // 60,00 in cash on a 50,00 sale shows R$10,00 of change. With the sale settled, every method
    // is disabled and finish is enabled.
    QTest::newRow("cash with change")
        << "50" << QStringList{"type 6000", "pay Dinheiro"} << "R$50,00" << "R$60,00" << "R$0,00" << "R$10,00"
        << "0,00" << none << true << true << R"([{"payment_method_id":1,"amount":60.0,"change":0,"parcels":" "}])";
    // After 20,00 by PIX, the field offers the remaining 30,00, which the card takes in three
    // instalments. The card carries "3" in parcels while the other method carries a single space.
    // With non-cash payments covering the whole total, the general discount is disabled.
    QTest::newRow("pix and card in 3 instalments")
        << "50" << QStringList{"type 2000", "pay PIX", "card 3"} << "R$50,00" << "R$50,00" << "R$0,00" << ""
        << "0,00" << none << false << true
        << R"([{"payment_method_id":4,"amount":20.0,"change":0,"parcels":" "},)"
           R"({"payment_method_id":2,"amount":30.0,"change":0,"parcels":"3"}])";
    // Removing entry 0 drops the PIX 20,00. The card's 30,00 stays paid, 20,00 is due, and every
    // method is enabled again.
    QTest::newRow("first payment removed")
        << "50" << QStringList{"type 2000", "pay PIX", "card 3", "delete 0"} << "R$50,00" << "R$30,00"
        << "R$20,00" << "" << "20,00" << kAllMethods << true << false << "";
    // A zero amount lists no payment and leaves every method disabled.
    QTest::newRow("0,00 cannot be listed") << "50" << QStringList{"type 000", "pay Dinheiro", "pay PIX"}
                                           << "R$50,00" << "R$0,00" << "R$50,00" << "" << "0,00" << none << true
                                           << false << "";
    // A single digit counts as whole reais, so 5 is 5,00, while two digits count as cents, so 50
    // is 0,50, as the next row shows.
    QTest::newRow("one digit is whole reais") << "50" << QStringList{"type 5", "pay PIX"} << "R$50,00"
                                              << "R$5,00" << "R$45,00" << "" << "45,00" << kAllMethods << true
                                              << false << "";
    QTest::newRow("two digits are cents") << "50" << QStringList{"type 50", "pay PIX"} << "R$50,00" << "R$0,50"
                                          << "R$49,50" << "" << "49,50" << kAllMethods << true << false << "";
    // A discount after a cash payment: 100,00 less 10,00 is 90,00, and less the 20,00 paid leaves
    // 70,00 due.
    QTest::newRow("general discount after a payment")
        << "100" << QStringList{"type 2000", "pay Dinheiro", "discount 1000"} << "R$90,00" << "R$20,00"
        << "R$70,00" << "" << "70,00" << kAllMethods << true << false << "";
}

void TestSalesModal::amountsChangeAndButtons()
{
    QFETCH(QString, sale);
    QFETCH(QStringList, steps);
    QFETCH(QString, total);
    QFETCH(QString, paid);
    QFETCH(QString, due);
    QFETCH(QString, change);
    QFETCH(QString, field);
    QFETCH(QStringList, enabled);
    QFETCH(bool, discountTappable);
    QFETCH(bool, finish);
    QFETCH(QString, payments);

    SalesModal *dialog = open(saleOf(sale));
    QVERIFY(dialog);
    run(dialog, steps);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(text(dialog, "salesTotalValue"), total);
    QCOMPARE(text(dialog, "salesPaidValue"), paid);
    QCOMPARE(text(dialog, "salesDueValue"), due);
    // The change line always exists but shows only when the expected change is non-empty.
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("salesChangeLine"))->isVisibleTo(dialog), !change.isEmpty());
    if (!change.isEmpty())
        QCOMPARE(text(dialog, "salesChangeValue"), change);
    QCOMPARE(dialog->amountField()->text(), field);
    QCOMPARE(enabledMethods(dialog), enabled);
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("salesGeneralDiscountButton"))->isEnabled(),
             discountTappable);
    QCOMPARE(dialog->finishButton()->isEnabled(), finish);
    // The placeholder label for an empty list exists exactly when no payment is listed.
    QCOMPARE(dialog->paymentCount() == 0,
             dialog->findChild<QLabel *>(QStringLiteral("salesNoPayments")) != nullptr);

    // Only rows that can finish go on to record the sale and compare the payments sent.
    if (!finish)
        return;
    // The dialog may be deleted when it closes, so a QPointer tracks it for isClosed.
    QPointer<SalesModal> guard(dialog);
    QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
    QTRY_VERIFY(isClosed(guard));
    QCOMPARE(QString::fromStdString(recorded().at("sale_payments").dump()), payments);
    QCOMPARE(m_finished, 1);
}

void TestSalesModal::amountIsReadyForTheNextAmount_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("dueAfterCash"); // after 150,00 in cash

    // A 300,00 sale each time: PIX 100,00 leaves 200,00 shown, and 150,00 in cash then leaves
    // 50,00 due.
    QTest::newRow("after a listed payment") << QStringList{"type 10000", "pay PIX"} << "200,00" << "R$50,00";
    // A 10,00 discount makes 290,00; after 150,00 in cash, 140,00 is due.
    QTest::newRow("after DESCONTO GERAL") << QStringList{"discount 1000"} << "290,00" << "R$140,00";
    QTest::newRow("after DESCONTO GERAL over a payment")
        << QStringList{"type 10000", "pay PIX", "discount 1000"} << "190,00" << "R$40,00";
    // Removing a typed payment returns its 100,00 to the amount due.
    QTest::newRow("after removing a payment") << QStringList{"type 10000", "pay PIX", "delete 0"} << "300,00"
                                              << "R$150,00";
    // pay PIX with nothing typed pays the whole 300,00 offered in the field; removing that payment
    // brings 300,00 back.
    QTest::newRow("after removing the payment that settled it")
        << QStringList{"pay PIX", "delete 0"} << "300,00" << "R$150,00";
}

// Whatever changed the amount still to pay, the field holds it wholly
// selected with the focus, so that the next amount typed replaces it: never
// appended to it, and cash never takes a change of millions.
void TestSalesModal::amountIsReadyForTheNextAmount()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(QString, dueAfterCash);
    SalesModal *dialog = open(saleOf(QStringLiteral("300")));
    run(dialog, steps);
    if (QTest::currentTestFailed())
        return;
    QLineEdit *field = dialog->amountField();
    QCOMPARE(field->text(), shown);
    // Focus and selection may be set by queued events, so both are polled.
    QTRY_VERIFY(field->hasFocus());
    QTRY_COMPARE(field->selectedText(), shown);

    // Typing into whatever has focus, rather than into the field directly, shows the field itself
    // has the focus. Digits added to the old text would not read 150,00.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15000"));
    QCOMPARE(field->text(), QStringLiteral("150,00"));
    QTest::mouseClick(dialog->methodButton(QStringLiteral("Dinheiro")), Qt::LeftButton);
    QCOMPARE(text(dialog, "salesDueValue"), dueAfterCash);
    // 150,00 is below every due amount in the rows, so no change line may appear.
    QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("salesChangeLine"))->isVisibleTo(dialog));
}

// SUBTOTAL in the currency pattern with its symbol, the other money lines
// "R$" directly followed by the amount; a listed payment keeps its padded
// label: the name padded to 20, then "R$" and the amount padded to 10 and 20.
// Two payments, each removed by its own named button, reached by Tab and
// pressed with Space.
void TestSalesModal::eachRemoveButtonNamesItsPayment()
{
    // The two removal buttons' accessible names carry the method and the amount, written "R$
    // 30,00" with a space after the symbol.
    SalesModal *dialog = open(saleOf(QStringLiteral("100")));
    QVERIFY(dialog);
    run(dialog, {"type 3000", "pay PIX", "type 2050", "pay Dinheiro"});
    if (QTest::currentTestFailed())
        return;
    QStringList names;
    for (int i = 0; i < 2; ++i)
        names << dialog->findChild<QToolButton *>(QStringLiteral("salesPaymentDelete_%1").arg(i))->accessibleName();
    QCOMPARE(names, (QStringList{"Remover pagamento PIX R$ 30,00", "Remover pagamento Dinheiro R$ 20,50"}));

    auto *second = dialog->findChild<QToolButton *>(QStringLiteral("salesPaymentDelete_1"));
    // The button must accept Tab focus; focus is then set directly and Space is pressed on it.
    QVERIFY(second->focusPolicy() & Qt::TabFocus);
    second->setFocus();
    QTRY_VERIFY(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Space);
    // Removing entry 1 leaves entry 0 with its name unchanged.
    QTRY_VERIFY(!dialog->findChild<QWidget *>(QStringLiteral("salesPayment_1")));
    QCOMPARE(dialog->findChild<QToolButton *>(QStringLiteral("salesPaymentDelete_0"))->accessibleName(),
             QStringLiteral("Remover pagamento PIX R$ 30,00"));
}

void TestSalesModal::totalsAndPaymentTexts_data()
{
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lines"); // SUBTOTAL, items, general, TOTAL, PAGO, A PAGAR, TROCO
    QTest::addColumn<QStringList>("entry");  // the first listed payment's title and amount

    // The subtotal has a non-breaking space after R$, and the other lines put the amount right
    // after the symbol. An empty TROCO expectation means the change line must be hidden.
    QTest::newRow("nothing paid") << "50" << QStringList()
                                  << QStringList{"R$\u00a050,00", "R$0,00", "R$0,00", "R$50,00", "R$0,00",
                                                 "R$50,00", ""}
                                  << QStringList();
    // 1.500,00 uses a dot as the thousands separator. The entry's title is "PIX" padded to 20
    // characters. Its amount is 500,00 right-aligned in 10 characters after R$, then padded with 8
    // spaces to 20.
    QTest::newRow("thousands, part paid by pix")
        << "1500" << QStringList{"type 50000", "pay PIX"}
        << QStringList{"R$\u00a01.500,00", "R$0,00", "R$0,00", "R$1.500,00", "R$500,00", "R$1.000,00", ""}
        << QStringList{"PIX                 ", "R$    500,00        "};
    // 50,00 less 5,00 is 45,00, so 60,00 in cash leaves 15,00 of change.
    QTest::newRow("general discount, cash with change")
        << "50" << QStringList{"discount 500", "type 6000", "pay Dinheiro"}
        << QStringList{"R$\u00a050,00", "R$0,00", "R$5,00", "R$45,00", "R$60,00", "R$0,00", "R$15,00"}
        << QStringList{"Dinheiro            ", "R$     60,00        "};
}

void TestSalesModal::totalsAndPaymentTexts()
{
    QFETCH(QString, sale);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entry);
    SalesModal *dialog = open(saleOf(sale));
    QVERIFY(dialog);
    run(dialog, steps);
    if (QTest::currentTestFailed())
        return;
    // Same order as the lines column. The loop skips empty expectations, and the change line's
    // visibility is checked against the last one separately.
    const char *names[] = {"salesSubtotalValue", "salesItemsDiscountValue", "salesGeneralDiscountValue",
                           "salesTotalValue", "salesPaidValue", "salesDueValue", "salesChangeValue"};
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        QCOMPARE(text(dialog, names[i]), lines.at(i));
    }
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("salesChangeLine"))->isVisibleTo(dialog),
             !lines.last().isEmpty());
    if (entry.isEmpty())
        return;
    QWidget *first = dialog->findChild<QWidget *>(QStringLiteral("salesPayment_0"));
    QVERIFY(first);
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("salesPaymentTitle"))->text(), entry.at(0));
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("salesPaymentAmount"))->text(), entry.at(1));
}

void TestSalesModal::sendsTheSaleBody_data()
{
    QTest::addColumn<QString>("generalDiscount");
    QTest::addColumn<QString>("tendered");
    QTest::addColumn<QString>("body");

    QTest::newRow("rows as they are") << "" << "26000"
        << R"({"customer_id":12,"total":256.15,"payment_condition":1,"subtotal":261.15,"discount":5.0,)"
           R"("cashier_id":3,"salesman_id":5,"sale_items":[)"
           R"({"item_type":"Product","item_id":101,"price":29.9,"qty":1.0,"discount":0.0,"subtotal":29.9},)"
           R"({"item_type":"Service","item_id":201,"price":45.0,"qty":2.0,"discount":5.0,"subtotal":85.0},)"
           R"({"item_type":"Product","item_id":105,"price":9.99,"qty":0.125,"discount":0.0,"subtotal":1.25},)"
           R"({"item_type":"Service","item_id":201,"price":"40.00","qty":2.0,"discount":0,"subtotal":80.0,)"
           R"("parent_id":301},)"
           R"({"item_type":"Service","item_id":202,"price":"30.00","qty":2.0,"discount":0,"subtotal":60.0,)"
           R"("parent_id":301}],)"
           R"("sale_payments":[{"payment_method_id":1,"amount":260.0,"change":0,"parcels":" "}]})";
    // 10,00 over 256,15 of lines: 1,16 + 3,31 + 0,04 + 3,12 + 2,34, and the
    // 0,03 left on the largest line.
    QTest::newRow("general discount spread in cents") << "1000" << "25000"
        << R"({"customer_id":12,"total":246.15,"payment_condition":1,"subtotal":261.15,"discount":15.0,)"
           R"("cashier_id":3,"salesman_id":5,"sale_items":[)"
           R"({"item_type":"Product","item_id":101,"price":29.9,"qty":1.0,"discount":1.16,"subtotal":28.74},)"
           R"({"item_type":"Service","item_id":201,"price":45.0,"qty":2.0,"discount":8.34,"subtotal":81.66},)"
           R"({"item_type":"Product","item_id":105,"price":9.99,"qty":0.125,"discount":0.04,"subtotal":1.21},)"
           R"({"item_type":"Service","item_id":201,"price":"40.00","qty":2.0,"discount":3.12,"subtotal":76.88,)"
           R"("parent_id":301},)"
           R"({"item_type":"Service","item_id":202,"price":"30.00","qty":2.0,"discount":2.34,"subtotal":57.66,)"
           R"("parent_id":301}],)"
           R"("sale_payments":[{"payment_method_id":1,"amount":250.0,"change":0,"parcels":" "}]})";
}

void TestSalesModal::sendsTheSaleBody()
{
    QFETCH(QString, generalDiscount);
    QFETCH(QString, tendered);
    QFETCH(QString, body);

    // mixedSale gives a subtotal of 261,15 with 5,00 of item discounts; customer 12 appears as
    // customer_id in the body.
    SalesModal *dialog = open(mixedSale(), 12);
    QVERIFY(dialog);
    QCOMPARE(text(dialog, "salesSubtotalValue"), QStringLiteral("R$\u00a0261,15"));
    QCOMPARE(text(dialog, "salesItemsDiscountValue"), QStringLiteral("R$5,00"));
    QStringList steps;
    if (!generalDiscount.isEmpty())
        steps << QStringLiteral("discount ") + generalDiscount;
    // Both rows leave 3,85 of change: 260,00 on 256,15, and 250,00 on 246,15 after the 10,00
    // discount.
    steps << QStringLiteral("type ") + tendered << QStringLiteral("pay Dinheiro");
    run(dialog, steps);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(text(dialog, "salesChangeValue"), QStringLiteral("R$3,85"));
    QPointer<SalesModal> guard(dialog);
    QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
    QTRY_VERIFY(isClosed(guard));
    // Exactly one POST is sent, and its body is compared as text. Key order and number form both
    // count, as with "qty":1.0 beside "discount":0 on the component lines.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), kRecord).size(), 1);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), kRecord).first().bodyText(), body);
}

void TestSalesModal::discountMaximumLeavesNonCashPaid_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("initial");

    // A 100,00 sale. The expected maxima match the total after any general discount, less what
    // non-cash methods paid. Cash leaves it at 100,00, a PIX of 20,00 makes 80,00, and 33,33 by
    // debit card makes 66,67.
    QTest::newRow("nothing paid") << QStringList() << "100,00" << "0,00";
    QTest::newRow("20,00 by pix") << QStringList{"type 2000", "pay PIX"} << "80,00" << "0,00";
    QTest::newRow("20,00 in cash") << QStringList{"type 2000", "pay Dinheiro"} << "100,00" << "0,00";
    // With 10,00 already off, the total is 90,00 and the dialog opens showing the current 10,00. A
    // PIX of 20,00 on top brings the maximum to 70,00.
    QTest::newRow("cash, then 10,00 off") << QStringList{"type 2000", "pay Dinheiro", "discount 1000"} << "90,00"
                                          << "10,00";
    QTest::newRow("pix, then 10,00 off") << QStringList{"type 2000", "pay PIX", "discount 1000"} << "70,00"
                                         << "10,00";
    QTest::newRow("debit card over cents") << QStringList{"type 3333", "pay Cartão de Débito"} << "66,67" << "0,00";
}

void TestSalesModal::discountMaximumLeavesNonCashPaid()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, maximum);
    QFETCH(QString, initial);

    SalesModal *dialog = open(saleOf(QStringLiteral("100")));
    QVERIFY(dialog);
    run(dialog, steps);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("salesGeneralDiscountButton")), Qt::LeftButton);
    DiscountDialog *discount = nullptr;
    QTRY_VERIFY((discount = m_fixture->top<DiscountDialog>()) != nullptr);
    QCOMPARE(discount->findChild<QLabel *>(QStringLiteral("discountMaximumLabel"))->text(),
             QStringLiteral("Valor Máximo para Desconto: R$ ") + maximum);
    QCOMPARE(discount->valueField()->text(), initial);
    // The reason field stays hidden when the dialog opens.
    QVERIFY(!discount->reasonField()->isVisibleTo(discount));
    // The maximum itself applies; one cent more does not.
    QTRY_COMPARE(discount->valueField()->selectedText(), discount->valueField()->text());
    // The maximum is typed without its comma, since digits fill in as cents.
    QTest::keyClicks(discount->valueField(), QString(maximum).remove(u','));
    QVERIFY(discount->applyButton()->isEnabled());
    // One more digit takes the value above the maximum, and apply turns disabled.
    QTest::keyClicks(discount->valueField(), QStringLiteral("1"));
    QVERIFY(!discount->applyButton()->isEnabled());
}

void TestSalesModal::inertWhileRecording()
{
    // A 400 ms delay on the sale POST keeps the recording in progress long enough to try the
    // dialog's controls.
    FakeBackOffice::Reply slow;
    slow.status = 201;
    slow.body = R"({"content":{"id":91}})";
    slow.delayMs = 400;
    // Clearing the script drops the brand reply too; this test pays only in cash.
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kMethods, 200, methodList());
    m_fixture->server.on(QStringLiteral("POST"), kRecord, slow);

    SalesModal *dialog = open(saleOf(QStringLiteral("50")));
    QVERIFY(dialog);
    run(dialog, {QStringLiteral("type 5000"), QStringLiteral("pay Dinheiro")});
    QVERIFY(dialog->finishButton()->isEnabled());
    QPointer<SalesModal> guard(dialog);
    QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);

    // The dialog stays over the counter, every action inert, until the
    // sale is recorded.
    QCOMPARE(m_fixture->navigator().top(), static_cast<QWidget *>(dialog));
    QVERIFY(!dialog->finishButton()->isEnabled());
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("salesCancelButton"))->isEnabled());
    QVERIFY(!dialog->findChild<QToolButton *>(QStringLiteral("salesPaymentDelete_0"))->isEnabled());
    // A second finish click and Escape during the recording must neither close the dialog nor send
    // another POST, as the single POST counted afterwards shows.
    QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(m_fixture->navigator().indexOf(dialog) >= 0, true);

    QTRY_VERIFY(m_fixture->find<SuccessCard>(QStringLiteral("successCard")));
    QTRY_VERIFY(isClosed(guard));
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), kRecord).size(), 1);
    QCOMPARE(m_finished, 1);
    // The id from the slow reply, 91, is what the fixture reads under "idXML" afterwards.
    QCOMPARE(ShellFixture::text("idXML"), QStringLiteral("91"));
}

void TestSalesModal::failedMethodsLeaveOnlyCancel()
{
    m_fixture->server.clearScript();
    // A 500 on the methods list leaves no method buttons to wait for, so the test waits a fixed
    // 100 ms instead of polling.
    m_fixture->server.onJson(QStringLiteral("GET"), kMethods, 500, {{"messages", "falhou"}});
    SalesModal *dialog = open(saleOf(QStringLiteral("50")));
    QVERIFY(dialog);
    QTest::qWait(100);
    QVERIFY(!dialog->methodButton(QStringLiteral("Dinheiro")));
    QVERIFY(!dialog->finishButton()->isEnabled());
    QPointer<SalesModal> guard(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("salesCancelButton")), Qt::LeftButton);
    QTRY_VERIFY(isClosed(guard));
    // Cancel closes the dialog without sending any sale POST.
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("POST"), kRecord).isEmpty());
}

void TestSalesModal::everyControlIsNamed()
{
    SalesModal *dialog = open(saleOf(QStringLiteral("50")));
    QVERIFY(dialog);
    // One payment is listed so that its remove button is among the counted controls.
    run(dialog, {QStringLiteral("type 1000"), QStringLiteral("pay PIX")});
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(dialog);
    QCOMPARE(accessible->role(), QAccessible::Dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("EFETUAR PAGAMENTO DO PEDIDO DE VENDA"));
    // The dialog's accessible name is its window title.
    QCOMPARE(accessible->text(QAccessible::Name), dialog->windowTitle());
    int controls = 0;
    for (QWidget *control : dialog->findChildren<QWidget *>()) {
        // Only buttons and line edits count as controls.
        if (!qobject_cast<QAbstractButton *>(control) && !qobject_cast<QLineEdit *>(control))
            continue;
        ++controls;
        // The class name identifies the control in the failure message, since its object name is
        // what is missing.
        QVERIFY2(!control->objectName().isEmpty(), qPrintable(control->metaObject()->className()));
        QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
    }
    // Four methods, the general discount, one delete, the two actions and the field.
    QCOMPARE(controls, 9);
}

void TestSalesModal::totalsKeepTheirHeight_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("small window") << QSize(1024, 586) << QStringList();
    QTest::newRow("small window, with change") << QSize(1024, 586)
                                               << QStringList{"type 10000", "pay Dinheiro"};
    QTest::newRow("small window, three payments")
        << QSize(1024, 586) << QStringList{"type 1000", "pay PIX", "type 1000", "pay PIX", "type 10000", "pay Dinheiro"};
    QTest::newRow("usual window, with change") << QSize(1280, 800) << QStringList{"type 10000", "pay Dinheiro"};
}

// Every line of the totals shows whole, at its own height, apart from the
// others, and the dialog's actions stay in the window.
void TestSalesModal::totalsKeepTheirHeight()
{
    QFETCH(QSize, window);
    QFETCH(QStringList, steps);
    // The window is resized before the dialog opens, so its first layout is at this size.
    m_fixture->window->resize(window);
    SalesModal *dialog = open(saleOf(QStringLiteral("50")));
    run(dialog, steps);
    QTRY_VERIFY(dialog->isVisible());
    // Pending layout requests are delivered before measuring, so the sizes read below are settled
    // ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();

    QList<QPair<QString, QRect>> lines;
    // Seven lines, each with a label and a value, make fourteen labels. At least 12 must be
    // visible, since the change line can be hidden.
    for (const char *line : {"salesSubtotal", "salesItemsDiscount", "salesGeneralDiscount", "salesTotal", "salesPaid",
                             "salesDue", "salesChange"}) {
        for (const char *part : {"Label", "Value"}) {
            const QString name = QLatin1String(line) + QLatin1String(part);
            auto *label = dialog->findChild<QLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            if (!label->isVisibleTo(dialog))
                continue;
            // Each visible label must be at least its preferred height and lie inside every parent
            // up to the window.
            QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(name));
            QVERIFY2(wholeOnScreen(label), qPrintable(name));
            // Rectangles are mapped to window coordinates, so labels under different parents can
            // be compared for overlap.
            const QRect onWindow(label->mapTo(label->window(), QPoint()), label->size());
            for (const auto &[other, rect] : std::as_const(lines))
                QVERIFY2(!rect.intersects(onWindow), qPrintable(name + QStringLiteral(" over ") + other));
            lines.append({name, onWindow});
        }
    }
    QVERIFY(lines.size() >= 12);
    for (QWidget *action : {static_cast<QWidget *>(dialog->finishButton()), static_cast<QWidget *>(dialog->amountField())})
        QVERIFY2(wholeOnScreen(action), qPrintable(action->objectName()));
    // The list of payments still shows a whole entry.
    auto *list = dialog->findChild<QScrollArea *>(QStringLiteral("salesPaymentsList"));
    // With no steps the list shows its placeholder; otherwise the first payment entry is measured.
    QWidget *entry = dialog->findChild<QWidget *>(steps.isEmpty() ? QStringLiteral("salesNoPayments")
                                                                  : QStringLiteral("salesPayment_0"));
    QVERIFY(list && entry);
    QVERIFY(list->viewport()->height() >= entry->sizeHint().height());
    // Entries beyond it are reached by scrolling.
    if (list->widget()->height() > list->viewport()->height())
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    // Where there is room, the method area and the list have their full height.
    if (window.height() >= 800) {
        QCOMPARE(dialog->findChild<QScrollArea *>(QStringLiteral("salesMethodScroll"))->height(), 500);
        QCOMPARE(list->height(), 140);
    }
    // Every listed payment entry must also be at least its preferred height, however small the
    // window.
    for (int i = 0; i < dialog->paymentCount(); ++i) {
        auto *payment = dialog->findChild<QWidget *>(QStringLiteral("salesPayment_%1").arg(i));
        QVERIFY(payment);
        QVERIFY2(payment->height() >= payment->sizeHint().height(), qPrintable(payment->objectName()));
    }
}

void TestSalesModal::amountShowsWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("digits"); // typed over the amount; empty: as the dialog opens
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("fullSize"); // at the field's own 80 px

    // At 1024 px a short amount keeps the 80 px font. 123456,78 needs a smaller font there but
    // fits at 80 px at 1366. A short amount typed after a long total returns to the full size.
    QTest::newRow("short amount, 1024") << QSize(1024, 768) << "50" << "" << "50,00" << true;
    QTest::newRow("long total, 1024") << QSize(1024, 768) << "123456.78" << "" << "123456,78" << false;
    QTest::newRow("long amount typed, 1024") << QSize(1024, 768) << "200000" << "12345678" << "123456,78" << false;
    QTest::newRow("longer amount typed, 1024") << QSize(1024, 768) << "200000" << "19999999" << "199999,99" << false;
    QTest::newRow("long amount typed, 1366") << QSize(1366, 768) << "200000" << "12345678" << "123456,78" << true;
    QTest::newRow("short amount typed after a long one")
        << QSize(1024, 768) << "123456.78" << "5000" << "50,00" << true;
}

// The amount shows whole: the field keeps its large type while the text fits
// and takes a smaller one only when it does not.
void TestSalesModal::amountShowsWhole()
{
    QFETCH(QSize, window);
    QFETCH(QString, price);
    QFETCH(QString, digits);
    QFETCH(QString, shown);
    QFETCH(bool, fullSize);
    m_fixture->window->resize(window);
    // With no digits typed, the field shows the amount the dialog opens with, which is the whole
    // price.
    SalesModal *dialog = open(saleOf(price));
    QTRY_VERIFY(dialog->isVisible());
    if (!digits.isEmpty())
        type(dialog, digits);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();

    QLineEdit *field = dialog->amountField();
    QCOMPARE(field->text(), shown);
    QStyleOptionFrame option;
    option.initFrom(field);
    // The content rectangle is the room the line edit's style gives its text, inside the frame.
    const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const int needed = field->fontMetrics().horizontalAdvance(shown);
    // The text must fit with 4 px to spare; the message gives both widths when it does not.
    QVERIFY2(needed <= room.width() - 4, qPrintable(QStringLiteral("%1 px in %2").arg(needed).arg(room.width())));
    // A pixel size of 80 marks the full-size font.
    QCOMPARE(field->font().pixelSize() == 80, fullSize);
    // The field keeps its height while its type shrinks.
    QVERIFY(field->height() >= 80);
}

PDV_TEST_MAIN(TestSalesModal)
#include "tst_sales_modal.moc"
