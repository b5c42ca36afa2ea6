/*
 * Drives the two register dialogs through a shell fixture with a fake back office: the
 * open-register dialog, which POSTs a typed start amount, and the start-amount editor, which PUTs
 * a changed amount for register 7. Each test builds a fresh fixture in init and registers the
 * server's answer before showing a dialog. It then types or clicks as a user would and checks what
 * the navigator shows and the exact request bodies the server recorded. Failure and empty-field
 * tests check that an error is shown and that no request, or no navigation, follows.
 */
#include <QLabel>
#include <nlohmann/json.hpp>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/cashier/edit_modal.h"
#include "app/views/cashier/open_cashier.h"
#include "app/views/home_page.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"
#include "support/timed_success_card.h"

namespace {

const QString kCashiers = QStringLiteral("/private/v1/cashiers");
// Register 7 matches the id that showEdit passes to the start-amount route, so the PUT goes to
// this path.
const QString kCashier7 = QStringLiteral("/private/v1/cashiers/7");

// Builds the expected request body with the same JSON serialisation used for the comparison, so
// bodies are compared as exact strings: the dialog must send the number formatted the same way.
QString body(double startAmount)
{
    return QString::fromStdString(Json{{"start_amount", startAmount}}.dump());
}

} // namespace

class TestRegisterDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingSendsTheTypedAmount_data();
    void openingSendsTheTypedAmount();
    void openingFailureShowsTheError_data();
    void openingFailureShowsTheError();
    void emptyAmountSendsNothing();
    void returnInTheAmountFieldOpensOnce_data();
    void returnInTheAmountFieldOpensOnce();
    void cancelShowsTheSalesList();
    void tapOutsideAndEscapeLeaveItOpen();

    void startAmountChange_data();
    void startAmountChange();
    void emptyStartAmountSendsNothing();
    void startAmountFailureShowsTheError();

private:
    OpenCashModal *showOpen();
    EditModal *showEdit(double startAmount);
    void expectHomeAtSalesCounter();

    std::unique_ptr<ShellFixture> m_fixture;
};

void TestRegisterDialogs::init()
{
    // A new fixture per test means server routes and recorded requests never carry over from one
    // test to the next; cleanup destroys it.
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    ShellFixture::write("authToken", "token-1");
}

void TestRegisterDialogs::cleanup()
{
    m_fixture.reset();
}

OpenCashModal *TestRegisterDialogs::showOpen()
{
    // The route builds the dialog; the cast gives the tests its typed accessors.
    QWidget *dialog = Routes::openCashDialog();
    m_fixture->navigator().showDialog(dialog, false);
    return qobject_cast<OpenCashModal *>(dialog);
}

EditModal *TestRegisterDialogs::showEdit(double startAmount)
{
    QWidget *dialog = Routes::startAmountDialog(startAmount, 7);
    m_fixture->navigator().showDialog(dialog, true);
    return qobject_cast<EditModal *>(dialog);
}

void TestRegisterDialogs::expectHomeAtSalesCounter()
{
    // Waits up to 5 s because the home page replaces the stack only after the success card has run
    // its course.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->top<HomePage>(), 5000);
    QCOMPARE(m_fixture->navigator().count(), 1);
    // Section 0 is the sales counter; cancelling the open dialog lands on section 1 instead.
    QCOMPARE(m_fixture->top<HomePage>()->sectionIndex(), 0);
}

void TestRegisterDialogs::openingSendsTheTypedAmount_data()
{
    QTest::addColumn<bool>("keepSelection");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("sent");
    QTest::addColumn<bool>("byEnter");
    // The field opens with "0,00" fully selected. The rows expect one typed digit to stay whole
    // ("5" sends 5), and two or more to put the last two after the comma: "50" shows ",50" and
    // sends 0.5, "500" shows "5,00", and "12000" shows "120,00". With End pressed first, "1" is
    // added after the unselected text, giving "00,01" and 0.01.
    QTest::newRow("untouched 0,00") << true << "" << "0,00" << 0.0 << false;
    QTest::newRow("5 over the selection") << true << "5" << "5" << 5.0 << false;
    QTest::newRow("50 over the selection") << true << "50" << ",50" << 0.5 << false;
    QTest::newRow("500 over the selection") << true << "500" << "5,00" << 5.0 << false;
    QTest::newRow("1 after the unselected 0,00") << false << "1" << "00,01" << 0.01 << false;
    QTest::newRow("Enter in the field") << true << "12000" << "120,00" << 120.0 << true;
}

