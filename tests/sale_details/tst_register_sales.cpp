/*
 * Tests the dialog that lists the current register's sales, together with the details, e-mail and
 * cancellation dialogs it opens. They run on SaleDialogFixture's one-page navigator with a fake
 * back office. showList parses saleMap JSON into Sale values and shows the dialog that
 * Routes::salesCashier builds. The tests read the model's cells, the badge role of the status
 * column, and the rectangles where the row-actions delegate paints each button. They also reach
 * the action bar's buttons by mouse, by keyboard and through an accessibility walk. Cancelling and
 * e-mailing are checked through the requests the server records and the success card or error
 * dialog that follows. init stores a company before each test, and cleanup resets Settings, which
 * the completion tests change.
 */
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/routes/app_routes.h"
#include "app/views/cashier/sales_cashier.h"
#include "app/views/sales/cancel_sale_dialog.h"
#include "app/views/sales/email_send_modal.h"
#include "app/views/sales/sales_info.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/row_actions_delegate.h"
#include "support/accessibility_walk.h"
#include "platform/settings.h"
#include "sale_details/sale_dialog_fixture.h"
#include "support/test_registry.h"

namespace {

// Model column indices in header order; the row-action buttons are painted in ActionsColumn.
enum Column { DataColumn, HourColumn, StatusColumn, CustomerColumn, SalesmanColumn, DiscountColumn, TotalColumn, ActionsColumn };

// One sale map with a fixed creation time, a customer, a salesman, total and discount as strings,
// and one service item. It has no authorization_xml, so tests add one wherever a sale must offer
// e-mail.
Json saleMap(qint64 id, const char *status)
{
    return {{"id", id},
            {"status", status},
            {"created_at", "2024-03-05T09:41:00.000"},
            {"cashier", {{"id", 5}}},
            {"customer", {{"id", 3}, {"short_name", "Maria Lima"}}},
            {"salesman", {{"id", 2}, {"name", "Ana Souza"}}},
            {"total", "59.9"},
            {"discount", "0"},
            {"sale_items", Json::array({{{"item_type", "Service"}, {"item_name", "Corte"}, {"qty", "1"}}})}};
}

} // namespace

class TestRegisterSales : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsTheSalesNewestFirst();
    void showsEachSaleByItsState_data();
    void showsEachSaleByItsState();
    void missingValuesShowNoMadeUpText();
    void opensDetailsAndEmailOverTheList();
    void showsEveryColumnWhole();
    void reachesEachRowActionByKeyboard_data();
    void reachesEachRowActionByKeyboard();
    void namesEachRowActionForAssistiveTools();

    void cancelsWithTheReason_data();
    void cancelsWithTheReason();
    void emptyReasonSendsNothing();
    void cancelDialogCancelOnlyCloses();

    void completionsAppendTheirText_data();
    void completionsAppendTheirText();
    void sendsTheEmail_data();
    void sendsTheEmail();
    void emptyEmailSendsNothing();

