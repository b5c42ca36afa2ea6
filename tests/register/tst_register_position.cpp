/*
 * Widget tests for the register-position dialog. Each test starts a fresh ShellFixture with a
 * token and register id 7 stored, builds the dialog from a JSON position plus a CheckCashier
 * record, and drives it with clicks and typing. The fixture's scripted server answers requests and
 * records them, so tests can assert what was sent. Labels and buttons are found by objectName, so
 * renaming an object in the dialog breaks these tests. The flows covered are the shown figures,
 * layout at several window sizes, the entries and sales buttons, and closing the register,
 * including failed and pending checks.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/models/check_cashier.h"
#include "app/models/position_cashier.h"
#include "app/routes/app_routes.h"
#include "app/views/cashier/close_cashier.h"
#include "app/views/cashier/edit_modal.h"
#include "app/views/cashier/entry_modal.h"
#include "app/views/cashier/position_cashier.h"
#include "app/views/cashier/sales_cashier.h"
#include "app/views/home_page.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Register id used throughout. It is written as cashierID in init, and it is the id in the paths
// below; kSales spells the 7 out, so both must change together.
constexpr qint64 kRegister = 7;
const QString kCashiers = QStringLiteral("/private/v1/cashiers");
const QString kCheck = QStringLiteral("/private/v1/cashiers/check_cashier");
// Sales route of register 7; it repeats kRegister in literal form.
const QString kSales = QStringLiteral("/private/v1/cashiers/7/sales");

// Baseline position as the server would send it. start_amount is 999.00 while the tests' check
// record carries 100.00, so the expected "R$100,00" proves the start figure is read from the check
// record. closing "1500.5" is the figure that closing later sends as end_amount, not the
// end_amount field "1500.50".
Json positionMap()
{
    return Json::parse(R"({
        "id": 7, "opened_by": {"name": "Ana Souza"}, "start_amount": "999.00",
        "outgoing": "10.00", "pickup": "50.00", "complement": "20.00", "total": "120.50",
        "closing": "1500.5", "end_amount": "1500.50", "deposit": "0.0", "note": "",
        "payments": [{"id": 1, "name": "Dinheiro", "total": "80.00"},
                     {"id": 4, "name": "PIX", "total": "1234.5"}]})");
}

// Builds the check record for register 7. A null startAmount leaves the field at its default,
// which the "missing and unreadable amounts" row expects to show as "-".
CheckCashier check(const char *startAmount)
{
    CheckCashier record;
    record.id = kRegister;
    if (startAmount)
        record.startAmount = QString::fromLatin1(startAmount);
    return record;
}

// The register of the local back office: one total per payment method it knows.
Json positionOfEveryMethod()
{
    // Starts from positionMap and replaces only the payments, so that positionPaymentName3 and
    // positionPaymentValue3 exist for the layout tests.
    Json map = positionMap();
    map["payments"] = Json::parse(R"([{"id": 1, "name": "Dinheiro", "total": "80.00"},
                                      {"id": 2, "name": "Cartão de Crédito", "total": "1234.5"},
                                      {"id": 3, "name": "Cartão de Débito", "total": "35.00"},
                                      {"id": 4, "name": "PIX", "total": "12.00"}])");
    return map;
}

// Whether the whole of widget is painted on screen: inside the window and
// not cut by any widget that holds it (a scroll area's viewport among them).
bool shownWhole(const QWidget *widget)
{
    // Places the widget's own rectangle in window coordinates; the window must contain it whole.
    const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    // visibleRegion equals the full rect only when no ancestor clips the widget. A label scrolled
    // half out of a viewport fails here even if it lies inside the window.
    return widget->isVisible() && widget->window()->rect().contains(inWindow)
           && widget->visibleRegion() == QRegion(widget->rect());
}

// Applies top-level overrides to a position. The string "<absent>" deletes the key instead of
// setting it, which lets a data row tell a missing field apart from null. Nested values are
// replaced whole, not merged.
Json withChanges(Json map, const Json &changes)
{
    for (const auto &[key, value] : changes.items()) {
        if (value.is_string() && value == "<absent>")
            map.erase(key);
        else
            map[key] = value;
    }
    return map;
}

} // namespace

// Test case for the register-position dialog and the closing dialog it opens. Each *_data slot
// feeds the slot of the same name. m_fixture is rebuilt for every test function by init and
// destroyed by cleanup, so no dialog, stored value or server script leaks from one test to the
// next.
class TestRegisterPosition : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheServersFigures_data();
    void showsTheServersFigures();
    void unreadableFiguresOfferNoAction_data();
    void unreadableFiguresOfferNoAction();
    void everyLineShowsInTheWindow_data();
    void everyLineShowsInTheWindow();
    void captionsStandApartFromTheirValues_data();
    void captionsStandApartFromTheirValues();
    void startAmountLineOpensItsDialog();
    void entriesButtonOpensTheEntries();
    void salesButtonOpensTheRegistersSales_data();
    void salesButtonOpensTheRegistersSales();
    void saleWithAnUnreadableTotalStaysInTheList();
    void closeButtonCloses();

    void closingSendsTheDepositAndThePositionsFigure_data();
    void closingSendsTheDepositAndThePositionsFigure();
    void refusedClosingLeavesTheRegisterOpen_data();
    void refusedClosingLeavesTheRegisterOpen();
    void closingWaitsForTheRegisterCheck();
    void failedCheckBeforeClosingSaysSoAndChecksAgain();

private:
    // Builds the dialog through Routes::positionModal and shows it on the fixture's navigator. It
    // returns null when the built widget is not a PositionModal.
    PositionModal *showPosition(const Json &position, CheckCashier check);
    QString textOf(const QString &objectName) const;
    void click(const QString &objectName) const;

    std::unique_ptr<ShellFixture> m_fixture;
};

void TestRegisterPosition::init()
{
    // A new fixture per test, so each test's server script and request log start from whatever the
    // fixture itself sets up.
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    // The token and register id are stored before any dialog exists. Closing is expected to turn
    // cashierID into "-1"; a refused or abandoned closing leaves it at "7".
    ShellFixture::write("authToken", "token-1");
    ShellFixture::write("cashierID", kRegister);
}

void TestRegisterPosition::cleanup()
{
    m_fixture.reset();
}

PositionModal *TestRegisterPosition::showPosition(const Json &position, CheckCashier checkRecord)
{
    // The position and the check are each wrapped in a brace list before being handed to the
    // route.
    QWidget *dialog = Routes::positionModal({PositionCashier::fromJson(position)}, {checkRecord});
    m_fixture->navigator().showDialog(dialog);
    return qobject_cast<PositionModal *>(dialog);
}

QString TestRegisterPosition::textOf(const QString &objectName) const
{
    auto *label = m_fixture->find<QLabel>(objectName);
    return label ? label->text() : QStringLiteral("<none>");
}

void TestRegisterPosition::click(const QString &objectName) const
{
    auto *button = m_fixture->find<QPushButton>(objectName);
    // A missing button fails the test with its name. Since QVERIFY2 returns only from this helper,
    // the click is skipped but the failure is still recorded.
    QVERIFY2(button, qPrintable(objectName));
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestRegisterPosition::showsTheServersFigures_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("checkStart");
    // Each entry is "objectName=expected text", split at the first '='. Money is shown in
    // Brazilian format: "1234.5" becomes "R$1.234,50".
    QTest::addColumn<QStringList>("expected"); // objectName=text pairs
    QTest::newRow("every figure") << "{}" << "100.00"
                                  << QStringList{"positionStartAmountValue=R$100,00",
                                                 "positionPaymentName0=Dinheiro",
                                                 "positionPaymentValue0=R$80,00",
                                                 "positionPaymentName1=PIX",
                                                 "positionPaymentValue1=R$1.234,50",
                                                 "positionPaymentName2=<none>",
                                                 "positionOutgoingLabel=Despesas:",
                                                 "positionOutgoingValue=R$10,00",
                                                 "positionPickupLabel=Sangrias:",
                                                 "positionPickupValue=R$50,00",
                                                 "positionComplementLabel=Complementos:",
                                                 "positionComplementValue=R$20,00",
                                                 "positionTotalLabel=Total de Vendas:",
                                                 "positionTotalValue=R$120,50",
                                                 "positionClosingLabel=Valor de Fechamento:",
                                                 "positionClosingValue=R$1.500,50"};
    // An empty payments array yields no payment lines at all, so positionPaymentName0 is expected
    // to be absent. A check start of "0" shows as R$0,00.
    QTest::newRow("no payments") << R"({"payments": []})" << "0"
                                 << QStringList{"positionStartAmountValue=R$0,00", "positionPaymentName0=<none>",
                                                "positionOutgoingValue=R$10,00"};
    // A first payment with a string id, a numeric name and a boolean total still shows a line. Its
    // name 5 reads "5" and its total reads "-", while the next payment and the other figures are
    // unaffected.
    QTest::newRow("one payment entry of odd kinds")
        << R"({"payments": [{"id": "1", "name": 5, "total": true}, {"id": 4, "name": "PIX", "total": "1234.5"}]})"
        << "100.00"
        << QStringList{"positionPaymentName0=5", "positionPaymentValue0=-", "positionPaymentName1=PIX",
                       "positionPaymentValue1=R$1.234,50", "positionTotalValue=R$120,50",
                       "positionClosingValue=R$1.500,50"};
    // An empty checkStart becomes a null startAmount, so the start figure shows "-". A removed
    // key, null, and the text "abc" each also show "-", while the untouched closing still shows
    // R$1.500,50.
    QTest::newRow("missing and unreadable amounts")
        << R"({"outgoing": "<absent>", "complement": null, "total": null, "pickup": "abc",
               "payments": [{"name": "Dinheiro", "total": null}]})"
        << ""
        << QStringList{"positionStartAmountValue=-", "positionOutgoingValue=-", "positionComplementValue=-",
                       "positionTotalValue=-",       "positionPickupValue=-",   "positionPaymentValue0=-",
                       "positionClosingValue=R$1.500,50"};
}

void TestRegisterPosition::showsTheServersFigures()
{
    QFETCH(QString, changes);
    QFETCH(QString, checkStart);
    QFETCH(QStringList, expected);
    // Keeps the Latin-1 bytes alive for the whole call, since check() receives a raw pointer into
    // them.
    const QByteArray start = checkStart.toLatin1();
    PositionModal *dialog = showPosition(withChanges(positionMap(), Json::parse(changes.toStdString())),
                                         check(start.isEmpty() ? nullptr : start.constData()));
    // Stops the test if the route built something other than a PositionModal, before any lookups
    // run.
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("POSIÇÃO ATUAL DO CAIXA"));
    QCOMPARE(dialog->accessibleName(), QStringLiteral("POSIÇÃO ATUAL DO CAIXA"));
    // Compares every listed label in turn. A failure names the first objectName whose text
    // differs.
    for (const QString &pair : expected) {
        const QString name = pair.section(u'=', 0, 0);
        QCOMPARE(textOf(name), pair.section(u'=', 1));
    }
    // Money out in red, money in in green.
    QVERIFY(m_fixture->find<QLabel>(QStringLiteral("positionPickupValue"))->styleSheet().contains("#f44336"));
    QVERIFY(m_fixture->find<QLabel>(QStringLiteral("positionComplementLabel"))->styleSheet().contains("#4caf50"));
}

void TestRegisterPosition::unreadableFiguresOfferNoAction_data()
{
    QTest::addColumn<QString>("changes");
    // Each row leaves the closing figure unusable in a different way: text, a removed key, or
    // null.
    QTest::newRow("closing not a number") << R"({"closing": "n/a"})";
    QTest::newRow("no closing") << R"({"closing": "<absent>"})";
    QTest::newRow("closing null") << R"({"closing": null})";
}

void TestRegisterPosition::unreadableFiguresOfferNoAction()
{
    QFETCH(QString, changes);
    // Only the closing figure is broken in these rows.
    showPosition(withChanges(positionMap(), Json::parse(changes.toStdString())), check("1O0"));
    QCOMPARE(textOf(QStringLiteral("positionClosingValue")), QStringLiteral("-"));
    // Both the close-register action and the start-amount action are expected to be disabled
    // whenever the closing figure can't be read.
    QVERIFY(!m_fixture->find<QPushButton>(QStringLiteral("positionCloseCashierButton"))->isEnabled());
    QVERIFY(!m_fixture->find<QPushButton>(QStringLiteral("positionStartAmountButton"))->isEnabled());
    // Clicking the disabled buttons must open nothing. An unchanged navigator count is what proves
    // it.
    const int routes = m_fixture->navigator().count();
    click(QStringLiteral("positionStartAmountButton"));
    click(QStringLiteral("positionCloseCashierButton"));
    QCOMPARE(m_fixture->navigator().count(), routes);
}

void TestRegisterPosition::everyLineShowsInTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("scrolls");
    // At 1366x768 and 1024x768 everything must fit without scrolling. At 1024x480 only the figures
    // area scrolls, while the buttons stay in view.
    QTest::newRow("1366x768") << QSize(1366, 768) << false;
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
    QTest::newRow("small window: the figures scroll") << QSize(1024, 480) << true;
}

void TestRegisterPosition::everyLineShowsInTheWindow()
{
    QFETCH(QSize, window);
    QFETCH(bool, scrolls);
    m_fixture->window->resize(window);
    // The resize may be applied asynchronously, so the test waits until the window reports the new
    // size before showing the dialog.
    QTRY_COMPARE(m_fixture->window->size(), window);
    PositionModal *dialog = showPosition(positionOfEveryMethod(), check("100.00"));
    // Lets the dialog lay itself out before the scroll bar range is read.
    QTest::qWait(50);
    auto *scroll = m_fixture->find<QScrollArea>(QStringLiteral("positionScroll"));
    // A scroll bar maximum above zero means the figures overflow the viewport; this must match the
    // row's expectation exactly.
    QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
    // The four action buttons must be wholly visible at every size, outside any scrolled region.
    for (const char *button : {"positionEntriesButton", "positionSalesButton", "positionCloseCashierButton",
                               "positionCloseButton"})
        QTRY_VERIFY2(shownWhole(m_fixture->find<QWidget>(QString::fromLatin1(button))), button);
    auto *closingLabel = m_fixture->find<QLabel>(QStringLiteral("positionClosingLabel"));
    auto *closingValue = m_fixture->find<QLabel>(QStringLiteral("positionClosingValue"));
    // In the small window the closing line starts out clipped. Scrolling to its value must bring
    // both the caption and the value into view.
    if (scrolls) {
        QVERIFY(!shownWhole(closingLabel));
        scroll->ensureWidgetVisible(closingValue, 0, 0);
        QTest::qWait(20);
    }
    // When the figures scroll, only the closing pair is checked; the payment and total lines may
    // then lie outside the scrolled view.
    for (QWidget *line : {static_cast<QWidget *>(closingLabel), static_cast<QWidget *>(closingValue),
                          m_fixture->find<QWidget>(QStringLiteral("positionPaymentValue3")),
                          m_fixture->find<QWidget>(QStringLiteral("positionTotalValue"))}) {
        // A loaded machine may lay the dialog out after it shows: wait for it.
        if (!scrolls || line == closingLabel || line == closingValue)
            QTRY_VERIFY2(shownWhole(line), qPrintable(line->objectName()));
    }
    // The dialog as a whole must lie inside the shell window.
    QVERIFY(m_fixture->window->rect().contains(QRect(dialog->mapTo(m_fixture->window.get(), QPoint(0, 0)), dialog->size())));
}

void TestRegisterPosition::captionsStandApartFromTheirValues_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

// Each figure's caption and value read whole, apart on their line.
void TestRegisterPosition::captionsStandApartFromTheirValues()
{
    QFETCH(QSize, window);
    m_fixture->window->resize(window);
    QTRY_COMPARE(m_fixture->window->size(), window);
    showPosition(positionOfEveryMethod(), check("100.00"));
    QTest::qWait(50);
    QList<QPair<QString, QString>> lines;
    // Five fixed figures plus the four payment lines of positionOfEveryMethod make nine
    // caption/value pairs.
    for (const char *figure : {"Outgoing", "Pickup", "Complement", "Total", "Closing"})
        lines.append({QStringLiteral("position%1Label").arg(QLatin1String(figure)),
                      QStringLiteral("position%1Value").arg(QLatin1String(figure))});
    for (int i = 0; i < 4; ++i)
        lines.append({QStringLiteral("positionPaymentName%1").arg(i), QStringLiteral("positionPaymentValue%1").arg(i)});
    QWidget *shell = m_fixture->window.get();
    for (const auto &[captionName, valueName] : std::as_const(lines)) {
        auto *caption = m_fixture->find<QLabel>(captionName);
        auto *value = m_fixture->find<QLabel>(valueName);
        QVERIFY2(caption && value, qPrintable(captionName));
        // Text wider than the label's contents rect would be cut off, so each label's text advance
        // must fit its width.
        for (const QLabel *label : {caption, value})
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->objectName()));
        // Horizontal distance in window coordinates from the caption's right edge to the value's
        // left edge. A negative value means the two overlap.
        const int gap = value->mapTo(shell, QPoint(0, 0)).x() - caption->mapTo(shell, QPoint(caption->width(), 0)).x();
        // At least 8 px must separate each caption from its value.
        QVERIFY2(gap >= 8, qPrintable(QStringLiteral("%1: %2 px from its value").arg(captionName).arg(gap)));
    }
}

void TestRegisterPosition::startAmountLineOpensItsDialog()
{
    // Scripts the answer to the start-amount update for register 7.
    m_fixture->server.onJson(QStringLiteral("PUT"), QStringLiteral("/private/v1/cashiers/7"), 200,
                             Json{{"content", {{"id", 7}}}});
    PositionModal *position = showPosition(positionMap(), check("100.00"));
    // Anywhere on the line, the label included.
    QTest::mouseClick(m_fixture->find<QLabel>(QStringLiteral("positionStartAmountLabel")), Qt::LeftButton);
    EditModal *edit = m_fixture->top<EditModal>();
    QVERIFY(edit);
    // The edit field is prefilled from the check record's 100.00, written with a decimal comma as
    // "100,0". The position's 999.00 is not used.
    QCOMPARE(edit->amountField()->text(), QStringLiteral("100,0"));
    QTest::mouseClick(edit->findChild<QPushButton *>(QStringLiteral("editModalConfirmButton")), Qt::LeftButton);
    // Confirming sends exactly one update for register 7.
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("PUT"), QStringLiteral("/private/v1/cashiers/7")).size(),
                 1);
    // The position dialog stays in the navigator stack after the update.
    QVERIFY(m_fixture->navigator().indexOf(position) >= 0); // stays under the card with its old figures
}

void TestRegisterPosition::entriesButtonOpensTheEntries()
{
    // An empty entries list is enough; the test checks only that the page opens and that the
    // entries are requested once.
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/cashiers/7/entries"), 200,
                             Json{{"content", Json::array()}});
    PositionModal *position = showPosition(positionMap(), check("100.00"));
    click(QStringLiteral("positionEntriesButton"));
    // The entries page opens right away, without waiting for the request, and the position stays
    // in the stack beneath it.
    QVERIFY(m_fixture->top<EntryPage>());
    QVERIFY(m_fixture->navigator().indexOf(position) >= 0);
    QTRY_COMPARE(
        m_fixture->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/private/v1/cashiers/7/entries")).size(), 1);
}

void TestRegisterPosition::salesButtonOpensTheRegistersSales_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("opens");
    QTest::newRow("answered") << 200 << true;
    QTest::newRow("refused: nothing opens") << 500 << false;
}

void TestRegisterPosition::salesButtonOpensTheRegistersSales()
{
    QFETCH(int, status);
    QFETCH(bool, opens);
    FakeBackOffice::Reply reply;
    reply.status = status;
    // The 200 ms delay keeps the first request pending while the second click arrives.
    reply.delayMs = 200;
    reply.body = R"({"content": [{"id": 31, "cashier": {"id": 7}, "status": "DONE", "total": "59.9"}]})";
    m_fixture->server.on(QStringLiteral("GET"), kSales, reply);
    PositionModal *position = showPosition(positionMap(), check("100.00"));
    auto *sales = m_fixture->find<QPushButton>(QStringLiteral("positionSalesButton"));
    QTest::mouseClick(sales, Qt::LeftButton);
    // A second tap while the first is on its way asks nothing more.
    QTest::mouseClick(sales, Qt::LeftButton);
    // Only one request reaches the server despite the two clicks.
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kSales).size(), 1);
    // Enabled again once answered (a sales list opened over it keeps it inert all the same).
    QTRY_VERIFY(!sales->testAttribute(Qt::WA_ForceDisabled));
    QTest::qWait(50);
    // After a further 50 ms wait there is still only one request, so re-enabling the button issued
    // no new one.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kSales).size(), 1);
    // On 200 a sales list covers the position dialog. On 500 the position dialog stays on top.
    QCOMPARE(m_fixture->top<PositionModal>() == nullptr, opens);
    QVERIFY(m_fixture->navigator().indexOf(position) >= 0);
}

// One sale whose total cannot be read does not hide the others: its total shows "-".
void TestRegisterPosition::saleWithAnUnreadableTotalStaysInTheList()
{
    FakeBackOffice::Reply reply;
    // Sales 32 and 33 have totals that can't be read, as text and as a boolean; sale 31 has a
    // readable total.
    reply.body = R"({"content": [{"id": 31, "cashier": {"id": 7}, "status": "DONE", "total": "59.9"},
                                 {"id": 32, "cashier": {"id": 7}, "status": "DONE", "total": "cinquenta"},
                                 {"id": 33, "cashier": {"id": 7}, "status": "DONE", "total": true}]})";
    m_fixture->server.on(QStringLiteral("GET"), kSales, reply);
    showPosition(positionMap(), check("100.00"));
    click(QStringLiteral("positionSalesButton"));
    QTRY_VERIFY(m_fixture->top<SalesCashier>());
    const QAbstractItemModel *sales =
        m_fixture->find<QTableView>(QStringLiteral("salesCashierTable"))->model();
    // All three sales are listed; none is dropped.
    QCOMPARE(sales->rowCount(), 3);
    // Column 6 is the Total column, as the header check confirms.
    const int total = 6;
    QCOMPARE(sales->headerData(total, Qt::Horizontal).toString(), QStringLiteral("Total"));
    // The test expects the two unreadable totals in rows 0 and 1 and the readable total of sale 31
    // in row 2. This is not the order of the reply, so the checks depend on the table's row order.
    QCOMPARE(sales->index(0, total).data().toString(), QStringLiteral("-"));
    QCOMPARE(sales->index(1, total).data().toString(), QStringLiteral("-"));
    // The readable total is shown as "R$59.9", without the formatting used on the position dialog.
    QCOMPARE(sales->index(2, total).data().toString(), QStringLiteral("R$59.9"));
}

void TestRegisterPosition::closeButtonCloses()
{
    // A QPointer because closing may delete the dialog. The check below accepts either deletion or
    // removal from the stack.
    QPointer<PositionModal> position = showPosition(positionMap(), check("100.00"));
    click(QStringLiteral("positionCloseButton"));
    QVERIFY(!position || m_fixture->navigator().indexOf(position) == -1);
    // Merely closing the position dialog sends no request at all.
    QVERIFY(m_fixture->server.requests().isEmpty());
}

void TestRegisterPosition::closingSendsTheDepositAndThePositionsFigure_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("endAmount");
    QTest::addColumn<QString>("deposit");
    // Columns: the position's closing figure, keys typed into the deposit field, the field's text
    // afterwards, and the end_amount and deposit sent in the query. An empty deposit is sent as
    // 0.0.
    QTest::newRow("empty deposit") << "980.5" << "" << "" << "980.5" << "0.0";
    // Typing 15000 shows "150,00" and sends deposit=150.0.
    QTest::newRow("15000 typed") << "980.5" << "15000" << "150,00" << "980.5" << "150.0";
    // Typing 5 shows "5" and sends deposit=5.0.
    QTest::newRow("5 typed") << "980.5" << "5" << "5" << "980.5" << "5.0";
    // Typing "1a2,3" drops the letter, shows "1,23" and sends deposit=1.23. end_amount follows the
    // closing figure 1500.5.
    QTest::newRow("letters are dropped") << "1500.5" << "1a2,3" << "1,23" << "1500.5" << "1.23";
}

void TestRegisterPosition::closingSendsTheDepositAndThePositionsFigure()
{
    QFETCH(QString, closing);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, endAmount);
    QFETCH(QString, deposit);
    // The check of the register answers with register 7, and the DELETE on the cashiers route
    // closes it.
    m_fixture->server.onJson(QStringLiteral("GET"), kCheck, 200, Json{{"content", {{"id", 7}}}});
    m_fixture->server.onJson(QStringLiteral("DELETE"), kCashiers, 200, Json{{"content", true}});
    // Only the closing figure varies, and it alone decides the end_amount sent.
    showPosition(withChanges(positionMap(), {{"closing", closing.toStdString()}}), check("100.00"));
    click(QStringLiteral("positionCloseCashierButton"));
    QPointer<FecharCaixaModal> dialog = m_fixture->top<FecharCaixaModal>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("FECHAR CAIXA"));
    // The check request is sent when the closing dialog opens; confirming needs it to have
    // succeeded.
    QTRY_VERIFY(dialog->hasCheck());
    // Once the check has arrived, focus lands on the deposit field.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->depositField());
    // Notes are typed but are never sent; the empty body asserted below proves it.
    QTest::keyClicks(m_fixture->find<QWidget>(QStringLiteral("fecharCaixaNotesField")), QStringLiteral("Sobrou troco"));
    QTest::keyClicks(dialog->depositField(), typed);
    QCOMPARE(dialog->depositField()->text(), shown);
    click(QStringLiteral("fecharCaixaConfirmButton"));
    QVERIFY(!dialog || m_fixture->navigator().indexOf(dialog) == -1);

    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QCOMPARE(m_fixture->top<SuccessCard>()->text(), QStringLiteral("Caixa fechado com sucesso!"));
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("DELETE"), kCashiers);
    QCOMPARE(requests.size(), 1);
    // The closing figures travel in the query string, for example
    // "end_amount=980.5&deposit=150.0".
    QCOMPARE(requests.first().query, QStringLiteral("end_amount=%1&deposit=%2").arg(endAmount, deposit));
    QVERIFY(requests.first().body.isEmpty()); // the notes stay on the screen
    // A successful closing stores -1 as the register id.
    QCOMPARE(ShellFixture::text("cashierID"), QStringLiteral("-1"));
    // After the success card the app returns to the home page on its own. The longer timeout
    // allows for that delay.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->top<HomePage>(), 5000);
    // The home page is then the only entry in the stack, on its section index 1.
    QCOMPARE(m_fixture->navigator().count(), 1);
    QCOMPARE(m_fixture->top<HomePage>()->sectionIndex(), 1);
}

void TestRegisterPosition::refusedClosingLeavesTheRegisterOpen_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("noAnswer");
    // A 422 refusal and a dropped connection (status 0, closed without an answer) must lead to the
    // same error dialog.
    QTest::newRow("refused") << 422 << false;
    QTest::newRow("no connection") << 0 << true;
}

void TestRegisterPosition::refusedClosingLeavesTheRegisterOpen()
{
    QFETCH(int, status);
    QFETCH(bool, noAnswer);
    m_fixture->server.onJson(QStringLiteral("GET"), kCheck, 200, Json{{"content", {{"id", 7}}}});
    FakeBackOffice::Reply reply;
    reply.status = status;
    reply.body = R"({"messages": "caixa com vendas pendentes"})";
    reply.closeWithoutAnswer = noAnswer;
    m_fixture->server.on(QStringLiteral("DELETE"), kCashiers, reply);
    PositionModal *position = showPosition(positionMap(), check("100.00"));
    click(QStringLiteral("positionCloseCashierButton"));
    // The test waits for the check to succeed, so that confirming really sends the DELETE.
    QTRY_VERIFY(m_fixture->top<FecharCaixaModal>()->hasCheck());
    click(QStringLiteral("fecharCaixaConfirmButton"));
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    QCOMPARE(m_fixture->top<ResultDialog>()->title(), QStringLiteral("Erro"));
    QCOMPARE(m_fixture->top<ResultDialog>()->text(), QStringLiteral("Não foi possivel fechar o caixa! Tente novamente!"));
    // The stored register id is unchanged after a failed closing.
    QCOMPARE(ShellFixture::text("cashierID"), QStringLiteral("7"));
    QTest::mouseClick(m_fixture->top<ResultDialog>()->button(), Qt::LeftButton);
    // Dismissing the error returns to the same position dialog, which was not rebuilt.
    QCOMPARE(m_fixture->top<PositionModal>(), position);
}

void TestRegisterPosition::closingWaitsForTheRegisterCheck()
{
    FakeBackOffice::Reply never;
    never.neverAnswer = true;
    // Wipes the server's script and recorded requests, so the check that never answers is the only
    // reply scripted and all request counts start at zero.
    m_fixture->server.clearScript();
    m_fixture->server.clearRequests();
    m_fixture->server.on(QStringLiteral("GET"), kCheck, never);
    showPosition(positionMap(), check("100.00"));
    click(QStringLiteral("positionCloseCashierButton"));
    FecharCaixaModal *dialog = m_fixture->top<FecharCaixaModal>();
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCheck).size(), 1);
    // Confirming while the check is still pending must do nothing.
    click(QStringLiteral("fecharCaixaConfirmButton"));
    // Waits 100 ms to show that confirming did not just send late: still no DELETE, and the dialog
    // is still on top.
    QTest::qWait(100);
    QCOMPARE(m_fixture->top<FecharCaixaModal>(), dialog);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("DELETE"), kCashiers).isEmpty());
    // The close button still works while the check is pending, and the register stays open.
    click(QStringLiteral("fecharCaixaCloseButton"));
    QVERIFY(!m_fixture->top<FecharCaixaModal>());
    QCOMPARE(ShellFixture::text("cashierID"), QStringLiteral("7"));
}

// A check that fails says so; "Confirmar" then checks again and closes.
void TestRegisterPosition::failedCheckBeforeClosingSaysSoAndChecksAgain()
{
    m_fixture->server.clearScript();
    m_fixture->server.clearRequests();
    // Two replies are scripted for the same route. The test's assertions rely on them being used
    // in turn: the first check fails with 500, the retry gets 200.
    m_fixture->server.onJson(QStringLiteral("GET"), kCheck, 500, Json{{"messages", "indisponível"}});
    m_fixture->server.onJson(QStringLiteral("GET"), kCheck, 200, Json{{"content", {{"id", 7}}}});
    m_fixture->server.onJson(QStringLiteral("DELETE"), kCashiers, 200, Json{{"content", true}});
    showPosition(positionMap(), check("100.00"));
    click(QStringLiteral("positionCloseCashierButton"));
    // A QPointer, since the dialog is deleted after a successful closing.
    QPointer<FecharCaixaModal> closing = m_fixture->top<FecharCaixaModal>();
    QVERIFY(closing);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    QCOMPARE(m_fixture->top<ResultDialog>()->title(), QStringLiteral("Erro"));
    QCOMPARE(m_fixture->top<ResultDialog>()->text(), QStringLiteral("Não foi possivel verificar o caixa! Tente novamente!"));
    QTest::mouseClick(m_fixture->top<ResultDialog>()->button(), Qt::LeftButton);
    QCOMPARE(m_fixture->top<FecharCaixaModal>(), closing.data());
    // After the failed check the dialog holds no check, so the next confirm must ask for one
    // again.
    QVERIFY(!closing->hasCheck());

    QTest::keyClicks(closing->depositField(), QStringLiteral("5"));
    click(QStringLiteral("fecharCaixaConfirmButton"));
    QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("DELETE"), kCashiers).size(), 1);
    // Two check requests in all: the failed one when the dialog opened, and the retry made by
    // confirming.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kCheck).size(), 2);
    // The deposit typed as 5 is sent as 5.0, and end_amount is positionMap's closing figure
    // 1500.5.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("DELETE"), kCashiers).first().query,
             QStringLiteral("end_amount=1500.5&deposit=5.0"));
    QVERIFY(!closing || m_fixture->navigator().indexOf(closing) == -1);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
}

// The class has Q_OBJECT and is declared in this .cpp, so its moc output is included at the end of
// the file.
PDV_TEST_MAIN(TestRegisterPosition)
#include "tst_register_position.moc"