void TestRegisterDialogs::openingSendsTheTypedAmount()
{
    QFETCH(bool, keepSelection);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, sent);
    QFETCH(bool, byEnter);
    // Only status 201 counts as success for opening; the failure test shows that a 200 is treated
    // as an error.
    m_fixture->server.onJson(QStringLiteral("POST"), kCashiers, 201, Json{{"content", {{"id", 7}}}});
    OpenCashModal *dialog = showOpen();
    QCOMPARE(dialog->title(), QStringLiteral("Abrir Caixa"));
    QLineEdit *field = dialog->amountField();
    // QTRY because the selection of the initial text happens after the dialog is shown, not during
    // showDialog.
    QTRY_COMPARE(field->selectedText(), QStringLiteral("0,00"));
    QCOMPARE(QApplication::focusWidget(), field);
    if (!keepSelection)
        QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), text);
    if (byEnter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("openCashOpenButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().indexOf(dialog), -1); // closed before the request

    // The success card must appear even though the dialog has already left the navigator.
    expectTwoSecondSuccessCard(m_fixture->navigator(), QStringLiteral("Caixa aberto com sucesso!"));
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("POST"), kCashiers);
    QCOMPARE(requests.size(), 1);
    // Exactly one POST, whose body carries the amount from the row's sent column.
    QCOMPARE(requests.first().bodyText(), body(sent));
    expectHomeAtSalesCounter();
}

void TestRegisterDialogs::openingFailureShowsTheError_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("noAnswer");
    // 422 is a refusal, 200 is a success status the dialog does not accept, and status 0 with
    // closeWithoutAnswer drops the connection with no reply.
    QTest::newRow("refused") << 422 << false;
    QTest::newRow("200 is not the expected status") << 200 << false;
    QTest::newRow("no connection") << 0 << true;
}

void TestRegisterDialogs::openingFailureShowsTheError()
{
    QFETCH(int, status);
    QFETCH(bool, noAnswer);
    FakeBackOffice::Reply reply;
    reply.status = status;
    // The server's message is ignored: the dialog shows its own fixed error text whatever the body
    // says.
    reply.body = R"({"messages":"caixa já aberto"})";
    reply.closeWithoutAnswer = noAnswer;
    m_fixture->server.on(QStringLiteral("POST"), kCashiers, reply);
    // Remembered so that, after the error is closed, the test can prove a failed opening navigated
    // nowhere.
    QWidget *before = m_fixture->navigator().currentPage();
    OpenCashModal *dialog = showOpen();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("openCashOpenButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().indexOf(dialog), -1);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    auto *error = m_fixture->top<ResultDialog>();
    QCOMPARE(error->title(), QStringLiteral("Erro"));
    QCOMPARE(error->text(), QStringLiteral("Não foi possivel abrir o caixa! Tente novamente!"));
    QCOMPARE(error->button()->text(), QStringLiteral("Fechar"));
    QTest::mouseClick(error->button(), Qt::LeftButton);
    // One page left and it is the same page: the error dialog closes back to where the user was.
    QCOMPARE(m_fixture->navigator().count(), 1);
    QCOMPARE(m_fixture->navigator().currentPage(), before);
}

void TestRegisterDialogs::emptyAmountSendsNothing()
{
    OpenCashModal *dialog = showOpen();
    QTRY_COMPARE(dialog->amountField()->selectedText(), QStringLiteral("0,00"));
    // Backspace over the selected "0,00" leaves the field empty.
    QTest::keyClick(dialog->amountField(), Qt::Key_Backspace);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("openCashOpenButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->top<OpenCashModal>(), dialog);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("openCashAmountFieldError"))->text(),
             QStringLiteral("Este campo é obrigatório."));
    // The short wait gives any request that was wrongly sent time to reach the fake server before
    // the check that none arrived.
    QTest::qWait(50);
    QVERIFY(m_fixture->server.requests().isEmpty());
}

void TestRegisterDialogs::returnInTheAmountFieldOpensOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("an amount typed over 0,00") << "2550" << true;
    QTest::newRow("the field emptied") << "" << false;
}

// Keys go where the keyboard focus is, as from the keyboard alone: Return in
// the amount field is the dialog's own "Abrir", taken once.
void TestRegisterDialogs::returnInTheAmountFieldOpensOnce()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    m_fixture->server.onJson(QStringLiteral("POST"), kCashiers, 201, Json{{"content", {{"id", 7}}}});
    OpenCashModal *dialog = showOpen();
    QTRY_COMPARE(dialog->amountField()->selectedText(), QStringLiteral("0,00"));
    // Keys go to whatever widget really has focus, so the test first proves that focus is the
    // amount field.
    QWidget *focused = QApplication::focusWidget();
    QCOMPARE(focused, dialog->amountField());
    if (typed.isEmpty())
        QTest::keyClick(focused, Qt::Key_Backspace);
    else
        QTest::keyClicks(focused, typed);
    // "2550" typed over the selection becomes 25,50, which the body must carry as 25.5.
    QTest::keyClick(focused, Qt::Key_Return);

    if (!opens) {
        QCOMPARE(m_fixture->top<OpenCashModal>(), dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("openCashAmountFieldError"))->text(),
                 QStringLiteral("Este campo é obrigatório."));
        QTest::qWait(50);
        QVERIFY(m_fixture->server.requests().isEmpty());
        return;
    }
    QCOMPARE(m_fixture->navigator().indexOf(dialog), -1);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    // Waiting after the success card lets a second POST arrive if Return were handled twice; the
    // count must still be one.
    QTest::qWait(50);
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("POST"), kCashiers);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().bodyText(), body(25.5));
}