private:
    SalesCashier *showList(const QList<Json> &maps);
    QString cell(SalesCashier *dialog, int row, int column) const
    {
        return dialog->model()->index(row, column).data().toString();
    }
    QString badge(SalesCashier *dialog, int row) const;
    // Where the table paints the action's button in row; empty when the row does not offer it.
    QRect action(SalesCashier *dialog, const char *kind, int row) const
    {
        // The rect is in viewport coordinates; clickAction clicks at its centre.
        return dialog->table()->delegate()->actionRect(dialog->model()->index(row, ActionsColumn),
                                                       QLatin1String(kind));
    }
    void clickAction(SalesCashier *dialog, const char *kind, int row) const
    {
        const QRect rect = action(dialog, kind, row);
        // Fails with the action kind as the message when the row does not offer that action.
        QVERIFY2(!rect.isEmpty(), kind);
        QTest::mouseClick(dialog->table()->view()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Opens the e-mail dialog for sale 77 directly, with no list beneath it; sendsTheEmail expects
    // 77 in the request.
    EmailSendModal *showEmail() { return m_fixture->show<EmailSendModal>(Routes::emailSendModal(77)); }

    std::unique_ptr<SaleDialogFixture> m_fixture;
};

void TestRegisterSales::init()
{
    m_fixture = std::make_unique<SaleDialogFixture>();
    // Before each test, a company is stored with automatic issue switched on.
    SaleDialogFixture::storeCompany(QStringLiteral("MG"));
}

void TestRegisterSales::cleanup()
{
    m_fixture.reset();
    // Settings is a shared instance, so changed completions would otherwise carry over into the
    // next test.
    Settings::instance().reset();
}

SalesCashier *TestRegisterSales::showList(const QList<Json> &maps)
{
    QList<Sale> sales;
    for (const Json &map : maps)
        sales << Sale::fromJson(map);
    // Null when the route builds something other than a SalesCashier.
    return m_fixture->show<SalesCashier>(Routes::salesCashier(sales));
}

// The text the status cell paints as a badge.
QString TestRegisterSales::badge(SalesCashier *dialog, int row) const
{
    const QModelIndex status = dialog->model()->index(row, StatusColumn);
    return status.data(RecordTableRole::BadgeColour).isValid() ? status.data().toString() : QString();
}

void TestRegisterSales::listsTheSalesNewestFirst()
{
    SalesCashier *dialog = showList({saleMap(1, "DONE"), saleMap(2, "DONE"), saleMap(3, "DONE")});
    // The tester checks the model's consistency for as long as it lives and reports through
    // QtTest.
    QAbstractItemModelTester tester(dialog->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("VENDAS DO CAIXA ATUAL"));
    QStringList headers;
    for (int column = 0; column < dialog->model()->columnCount(); ++column)
        headers << dialog->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Data", "Horário", "Status", "Cliente", "Profissional/Vendedor", "Desconto",
                                   "Total", "Ações"}));
    QCOMPARE(dialog->model()->rowCount(), 3);
    QList<qint64> ids;
    for (const Sale &sale : dialog->model()->records())
        ids << *sale.id;
    // Given sales 1, 2 and 3, the records come out as 3, 2, 1: newest first.
    QCOMPARE(ids, (QList<qint64>{3, 2, 1}));
    // The creation time is split into day/month and hour:minute.
    QCOMPARE(cell(dialog, 0, DataColumn), QStringLiteral("05/03"));
    QCOMPARE(cell(dialog, 0, HourColumn), QStringLiteral("09:41"));
    QCOMPARE(cell(dialog, 0, CustomerColumn), QStringLiteral("Maria Lima"));
    QCOMPARE(cell(dialog, 0, SalesmanColumn), QStringLiteral("Ana Souza"));
    // Discount "0" and total "59.9" show as "R$" followed by the parsed number with a dot, not in
    // currency format.
    QCOMPARE(cell(dialog, 0, DiscountColumn), QStringLiteral("R$0.0"));
    QCOMPARE(cell(dialog, 0, TotalColumn), QStringLiteral("R$59.9"));

    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("salesCashierCloseButton")), Qt::LeftButton);
    // Closing leaves only the counter page on the navigator.
    QCOMPARE(m_fixture->navigator->count(), 1);
}

// In a window of the usual size, no column is cut and every action button
// lies within the table.
void TestRegisterSales::showsEveryColumnWhole()
{
    Json longNames = saleMap(2, "ISSUED");
    longNames["customer"]["short_name"] = "Maria Aparecida de Souza Lima";
    longNames["salesman"]["name"] = "Fernanda Cristina Albuquerque";
    longNames["authorization_xml"] = "<nfeProc/>";
    SalesCashier *dialog = showList({saleMap(1, "DONE"), longNames});
    // A zero wait lets pending layout events run before any widths are measured.
    QTest::qWait(0);
    // clippedColumns returns an empty list when no header or cell is wider than its column and the
    // columns fit inside the viewport.
    QCOMPARE(SaleDialogFixture::clippedColumns(dialog->table()->view()), QStringList());
    const QRect view = dialog->table()->view()->viewport()->rect();
    // Row 0 is the issued sale with long names and XML, which offers all three actions.
    for (const char *kind : {"Cancel", "Details", "Email"}) {
        const QRect shown = action(dialog, kind, 0);
        QVERIFY2(!shown.isEmpty(), kind);
        QVERIFY2(view.contains(shown), kind);
    }
}

