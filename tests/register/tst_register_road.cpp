/*
 * Runs a register's day end to end against a BackOfficeServer that is loaded with its demo data,
 * listens on a port the system picks, and has the app's API base URL pointed at it. openRegister
 * signs in and opens a register through ApiService, and keeps its id in m_register and in the
 * shell's store under "cashierID". showPosition, withdraw and the test slots then drive the
 * position, entries, withdrawal, expense and closing dialogs by object name through the fixture's
 * navigator. Each slot checks the figures the screens show and also what the server reports
 * afterwards, so openRegister must run before any position is shown.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/cashier/close_cashier.h"
#include "app/views/cashier/cost_modal.h"
#include "app/views/cashier/entry_modal.h"
#include "app/views/cashier/position_cashier.h"
#include "app/views/cashier/sangria_modal.h"
#include "app/views/home_page.h"
#include "app/models/cashier.h"
#include "app/widgets/success_card.h"
#include "back_office_server.h"
#include "services/api_service.h"
#include "support/shell_fixture.h"
#include "support/task_runner.h"
#include "support/test_registry.h"
#include "support/timed_success_card.h"

// A register's day against the local back office: its position, a
// withdrawal and an expense, the position that follows, and the closing.
class TestRegisterRoad : public QObject
{
    Q_OBJECT

private slots:
    // Each slot gets a new fixture and a new server. The base URL is set before the fixture opens,
    // so the shell it opens talks to this server.
    void init();
    void cleanup();

    void positionEntriesAndClosing();
    void registerClosesShort();

private:
    void openRegister(double startAmount);
    void withdraw(const QString &typed);
    PositionModal *showPosition();
    QString textOf(const char *objectName) const;
    void click(const char *objectName) const;
    void waitForTheCard(const QString &text);

    std::unique_ptr<ShellFixture> m_fixture;
    std::unique_ptr<BackOfficeServer> m_server;
    // Holds -1 until openRegister reads the open register's id. The closing test also expects -1
    // from the store and from checkCashier once the register is closed.
    qint64 m_register = -1;
};

void TestRegisterRoad::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_server = std::make_unique<BackOfficeServer>();
    QVERIFY(m_server->load(BackOfficeServer::demoData()));
    // listen(0) lets the system choose the port, and a returned port of 0 is taken as a failure to
    // listen.
    QVERIFY(m_server->listen(0) != 0);
    Settings::instance().apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    m_fixture->open();
}

void TestRegisterRoad::cleanup()
{
    // The shell goes first, while the server it points at still exists.
    m_fixture.reset();
    m_server.reset();
}

void TestRegisterRoad::openRegister(double startAmount)
{
    // A failing QVERIFY here returns from this helper only; the calling slot carries on, already
    // marked failed.
    QVERIFY(runTask(ApiService::signin(QStringLiteral("ana@example.com"), QStringLiteral("demo1234"))).succeeded());
    QVERIFY(runTask(ApiService::postNewCashier(startAmount)).succeeded());
    // Takes the id of the first register that checkCashier lists, which is the one just opened.
    m_register = runTask(ApiService::checkCashier()).value.value().first().id.value();
    ShellFixture::write("cashierID", m_register);
}

// A withdrawal from the position dialog's entries; it ends back at the home shell.
void TestRegisterRoad::withdraw(const QString &typed)
{
    // The entries button lives on the position dialog, so that dialog is shown first.
    QVERIFY(showPosition());
    click("positionEntriesButton");
    QVERIFY(m_fixture->top<EntryPage>());
    click("entryPickupButton");
    // Typed digits fill the amount as cents: "2500" becomes 25,00 and "5000" becomes 50,00, as the
    // positions shown afterwards confirm. Return then submits.
    QTest::keyClicks(m_fixture->top<SangriaModal>()->amountField(), typed);
    QTest::keyClick(m_fixture->top<SangriaModal>()->amountField(), Qt::Key_Return);
    waitForTheCard(QStringLiteral("Realizado com sucesso!"));
    // Once the dialog chain has closed, only the home shell is left on the navigator.
    QCOMPARE(m_fixture->navigator().count(), 1);
}

PositionModal *TestRegisterRoad::showPosition()
{
    // Both calls run every time, so the dialog reflects entries made since the last one. If either
    // call fails the result is nullptr, which callers check with QVERIFY.
    const auto check = runTask(ApiService::checkCashier());
    const auto position = runTask(ApiService::getCashierPosition(m_register));
    if (!check.succeeded() || !position.succeeded())
        return nullptr;
    QWidget *dialog = Routes::positionModal(*position.value, *check.value);
    m_fixture->navigator().showDialog(dialog);
    // The result is also null when the route builds something other than a PositionModal.
    return qobject_cast<PositionModal *>(dialog);
}

QString TestRegisterRoad::textOf(const char *objectName) const
{
    auto *label = m_fixture->find<QLabel>(QString::fromLatin1(objectName));
    return label ? label->text() : QStringLiteral("<none>");
}

void TestRegisterRoad::click(const char *objectName) const
{
    auto *button = m_fixture->find<QPushButton>(QString::fromLatin1(objectName));
    // The object name is the failure message, so it names the button that was not found.
    QVERIFY2(button, objectName);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestRegisterRoad::waitForTheCard(const QString &text)
{
    expectTwoSecondSuccessCard(m_fixture->navigator(), text);
    // Waits for the card to leave, so the next step acts on the screen beneath it.
    QTRY_VERIFY(!m_fixture->find<SuccessCard>(QStringLiteral("successCard")));
}

void TestRegisterRoad::positionEntriesAndClosing()
{
    // Worked figures: start at 100, a withdrawal of 25 leaves 75, and an expense of 10 leaves 65.
    // The deposit of 60 and the end amount of 65 are then read back from the server.
    openRegister(100);
    QVERIFY(showPosition());
    QCOMPARE(textOf("positionStartAmountValue"), QStringLiteral("R$100,00"));
    QCOMPARE(textOf("positionPaymentName0"), QStringLiteral("Dinheiro"));
    QCOMPARE(textOf("positionClosingValue"), QStringLiteral("R$100,00"));
    click("positionCloseButton");

    // A withdrawal of 25 goes back to the home shell.
    withdraw(QStringLiteral("2500"));

    // An expense of 10 in a category; the entries list the withdrawal.
    PositionModal *position = showPosition();
    QCOMPARE(textOf("positionPickupValue"), QStringLiteral("R$25,00"));
    QCOMPARE(textOf("positionClosingValue"), QStringLiteral("R$75,00"));
    click("positionEntriesButton");
    EntryPage *entries = m_fixture->top<EntryPage>();
    QTRY_COMPARE(entries->entries().size(), 1);
    // The entries table writes amounts with a dot, while the position dialog uses a comma.
    QCOMPARE(entries->table()->model()->index(0, 1).data().toString(), QStringLiteral("Sangria"));
    QCOMPARE(entries->table()->model()->index(0, 2).data().toString(), QStringLiteral("R$25.00"));
    QCOMPARE(entries->table()->model()->index(0, 4).data().toString(), QStringLiteral("Ana Souza"));
    click("entryExpenseButton");
    CostModal *cost = m_fixture->top<CostModal>();
    // The five categories load asynchronously, so the test waits for them before using the combo
    // box.
    QTRY_COMPARE(cost->categories().size(), 5);
    QTest::keyClicks(cost->findChild<QLineEdit *>(), QStringLiteral("1000"));
    auto *categories = cost->findChild<QComboBox *>(QStringLiteral("costCategoryField"));
    categories->setFocus();
    // Three Down presses from the box's starting entry land on the category that is checked by
    // name below.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(categories, Qt::Key_Down);
    QCOMPARE(cost->selectedCategory()->name, QStringLiteral("Material de limpeza"));
    click("costConfirmButton");
    waitForTheCard(QStringLiteral("Realizado com sucesso!"));
    // After the expense, the same entry page is back on top, and then the same position dialog;
    // neither is rebuilt.
    QCOMPARE(m_fixture->top<EntryPage>(), entries);
    click("entryCloseButton");
    QCOMPARE(m_fixture->top<PositionModal>(), position);
    click("positionCloseButton");

    // The position that follows, and the closing with a deposit.
    QVERIFY(showPosition());
    QCOMPARE(textOf("positionOutgoingValue"), QStringLiteral("R$10,00"));
    QCOMPARE(textOf("positionPickupValue"), QStringLiteral("R$25,00"));
    QCOMPARE(textOf("positionClosingValue"), QStringLiteral("R$65,00"));
    click("positionCloseCashierButton");
    FecharCaixaModal *closing = m_fixture->top<FecharCaixaModal>();
    // The deposit is typed only after the closing dialog has its check data.
    QTRY_VERIFY(closing->hasCheck());
    QTest::keyClicks(closing->depositField(), QStringLiteral("6000"));
    click("fecharCaixaConfirmButton");
    waitForTheCard(QStringLiteral("Caixa fechado com sucesso!"));
    QTRY_VERIFY(m_fixture->top<HomePage>());
    QCOMPARE(m_fixture->top<HomePage>()->sectionIndex(), 1);
    // Closing sets the store's "cashierID" back to -1.
    QCOMPARE(ShellFixture::text("cashierID"), QStringLiteral("-1"));

    // The server agrees: it reports no open register, the history's newest end amount is 65.00,
    // and the closed position holds a deposit of 60.00 and a closing of 65.00.
    QCOMPARE(runTask(ApiService::checkCashier()).value.value().first().id, std::optional<qint64>(-1));
    const auto history = runTask(ApiService::getCashiers());
    QVERIFY(history.succeeded());
    QCOMPARE(history.value->first().endAmount, std::optional<QString>(QStringLiteral("65.00")));
    const auto closed = runTask(ApiService::getCashierPosition(m_register));
    QVERIFY(closed.succeeded());
    QCOMPARE(closed.value->first().deposit, QStringLiteral("60.00"));
    QCOMPARE(closed.value->first().closing, std::optional<QString>(QStringLiteral("65.00")));
}

// More left the drawer than was in it: the register closes with a negative figure.
void TestRegisterRoad::registerClosesShort()
{
    // 20 goes in and 50 is withdrawn, so the closing figure is 20 - 50 = -30. It is sent as
    // "-30.00" with no deposit typed.
    openRegister(20);
    withdraw(QStringLiteral("5000"));
    QVERIFY(showPosition());
    QCOMPARE(textOf("positionClosingValue"), QStringLiteral("R$-30,00"));
    click("positionCloseCashierButton");
    FecharCaixaModal *closing = m_fixture->top<FecharCaixaModal>();
    QVERIFY(closing);
    QTRY_VERIFY(closing->hasCheck());
    click("fecharCaixaConfirmButton");
    waitForTheCard(QStringLiteral("Caixa fechado com sucesso!"));
    QCOMPARE(runTask(ApiService::checkCashier()).value.value().first().id, std::optional<qint64>(-1));
    const auto history = runTask(ApiService::getCashiers());
    QVERIFY(history.succeeded());
    QCOMPARE(history.value->first().endAmount, std::optional<QString>(QStringLiteral("-30.00")));
}

PDV_TEST_MAIN(TestRegisterRoad)
#include "tst_register_road.moc"