void TestRegisterDialogs::cancelShowsTheSalesList()
{
    OpenCashModal *dialog = showOpen();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("openCashCancelButton")), Qt::LeftButton);
    QVERIFY(m_fixture->top<HomePage>());
    QCOMPARE(m_fixture->navigator().count(), 1);
    // Cancel goes home at section 1, unlike a successful opening, which ends at section 0.
    QCOMPARE(m_fixture->top<HomePage>()->sectionIndex(), 1);
    QVERIFY(m_fixture->server.requestsTo(QStringLiteral("POST"), kCashiers).isEmpty());
}

void TestRegisterDialogs::tapOutsideAndEscapeLeaveItOpen()
{
    OpenCashModal *dialog = showOpen();
    QTRY_COMPARE(QApplication::focusWidget(), dialog->amountField());
    // Escape sent both to the field and to the dialog, then a click on the barrier behind it: none
    // of the three may close the dialog or send anything.
    QTest::keyClick(dialog->amountField(), Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QWidget *barrier = m_fixture->window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_fixture->top<OpenCashModal>(), dialog);
    QVERIFY(m_fixture->server.requests().isEmpty());
}

void TestRegisterDialogs::startAmountChange_data()
{
    QTest::addColumn<double>("startAmount");
    QTest::addColumn<QString>("initialText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("sent");
    // The editor shows the stored amount with one decimal, 100.0 as "100,0". Typing at the end
    // appends: "0" gives "100,00" and still sends 100, while 12.5 followed by "5" gives "12,55"
    // and sends 12.55.
    QTest::newRow("100 unchanged") << 100.0 << "100,0" << "" << "100,0" << 100.0;
    QTest::newRow("0 typed at the end of 100,0") << 100.0 << "100,0" << "0" << "100,00" << 100.0;
    QTest::newRow("12.5 then 5") << 12.5 << "12,5" << "5" << "12,55" << 12.55;
}

void TestRegisterDialogs::startAmountChange()
{
    QFETCH(double, startAmount);
    QFETCH(QString, initialText);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, sent);
    // Unlike opening, the editor's PUT succeeds with 200.
    m_fixture->server.onJson(QStringLiteral("PUT"), kCashier7, 200, Json{{"content", {{"id", 7}}}});
    EditModal *dialog = showEdit(startAmount);
    QCOMPARE(dialog->title(), QStringLiteral("Alterar Valor de Abertura"));
    QCOMPARE(dialog->width(), 500);
    QLineEdit *field = dialog->amountField();
    QCOMPARE(field->text(), initialText);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // End first, so typed digits are appended to the pre-filled amount instead of replacing a
    // selection.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), text);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("editModalConfirmButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().indexOf(dialog), -1);
    expectTwoSecondSuccessCard(m_fixture->navigator(), QStringLiteral("Valor de abertura alterado com sucesso!"));
    const auto requests = m_fixture->server.requestsTo(QStringLiteral("PUT"), kCashier7);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().bodyText(), body(sent));
    expectHomeAtSalesCounter();
}

void TestRegisterDialogs::emptyStartAmountSendsNothing()
{
    EditModal *dialog = showEdit(100.0);
    // selectAll then Backspace empties the field; this dialog's required-field message differs
    // from the open dialog's.
    dialog->amountField()->selectAll();
    QTest::keyClick(dialog->amountField(), Qt::Key_Backspace);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("editModalConfirmButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->top<EditModal>(), dialog);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("editModalAmountFieldError"))->text(),
             QStringLiteral("Por favor, insira um valor"));
    // The close button is still expected to dismiss the dialog while the field error is shown.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("editModalCloseButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().indexOf(dialog), -1);
    QTest::qWait(50);
    QVERIFY(m_fixture->server.requests().isEmpty());
}

void TestRegisterDialogs::startAmountFailureShowsTheError()
{
    m_fixture->server.onJson(QStringLiteral("PUT"), kCashier7, 500, Json{{"messages", "erro"}});
    EditModal *dialog = showEdit(80.0);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("editModalConfirmButton")), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    QCOMPARE(m_fixture->top<ResultDialog>()->text(),
             QStringLiteral("Não foi possivel alterar o valor de abertura! Tente novamente!"));
    // Confirming without typing sends the pre-filled amount unchanged.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("PUT"), kCashier7).first().bodyText(), body(80.0));
    // 2.3 s is longer than the two seconds the success card takes before going home; the home page
    // must still not appear after a failure.
    QTest::qWait(2300);
    QVERIFY(!m_fixture->top<HomePage>());
}

PDV_TEST_MAIN(TestRegisterDialogs)
#include "tst_register_dialogs.moc"