void TestRegisterSales::reachesEachRowActionByKeyboard_data()
{
    // downs counts Down presses after Home. key is 0 and opens is empty where the button must be
    // disabled. saleId is the sale expected to be current.
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<qint64>("saleId");
    // Shown newest first: 23 (issued, with XML), 22 (cancelled), 21 (done).
    QTest::newRow("details of the newest by Space") << 0 << "Details" << int(Qt::Key_Space) << "SalesInfo" << 23LL;
    QTest::newRow("details of the oldest by Return") << 2 << "Details" << int(Qt::Key_Return) << "SalesInfo" << 21LL;
    QTest::newRow("e-mail of the newest") << 0 << "Email" << int(Qt::Key_Space) << "EmailSendModal" << 23LL;
    QTest::newRow("cancel of the oldest by Return") << 2 << "Cancel" << int(Qt::Key_Return) << "CancelSaleDialog"
                                                    << 21LL;
    QTest::newRow("a cancelled sale cannot be cancelled") << 1 << "Cancel" << 0 << "" << 22LL;
    QTest::newRow("a sale without XML has no e-mail") << 2 << "Email" << 0 << "" << 21LL;
}

// The arrows choose a sale in the list, Tab reaches the bar's button, and
// Space or Return presses it, on the sale chosen.
void TestRegisterSales::reachesEachRowActionByKeyboard()
{
    QFETCH(int, downs);
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(QString, opens);
    QFETCH(qint64, saleId);
    Json issued = saleMap(23, "ISSUED");
    issued["authorization_xml"] = "<nfeProc/>";
    SalesCashier *dialog = showList({saleMap(21, "DONE"), saleMap(22, "CANCELED"), issued});
    QTableView *view = dialog->table()->view();
    view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
    // Home then the given Down presses: 0 presses land on sale 23, and 2 land on sale 21.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(dialog->model()->record(dialog->table()->currentRow()).id, std::optional<qint64>(saleId));

    // The action bar's buttons are named "salesCashierRow" followed by the action.
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("salesCashierRow") + action);
    QVERIFY(button);
    QCOMPARE(button->isEnabled(), !opens.isEmpty());
    // For rows that do not offer the action, the disabled button is the whole check.
    if (opens.isEmpty())
        return;
    // Tabs on from wherever focus is, at most eight times, so a button outside the tab chain fails
    // the comparison instead of looping.
    for (int tabs = 0; QApplication::focusWidget() != button && tabs < 8; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
    QTest::keyClick(button, Qt::Key(key));
    QWidget *top = m_fixture->navigator->top();
    // The widget that opened is compared with the data by class name.
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), opens);
    // A details page must show the sale that was current.
    if (auto *details = qobject_cast<SalesInfo *>(top))
        QCOMPARE(details->sale().id, std::optional<qint64>(saleId));
}

// Every action the list offers is a named button of the tree, and says
// which sale it acts on.
void TestRegisterSales::namesEachRowActionForAssistiveTools()
{
    Json issued = saleMap(23, "ISSUED");
    issued["authorization_xml"] = "<nfeProc/>";
    SalesCashier *dialog = showList({saleMap(21, "DONE"), issued});
    // With row 0 current, the bar acts on the newest sale, 23.
    dialog->table()->setCurrentRow(0);
    // The walk collects accessibility faults across the dialog's tree, and none are expected.
    const AccessibilityWalk walk(dialog);
    QCOMPARE(walk.faults(), QStringList());
    QStringList names;
    for (const char *kind : {"Cancel", "Details", "Email"}) {
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("salesCashierRow") + QLatin1String(kind));
        const AccessibilityWalk::Node *node = walk.find(button);
        QVERIFY2(node, kind);
        // Each button is focusable and enabled for this issued sale with XML.
        QVERIFY(node->state.focusable && !node->state.disabled);
        names << node->name;
        // The description gives the sale number and the customer's short name, and it is the same
        // for every button.
        QCOMPARE(button->accessibleDescription(), QStringLiteral("VENDA 23, Maria Lima"));
    }
    QCOMPARE(names, (QStringList{"Cancelar venda", "Detalhes da venda", "Enviar NF-e por e-mail"}));
}

