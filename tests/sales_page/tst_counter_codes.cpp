/*
 * Exercises barcodes at the sales counter against a CounterFixture rebuilt for every test with
 * register 7 scripted. Pages are opened and then awaited until they report their code area
 * visible, and codes are typed into the focused widget as a scanner types them. Tests queue the
 * fake back office's barcode replies, some of them delayed, and then check the page's rows, how
 * many lookups were sent and their query, which dialog is on top of the navigator, and the snack
 * bar text. The last tests pay a cash sale for a company that issues on request. They check that
 * the recorded counter and the waiting success card ignore scanner keys, while a mouse press still
 * acts.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/routes/snack_bar_host.h"
#include "app/views/sales/barcode_error_dialog.h"
#include "app/views/sales/cod_modal.h"
#include "app/views/sales/kg_modal.h"
#include "app/views/sales/sale_table.h"
#include "app/views/sales/sales_modal.h"
#include "app/widgets/success_card.h"
#include "app/widgets/barcode_listener.h"
#include "app/widgets/visibility_detector.h"
#include "counter_fixture.h"
#include "support/test_registry.h"

namespace {

// Builds the barcode answer's product with the fields the counter reads. Tests erase one key, or
// pass an unreadable amount, to make it unsellable.
Json product(qint64 id, const char *name, bool weighed, const char *amount = "4.00", Json available = 5)
{
    return {{"id", id},
            {"name", name},
            {"amount", amount},
            {"available", std::move(available)},
            {"capture_weight_on_scale", weighed}};
}

// Wraps the product under "content" as the endpoint's body. delayMs holds the answer back so other
// events can happen before it arrives.
FakeBackOffice::Reply productReply(const Json &product, int delayMs = 0)
{
    FakeBackOffice::Reply reply;
    reply.body = QByteArray::fromStdString(Json{{"content", product}}.dump());
    reply.delayMs = delayMs;
    return reply;
}

} // namespace

// Codes scanned or typed at the counter: lookup, weight, errors, which keys
// the scanner listener may gather, and what a sale being paid still takes.
class TestCounterCodes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scannedCodeAddsTheProduct();
    void codeThatIsNotAWholeNumberIsNotSent_data();
    void codeThatIsNotAWholeNumberIsNotSent();
    void productThatCannotBeSoldShowsTheError_data();
    void productThatCannotBeSoldShowsTheError();
    void weightGoesToTheProductItWasAskedFor();
    void keysTypedIntoADialogAreNotGathered();
    void keysTypedIntoAPasswordFieldAreNotGathered();
    void enterAloneStartsNothing();
    void codeBeforeTheFirstVisibilityReportIsIgnored();
    void scannedLabelNeverActsOnTheSelectedRow_data();
    void scannedLabelNeverActsOnTheSelectedRow();
    void paymentWaitsForTheLookup();
    void answerUnderThePaymentIsNotAdded_data();
    void answerUnderThePaymentIsNotAdded();
    void recordedSaleLeavesTheCounterInert();
    void scannerEnterPressesNothingOnTheWaitingCard_data();
    void scannerEnterPressesNothingOnTheWaitingCard();

private:
    SalesPage *openVisible();
    void scan(const QString &code);
    void payCashSale(QPointer<SalesPage> &page);
    // Counts recorded GET requests to the barcode path, which shows whether a code was ever sent.
    QList<FakeBackOffice::Request> lookups() { return m_fixture->server().requestsTo("GET", CounterPaths::barcode); }

    std::unique_ptr<CounterFixture> m_fixture;
};

void TestCounterCodes::init()
{
    m_fixture = std::make_unique<CounterFixture>();
    // Register 7 answers the check, which open() waits for by default.
    m_fixture->scriptRegister(7);
}

void TestCounterCodes::cleanup()
{
    m_fixture.reset();
}

SalesPage *TestCounterCodes::openVisible()
{
    SalesPage *page = m_fixture->open();
    // Codes typed before the first visibility report are ignored, so keys are only sent after it.
    // value_or(false) treats a page with no report yet as not visible.
    if (!QTest::qWaitFor([page] { return page->isVisibleReported().value_or(false); }))
        qWarning("the code area was never reported visible");
    // Focusing the sale table makes scan() type into a counter widget rather than into a dialog or
    // a password field.
    page->table()->table()->setFocus();
    return page;
}

// Keys as a scanner types them: quick releases to the focused widget, then Enter.
void TestCounterCodes::scan(const QString &code)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClicks(target, code);
    QTest::keyClick(target, Qt::Key_Return);
}

// One service of 40,00 paid in cash at the counter, for a company that issues
// on request: the sale is recorded and its card waits for the operator.
void TestCounterCodes::payCashSale(QPointer<SalesPage> &page)
{
    // With auto_issue false, the success card waits for the issue button. POST /pos answers with
    // id 77, which later tests look for as /sales/77, and a barcode answer is scripted in case a
    // stray code is sent.
    StorePolicy::store().write(QStringLiteral("company"), Json{{"id", 1}, {"state", "MG"}, {"auto_issue", false}});
    m_fixture->server().onJson("GET", QStringLiteral("/private/v1/payment_methods/list"), 200,
                               {{"content", Json::array({{{"id", 1}, {"name", "Dinheiro"}}})}});
    m_fixture->server().onJson("POST", QStringLiteral("/private/v1/pos"), 201, {{"content", {{"id", 77}}}});
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false)));
    page = openVisible();
    page->addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    auto *payment = m_fixture->top<SalesModal>();
    QVERIFY(payment);
    // QTRY is used because the method buttons appear only after the payment methods list has been
    // loaded.
    QTRY_VERIFY(payment->methodButton(QStringLiteral("Dinheiro")));
    QTest::mouseClick(payment->methodButton(QStringLiteral("Dinheiro")), Qt::LeftButton);
    QTest::mouseClick(payment->finishButton(), Qt::LeftButton);
}

void TestCounterCodes::scannedCodeAddsTheProduct()
{
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false)));
    SalesPage *page = openVisible();
    scan(QStringLiteral("0789"));
    // The code is shown as typed, while the lookup below sends "789": the leading zero is dropped
    // when the code is read as a whole number.
    QCOMPARE(page->shownCode(), std::optional<QString>(QStringLiteral("0789")));
    QVERIFY(!page->insertCodeButton()->isVisible());
    QCOMPARE(page->codeLabel()->text(), QStringLiteral("CÓDIGO: 0789"));
    QTRY_COMPARE(page->saleRows().count(), 1);
    QCOMPARE(lookups().size(), 1);
    QCOMPARE(lookups().first().queryValue("barcode"), QStringLiteral("789"));
    const SaleRow &row = page->saleRows().at(0);
    QCOMPARE(row.itemType, QStringLiteral("Product"));
    QCOMPARE(row.quantity, 1.0);
    QCOMPARE(row.amount, 4.0);
    // Scanning the same number without the zero raises the existing row to quantity 2 rather than
    // adding a second row.
    scan(QStringLiteral("789"));
    QTRY_COMPARE(page->saleRows().at(0).quantity, 2.0);
    QCOMPARE(page->saleRows().count(), 1);
}

void TestCounterCodes::codeThatIsNotAWholeNumberIsNotSent_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("19 digits") << "1234567890123456789";
    QTest::newRow("letters") << "12a4";
    QTest::newRow("sign") << "-12";
}

void TestCounterCodes::codeThatIsNotAWholeNumberIsNotSent()
{
    QFETCH(QString, code);
    openVisible();
    scan(code);
    QVERIFY(m_fixture->top<BarcodeErrorDialog>());
    // The pause gives a late lookup time to reach the server before the requests are counted.
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
}

void TestCounterCodes::productThatCannotBeSoldShowsTheError_data()
{
    QTest::addColumn<bool>("weighed");
    QTest::addColumn<QString>("missing");
    // Six rows remove amount, id or available from a unit or weighed product, and a seventh row
    // sends a weighed product whose price "abc" cannot be read.
    for (bool weighed : {false, true}) {
        for (const char *key : {"amount", "id", "available"})
            QTest::addRow("%s without %s", weighed ? "weighed" : "unit", key) << weighed << QString::fromLatin1(key);
    }
    QTest::newRow("unreadable price") << true << "";
}

void TestCounterCodes::productThatCannotBeSoldShowsTheError()
{
    QFETCH(bool, weighed);
    QFETCH(QString, missing);
    // An empty missing key selects the unreadable price; otherwise the price is valid and the
    // named key is erased.
    Json answer = product(104, "Café", weighed, missing.isEmpty() ? "abc" : "79.90");
    if (!missing.isEmpty())
        answer.erase(missing.toStdString());
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(answer));
    SalesPage *page = openVisible();
    scan(QStringLiteral("2000000001049"));
    QTRY_VERIFY(m_fixture->top<BarcodeErrorDialog>());
    QCOMPARE(page->saleRows().count(), 0);
}

void TestCounterCodes::weightGoesToTheProductItWasAskedFor()
{
    // Two scans in quick succession: the weighed product answers at once,
    // the other one later, while the weight dialog is open.
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(104, "Café", true, "80.00")));
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false), 300));
    SalesPage *page = openVisible();
    scan(QStringLiteral("104"));
    scan(QStringLiteral("105"));
    QTRY_VERIFY(m_fixture->top<kGModal>());
    auto *scale = m_fixture->top<kGModal>();
    // Água is added while the scale dialog is open, and becomes the first entry of
    // barcodeProducts, yet the weight typed next must still go to Café.
    QTRY_COMPARE(page->saleRows().count(), 1);
    QCOMPARE(page->barcodeProducts().first().id, std::optional<qint64>(105));
    // "1250" becomes quantity 1.25, while the row keeps Café's unit amount of 80.00.
    QTest::keyClicks(scale->field(), QStringLiteral("1250"));
    QTest::keyClick(scale->field(), Qt::Key_Return);
    QCOMPARE(page->saleRows().count(), 2);
    const SaleRow &weighedRow = page->saleRows().at(1);
    QCOMPARE(weighedRow.itemId, 104);
    QCOMPARE(weighedRow.quantity, 1.25);
    QCOMPARE(weighedRow.amount, 80.0);
}

void TestCounterCodes::keysTypedIntoADialogAreNotGathered()
{
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false)));
    SalesPage *page = openVisible();
    // The insert-code button opens codModal. Keys typed into its field must not build up in the
    // scanner listener, so only the dialog's Return sends a lookup.
    QTest::mouseClick(page->insertCodeButton(), Qt::LeftButton);
    auto *dialog = m_fixture->top<codModal>();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->field(), QStringLiteral("105"));
    QCOMPARE(page->barcodeListener()->gathered(), QString());
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_COMPARE(page->saleRows().count(), 1);
    // The pause leaves time for a second lookup from the listener to appear if one had been sent.
    QTest::qWait(100);
    // The dialog's own code, and no second one from the listener.
    QCOMPARE(lookups().size(), 1);
    QCOMPARE(page->saleRows().at(0).quantity, 1.0);
}

void TestCounterCodes::keysTypedIntoAPasswordFieldAreNotGathered()
{
    SalesPage *page = openVisible();
    // A password field on the page takes the focus, and the scanned keys there must neither be
    // shown as a code nor be looked up.
    auto *password = new QLineEdit(page);
    password->setEchoMode(QLineEdit::Password);
    password->show();
    password->setFocus();
    scan(QStringLiteral("105"));
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
    QCOMPARE(page->shownCode(), std::nullopt);
}

void TestCounterCodes::enterAloneStartsNothing()
{
    SalesPage *page = openVisible();
    // An empty code sends Return alone: no lookup, no shown code, and no dialog pushed over the
    // page.
    scan(QString());
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
    QCOMPARE(page->shownCode(), std::nullopt);
    QCOMPARE(m_fixture->navigator->top(), page);
}

void TestCounterCodes::codeBeforeTheFirstVisibilityReportIsIgnored()
{
    // open(false) does not wait for any answer. If the page has already reported visibility, this
    // case cannot be reached and the test is skipped.
    SalesPage *page = m_fixture->open(false);
    if (page->isVisibleReported())
        QSKIP("the first visibility report came before the keys");
    page->table()->table()->setFocus();
    scan(QStringLiteral("105"));
    QCOMPARE(page->shownCode(), std::nullopt);
    QTest::qWait(100);
    QCOMPARE(lookups().size(), 0);
}

void TestCounterCodes::scannedLabelNeverActsOnTheSelectedRow_data()
{
    QTest::addColumn<QString>("label");
    // Each label contains a sign, which the table's "-" and "+" keys would apply to the selected
    // row; as part of a scan they leave both quantities at 2.
    QTest::newRow("a minus inside") << "12-34";
    QTest::newRow("a plus inside") << "12+34";
    QTest::newRow("signs in a row") << "7--+-";
}

// The table's "-" and "+" act on the selected row; within a scanned label
// they are the scanner's keys, while the operator's own press still acts.
void TestCounterCodes::scannedLabelNeverActsOnTheSelectedRow()
{
    QFETCH(QString, label);
    SalesPage *page = openVisible();
    page->addRow(QStringLiteral("Corte"), 2, 40, 201, QStringLiteral("Service"), 10, false, {});
    page->addRow(QStringLiteral("Barba"), 2, 30, 202, QStringLiteral("Service"), 10, false, {});
    QTableView *table = page->table()->table();
    // Row 0 is selected, so a stray sign key would change its quantity.
    page->table()->setCurrentRow(0);
    table->setFocus();
    scan(label);
    QCOMPARE(page->saleRows().count(), 2);
    QCOMPARE(page->saleRows().at(0).quantity, 2.0);
    QCOMPARE(page->saleRows().at(1).quantity, 2.0);
    // Not a whole number: the code is refused, nothing is looked up.
    auto *error = m_fixture->top<BarcodeErrorDialog>();
    QVERIFY(error);
    QCOMPARE(lookups().size(), 0);
    QTest::mouseClick(error->okButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->navigator->top(), page);
    table->setFocus();
    // After a pause following the scan, a single Minus press lowers row 0 from 2 to 1, showing the
    // operator's key still acts.
    QTest::qWait(250);
    QTest::keyClick(table, Qt::Key_Minus);
    QCOMPARE(page->saleRows().at(0).quantity, 1.0);
}

// A scan still being looked up belongs to the sale: the payment waits for it.
void TestCounterCodes::paymentWaitsForTheLookup()
{
    // The answer is held back for 600 ms, so the payment is attempted while the lookup is still in
    // flight.
    m_fixture->server().on("GET", CounterPaths::barcode, productReply(product(105, "Água", false), 600));
    SalesPage *page = openVisible();
    page->addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    scan(QStringLiteral("105"));
    QCOMPARE(page->lookupsInFlight(), 1);
    QVERIFY(!page->payButton()->isEnabled());
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    // Neither a mouse click nor a programmatic click on the disabled button opens the payment, so
    // the page stays on top.
    page->payButton()->click();
    QCOMPARE(m_fixture->navigator->top(), page);
    QTRY_COMPARE(page->saleRows().count(), 2);
    QVERIFY(page->payButton()->isEnabled());
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    auto *payment = m_fixture->top<SalesModal>();
    QVERIFY(payment);
    // The total is 40.00 for the service plus 4.00 for the scanned product, which arrived before
    // payment.
    QCOMPARE(payment->totalPrice(), 44.0);
}

void TestCounterCodes::answerUnderThePaymentIsNotAdded_data()
{
    QTest::addColumn<bool>("weighed");
    QTest::newRow("unit product") << false;
    QTest::newRow("weighed product, no scale over the payment") << true;
}

// An answer that comes while the payment dialog is open is not slipped into
// a sale whose payment has begun: the operator is told which product it was.
void TestCounterCodes::answerUnderThePaymentIsNotAdded()
{
    QFETCH(bool, weighed);
    SalesPage *page = openVisible();
    page->addRow(QStringLiteral("Corte"), 1, 40, 201, QStringLiteral("Service"), 10, false, {});
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    auto *payment = m_fixture->top<SalesModal>();
    QVERIFY(payment);
    QVERIFY(page->isSaleLocked());
    Product answer;
    answer.id = 104;
    answer.name = QStringLiteral("Café Torrado");
    answer.amount = QStringLiteral("80.00");
    answer.available = 5;
    answer.weighed = weighed;
    // The answer is applied directly while the sale is locked. No row is added, and even a weighed
    // product opens no scale dialog over the payment.
    page->applyBarcodeAnswer({answer});
    QCOMPARE(m_fixture->top<SalesModal>(), payment);
    QCOMPARE(page->saleRows().count(), 1);
    QCOMPARE(m_fixture->navigator->snackBars()->currentText(),
             QStringLiteral("Café Torrado não foi adicionado: a venda já está em pagamento."));
    // Cancelling the payment gives the sale back to the counter.
    QTest::mouseClick(payment->findChild<QPushButton *>(QStringLiteral("salesCancelButton")), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->navigator->top(), page);
    QVERIFY(!page->isSaleLocked());
    // The product is unweighed now, so after the payment is cancelled it is added at once without
    // the scale dialog.
    answer.weighed = false;
    page->applyBarcodeAnswer({answer});
    QCOMPARE(page->saleRows().count(), 2);
}

// From the recorded sale until the fresh home shell replaces it, the old
// counter takes nothing: not the two seconds after " EMITIR NFE" either.
void TestCounterCodes::recordedSaleLeavesTheCounterInert()
{
    // A QPointer lets the test see the page being deleted when the home shell replaces it.
    QPointer<SalesPage> page;
    payCashSale(page);
    // QVERIFY failing inside the helper returns only from the helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    QPushButton *issue = nullptr;
    QTRY_VERIFY((issue = m_fixture->window->findChild<QPushButton *>(QStringLiteral("emitNfeButton"))) != nullptr);
    // The page is already disabled while the card waits for the operator.
    QVERIFY(!page->isEnabled());
    QTest::mouseClick(issue, Qt::LeftButton);
    QTRY_COMPARE(m_fixture->navigator->top(), page.data());

    QVERIFY(!page->isEnabled());
    QVERIFY(!page->payButton()->isEnabled());
    m_fixture->window->activateWindow();
    // If no widget has focus, the keys go to the window instead.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_fixture->window.get();
    QTest::keyClicks(focus, QStringLiteral("105"));
    QTest::keyClick(focus, Qt::Key_Return);
    // A direct addRow is refused as well, so the recorded sale keeps its single row.
    page->addRow(QStringLiteral("Barba"), 1, 30, 202, QStringLiteral("Service"), 10, false, {});
    QCOMPARE(page->saleRows().count(), 1);
    QTest::qWait(200);
    QCOMPARE(lookups().size(), 0);
    // Within three seconds the page is deleted and the QPointer becomes null.
    QTRY_VERIFY_WITH_TIMEOUT(!page, 3000);
}

void TestCounterCodes::scannerEnterPressesNothingOnTheWaitingCard_data()
{
    QTest::addColumn<QString>("focus"); // empty: as the card opened
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const int keypad = int(Qt::KeypadModifier);
    // Three focus cases, two codes and two Enter keys give 12 rows; keypad Enter carries the
    // keypad modifier as a real keypad does.
    for (const char *button : {"", "emitNfeButton", "newSaleButton"}) {
        for (const char *code : {"", "7891000315507"}) {
            const char *on = *button ? button : "the card as opened";
            const char *what = *code ? "a scanned code" : "Enter alone";
            QTest::addRow("%s, Return on %s", what, on) << button << code << int(Qt::Key_Return) << 0;
            QTest::addRow("%s, keypad Enter on %s", what, on) << button << code << int(Qt::Key_Enter) << keypad;
        }
    }
}

// With the company issuing on request, the card waits for " EMITIR NFE" or
// "NOVA VENDA"; the next customer's code, ended by the scanner's Enter,
// presses neither: nothing is issued and the card stays.
void TestCounterCodes::scannerEnterPressesNothingOnTheWaitingCard()
{
    QFETCH(QString, focus);
    QFETCH(QString, code);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QPointer<SalesPage> page;
    payCashSale(page);
    if (QTest::currentTestFailed())
        return;
    QPointer<SuccessCard> card;
    QTRY_VERIFY((card = m_fixture->top<SuccessCard>()) != nullptr);
    auto *issue = card->findChild<QPushButton *>(QStringLiteral("emitNfeButton"));
    auto *newSale = card->findChild<QPushButton *>(QStringLiteral("newSaleButton"));
    QVERIFY(issue && newSale);
    QSignalSpy issued(issue, &QPushButton::clicked);
    QSignalSpy renewed(newSale, &QPushButton::clicked);
    m_fixture->window->activateWindow();
    // The chosen button gets focus with a tab reason, as keyboard navigation would give it; an
    // empty name leaves the focus as the card opened.
    if (!focus.isEmpty())
        card->findChild<QPushButton *>(focus)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget *target = QApplication::focusWidget();
    // In every row the focus must lie inside the card, so the keys really reach its buttons.
    QVERIFY(target && card->isAncestorOf(target));
    if (!focus.isEmpty())
        QCOMPARE(target->objectName(), focus);
    // The request and route counts before the keys must be unchanged afterwards.
    const qsizetype requests = m_fixture->server().requests().size();
    const int routes = m_fixture->navigator->count();

    QTest::keyClicks(target, code);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::qWait(200);

    QCOMPARE(issued.size(), 0);
    QCOMPARE(renewed.size(), 0);
    QCOMPARE(m_fixture->navigator->top(), card.data());
    QCOMPARE(m_fixture->navigator->count(), routes);
    QCOMPARE(m_fixture->server().requests().size(), requests);
    // A GET /sales/77 for the recorded sale marks an issue; none may follow the keys, and exactly
    // one must follow the mouse press.
    QCOMPARE(m_fixture->server().requestsTo("GET", QStringLiteral("/private/v1/sales/77")).size(), 0);
    // The operator's own press still issues.
    QTest::mouseClick(issue, Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server().requestsTo("GET", QStringLiteral("/private/v1/sales/77")).size(), 1);
}

PDV_TEST_MAIN(TestCounterCodes)
#include "tst_counter_codes.moc"