void TestRegisterSales::showsEachSaleByItsState_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("withXml");
    QTest::addColumn<QString>("shownBadge");
    QTest::addColumn<bool>("cancellable");
    // Done and issued sales show REALIZADA; cancelled sales show CANCELADA and offer no cancel;
    // any other status shows no badge but can still be cancelled. E-mail depends on the XML alone.
    QTest::newRow("done") << "DONE" << false << "REALIZADA" << true;
    QTest::newRow("issued with XML") << "ISSUED" << true << "REALIZADA" << true;
    QTest::newRow("cancelled with XML") << "CANCELED" << true << "CANCELADA" << false;
    QTest::newRow("other status") << "PENDING" << false << "" << true;
}

void TestRegisterSales::showsEachSaleByItsState()
{
    QFETCH(QString, status);
    QFETCH(bool, withXml);
    QFETCH(QString, shownBadge);
    QFETCH(bool, cancellable);
    Json map = saleMap(12, status.toUtf8().constData());
    if (withXml)
        map["authorization_xml"] = "<nfeProc/>";
    SalesCashier *dialog = showList({map});
    QCOMPARE(badge(dialog, 0), shownBadge);
    // The painted actions follow the sale's state: cancel as the data says, details always, and
    // e-mail only with XML.
    QCOMPARE(!action(dialog, "Cancel", 0).isEmpty(), cancellable);
    QVERIFY(!action(dialog, "Details", 0).isEmpty());
    QCOMPARE(!action(dialog, "Email", 0).isEmpty(), withXml);
    // The bar offers the same for the row.
    dialog->table()->setCurrentRow(0);
    // The bar's buttons are enabled exactly where the row paints the matching action.
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("salesCashierRowCancel"))->isEnabled(), cancellable);
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("salesCashierRowDetails"))->isEnabled());
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("salesCashierRowEmail"))->isEnabled(), withXml);
}

void TestRegisterSales::missingValuesShowNoMadeUpText()
{
    Json map = saleMap(12, "DONE");
    map.erase("created_at");
    map.erase("salesman");
    map.erase("customer");
    QList<Sale> sales{Sale::fromJson(map)};
    // NaN is set after parsing, because JSON has no NaN value.
    sales[0].total = std::nan("");
    auto *dialog = m_fixture->show<SalesCashier>(Routes::salesCashier(sales));
    QCOMPARE(cell(dialog, 0, DataColumn), QString());
    QCOMPARE(cell(dialog, 0, HourColumn), QString());
    // A missing customer shows "VENDA BALCÃO". A missing date, hour or salesman shows nothing, and
    // a NaN total shows "-".
    QCOMPARE(cell(dialog, 0, CustomerColumn), QStringLiteral("VENDA BALCÃO"));
    QCOMPARE(cell(dialog, 0, SalesmanColumn), QString());
    QCOMPARE(cell(dialog, 0, TotalColumn), QStringLiteral("-"));
}

void TestRegisterSales::opensDetailsAndEmailOverTheList()
{
    Json issued = saleMap(21, "ISSUED");
    issued["authorization_xml"] = "<nfeProc/>";
    // The list is shown newest first, so row 1 is sale 21.
    SalesCashier *dialog = showList({issued, saleMap(22, "DONE")});

    clickAction(dialog, "Details", 1);
    auto *details = qobject_cast<SalesInfo *>(m_fixture->navigator->top());
    QVERIFY(details);
    QCOMPARE(details->sale().id, std::optional<qint64>(21));
    // The navigator holds three widgets: the counter, the list and the details.
    QCOMPARE(m_fixture->navigator->count(), 3);
    details->findChild<QPushButton *>(QStringLiteral("salesInfoCloseButton"))->click();
    // Closing details returns to the list itself.
    QCOMPARE(m_fixture->navigator->top(), static_cast<QWidget *>(dialog));

    clickAction(dialog, "Email", 1);
    auto *email = qobject_cast<EmailSendModal *>(m_fixture->navigator->top());
    QVERIFY(email);
    QCOMPARE(email->windowTitle(), QStringLiteral("NFE VIA EMAIL"));
    // The reply is scripted only now, since nothing is sent until the e-mail is submitted.
    m_fixture->server().onJson("GET", "/private/v1/nfces/print", 200, {{"message", "ok"}});
    QTest::keyClicks(email->emailField(), QStringLiteral("ana@x.com"));
    QTest::keyClick(email->emailField(), Qt::Key_Return);
    QTRY_COMPARE(m_fixture->requestsTo("GET", "/private/v1/nfces/print"), 1);
    QCOMPARE(m_fixture->server().lastRequest().queryValue("sale_id"), QStringLiteral("21"));
    QVERIFY(m_fixture->navigator->indexOf(dialog) >= 0); // the list stays under the e-mail's card
}

void TestRegisterSales::cancelsWithTheReason_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QString>("error");
    QTest::newRow("accepted") << 200 << false << "Venda cancelada com sucesso!" << "";
    QTest::newRow("accepted by Enter") << 200 << true << "Venda cancelada com sucesso!" << "";
    // A refusal shows the error dialog and no success card.
    QTest::newRow("refused") << 422 << false << "" << "Não foi possivel cancelar a venda!";
}

void TestRegisterSales::cancelsWithTheReason()
{
    QFETCH(int, status);
    QFETCH(bool, byEnter);
    QFETCH(QString, success);
    QFETCH(QString, error);
    // Both outcomes script the same body; only the status differs.
    m_fixture->server().onJson("DELETE", "/private/v1/pos/12", status, {{"messages", "ok"}});
    QPointer<SalesCashier> dialog = showList({saleMap(12, "DONE"), saleMap(13, "DONE")});

    // Sale 12 is row 1 in the newest-first list.
    clickAction(dialog, "Cancel", 1);
    auto *cancel = qobject_cast<CancelSaleDialog *>(m_fixture->navigator->top());
    QVERIFY(cancel);
    QCOMPARE(cancel->windowTitle(), QStringLiteral("CANCELAR VENDA"));
    // The reason field takes the focus when the dialog opens.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cancel->reasonField()));
    QTest::keyClicks(cancel->reasonField(), QStringLiteral("Cliente desistiu"));
    if (byEnter)
        QTest::keyClick(cancel->reasonField(), Qt::Key_Return);
    else
        QTest::mouseClick(cancel->findChild<QPushButton *>(QStringLiteral("cancelSaleDialogConfirmButton")),
                          Qt::LeftButton);

    // The list marks the sale at once, then everything above the first screen closes.
    QVERIFY(dialog);
    // sales() keeps the order the sales were given in, so sale 12 is at index 0 there but at row 1
    // in the model. It is marked cancelled before the server answers, even when the answer is a
    // refusal.
    QCOMPARE(dialog->sales().at(0).status, std::optional<QString>(QStringLiteral("CANCELED")));
    QCOMPARE(badge(dialog, 1), QStringLiteral("CANCELADA"));
    // The cancelled row loses its cancel action, while sale 13 keeps its own.
    QVERIFY(action(dialog, "Cancel", 1).isEmpty());
    QVERIFY(!action(dialog, "Cancel", 0).isEmpty());
    // The list itself then closes.
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(m_fixture->requestsTo("DELETE", "/private/v1/pos/12"), 1);
    // The reason travels as the DELETE's reason_for_cancel query value.
    QCOMPARE(m_fixture->server().lastRequest().queryValue("reason_for_cancel"), QStringLiteral("Cliente desistiu"));
    QTRY_COMPARE(m_fixture->successText(), success);
    QTRY_COMPARE(m_fixture->errorText(), error);
    // Two widgets are left on the navigator once the result has shown.
    QCOMPARE(m_fixture->navigator->count(), 2);
}

void TestRegisterSales::emptyReasonSendsNothing()
{
    SalesCashier *dialog = showList({saleMap(12, "DONE")});
    clickAction(dialog, "Cancel", 0);
    auto *cancel = qobject_cast<CancelSaleDialog *>(m_fixture->navigator->top());
    QVERIFY(cancel);
    QTest::mouseClick(cancel->findChild<QPushButton *>(QStringLiteral("cancelSaleDialogConfirmButton")), Qt::LeftButton);
    // An empty reason shows an error, and pressing Return after it sends nothing either.
    QCOMPARE(cancel->errorText(), QStringLiteral("Insira um motivo de cancelamento."));
    QTest::keyClick(cancel->reasonField(), Qt::Key_Return);
    QCOMPARE(m_fixture->navigator->top(), static_cast<QWidget *>(cancel));
    QCOMPARE(dialog->sales().at(0).status, std::optional<QString>(QStringLiteral("DONE")));
    // A short wait lets any request that was started reach the server before the emptiness check.
    QTest::qWait(100);
    QVERIFY(m_fixture->server().requests().isEmpty());
}

void TestRegisterSales::cancelDialogCancelOnlyCloses()
{
    SalesCashier *dialog = showList({saleMap(12, "DONE")});
    clickAction(dialog, "Cancel", 0);
    auto *cancel = qobject_cast<CancelSaleDialog *>(m_fixture->navigator->top());
    QVERIFY(cancel);
    QTest::keyClicks(cancel->reasonField(), QStringLiteral("engano"));
    QTest::mouseClick(cancel->findChild<QPushButton *>(QStringLiteral("cancelSaleDialogCancelButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator->top(), static_cast<QWidget *>(dialog));
    // Cancelling the dialog leaves the sale's badge as it was.
    QCOMPARE(badge(dialog, 0), QStringLiteral("REALIZADA"));
    QTest::qWait(100);
    QVERIFY(m_fixture->server().requests().isEmpty());
}

void TestRegisterSales::completionsAppendTheirText_data()
{
    QTest::addColumn<QStringList>("completions");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("pressed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("by");
    const QStringList built = Settings::instance().emailCompletions;
    // Chips append their text after whatever the field already holds: the typed prefix and then
    // chip 0's text, or both chips' texts in the order they were pressed.
    QTest::newRow("first") << built << "joao" << QList<int>{0} << "joao" + built.at(0) << "mouse";
    QTest::newRow("first then second") << built << "joao" << QList<int>{0, 1} << "joao" + built.at(0) + built.at(1)
                                       << "mouse";
    // A typed @ is kept, and the chip's text goes after it.
    QTest::newRow("after a typed @") << built << "joao@" << QList<int>{2} << "joao@" + built.at(2) << "mouse";
    // Replaced completions show as chips in the order they were given.
    QTest::newRow("other settings") << QStringList{"@a.com", "@b.org", "@c.net"} << "" << QList<int>{1} << "@b.org"
                                    << "mouse";
    QTest::newRow("first by Tab and Space") << built << "joao" << QList<int>{0} << "joao" + built.at(0) << "space";
    QTest::newRow("third by Tab and Return") << built << "ana" << QList<int>{2} << "ana" + built.at(2) << "return";
    QTest::newRow("second, then first, by keys") << built << "" << QList<int>{1, 0} << built.at(1) + built.at(0)
                                                 << "space";
}

void TestRegisterSales::completionsAppendTheirText()
{
    QFETCH(QStringList, completions);
    QFETCH(QString, typed);
    QFETCH(QList<int>, pressed);
    QFETCH(QString, text);
    QFETCH(QString, by);
    // The built-in list has three entries, since the data rows index chips up to 2.
    QCOMPARE(Settings::instance().emailCompletions.size(), 3);
    // Set before the dialog opens, because the chips shown must equal these completions.
    Settings::instance().emailCompletions = completions;
    EmailSendModal *dialog = showEmail();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->emailField()));
    QStringList shown;
    for (QPushButton *button : dialog->completionButtons())
        shown << button->text();
    QCOMPARE(shown, completions);
    QTest::keyClicks(dialog->emailField(), typed);
    for (int index : pressed) {
        QPushButton *chip = dialog->completionButtons().at(index);
        if (by == QLatin1String("mouse")) {
            QTest::mouseClick(chip, Qt::LeftButton);
            continue;
        }
        // Tab on from the field, which takes the focus back after each chip.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->emailField()));
        // At most six Tabs, so a chip outside the tab chain fails the comparison instead of
        // looping.
        for (int tabs = 0; QApplication::focusWidget() != chip && tabs < 6; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(chip));
        QTest::keyClick(chip, by == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
    }
    QCOMPARE(dialog->emailField()->text(), text);
    // email() gives the same text as the field.
    QCOMPARE(dialog->email(), text);
}

void TestRegisterSales::sendsTheEmail_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QString>("error");
    QTest::newRow("sent") << "ana@x.com" << false << 200 << "NFE enviada com sucesso!" << "";
    QTest::newRow("sent by Enter") << "ana@x.com" << true << 200 << "NFE enviada com sucesso!" << "";
    // The dialog sends a text without "@" as well; the 422 answer here leads to the error dialog.
    QTest::newRow("without @ still sent") << "ana" << false << 422 << "" << "Não foi possivel enviar, tente novamente!";
}

void TestRegisterSales::sendsTheEmail()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(int, status);
    QFETCH(QString, success);
    QFETCH(QString, error);
    m_fixture->server().onJson("GET", "/private/v1/nfces/print", status, {{"message", "ok"}});
    EmailSendModal *dialog = showEmail();
    QTest::keyClicks(dialog->emailField(), typed);
    if (byEnter)
        QTest::keyClick(dialog->emailField(), Qt::Key_Return);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("emailSendModalConfirmButton")),
                          Qt::LeftButton);
    QCOMPARE(m_fixture->navigator->indexOf(dialog), -1); // closed before the answer

    // The request is sent after the dialog has already left the navigator.
    QTRY_COMPARE(m_fixture->requestsTo("GET", "/private/v1/nfces/print"), 1);
    const FakeBackOffice::Request request = m_fixture->server().lastRequest();
    QCOMPARE(request.queryValue("sale_id"), QStringLiteral("77"));
    // The typed address is sent unchanged as the email query value, alongside sale id 77.
    QCOMPARE(request.queryValue("email"), typed);
    QTRY_COMPARE(m_fixture->successText(), success);
    QTRY_COMPARE(m_fixture->errorText(), error);
}

void TestRegisterSales::emptyEmailSendsNothing()
{
    EmailSendModal *dialog = showEmail();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("emailSendModalConfirmButton")), Qt::LeftButton);
    auto *message = dialog->findChild<QLabel *>(QStringLiteral("emailSendModalFieldError"));
    // The error label is visible and the dialog stays on top.
    QVERIFY(message && !message->isHidden());
    QCOMPARE(message->text(), QStringLiteral("Por favor, insira um e-mail válido"));
    QCOMPARE(m_fixture->navigator->top(), static_cast<QWidget *>(dialog));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("emailSendModalCloseButton")), Qt::LeftButton);
    // Closing leaves only the counter page on the navigator.
    QCOMPARE(m_fixture->navigator->count(), 1);
    QTest::qWait(100);
    // Even after a short wait, no request has reached the server.
    QVERIFY(m_fixture->server().requests().isEmpty());
}

PDV_TEST_MAIN(TestRegisterSales)
#include "tst_register_sales.moc"
