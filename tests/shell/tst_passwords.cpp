/*
 * Drives the forgot-password page and the change-password dialog against the fixture's fake back
 * office, which records every request and answers with preset status codes. Each test gets a new
 * ShellFixture opened on the sign-in screen. The tests click through the real controls by object
 * name and read the ResultDialog that appears on top. They then check the request bodies and
 * headers the server received. Only status 201 counts as success, so 200 is tested as a failure.
 * The tests also cover what the screens do while a reply is still pending, and when the page has
 * gone by the time the reply arrives.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/controllers/forget_password_controller.h"
#include <nlohmann/json.hpp>

#include "app/views/forget_password_page.h"
#include "app/views/home_drawer.h"
#include "app/views/home_page.h"
#include "app/views/login_page.h"
#include "app/views/users/change_password.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/result_dialog.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Paths the fake server is told to answer, and by which sent() filters the recorded POSTs.
const QString kForgot = QStringLiteral("/auth/v1/authentications/forgot_password");
const QString kChange = QStringLiteral("/private/v1/users/change_password");

} // namespace

class TestPasswords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void forgotLinkReplacesTheSignInScreen();
    void forgotPasswordSends_data();
    void forgotPasswordSends();
    void sendIsDisabledWhileTheRequestRuns();
    void forgotPasswordWayBack_data();
    void forgotPasswordWayBack();
    void lateReminderOpensNothingOverTheSignIn();
    void changePassword_data();
    void changePassword();
    void cancelClosesTheChangePasswordDialog();

private:
    ForgetPasswordPage *openForgotPassword();
    ChangePasswordModal *openChangePassword();
    QList<FakeBackOffice::Request> sent(const QString &path) const
    {
        return m_fixture->server.requestsTo(QStringLiteral("POST"), path);
    }

    // Recreated in init and destroyed in cleanup, so no routes, stored token or recorded requests
    // carry over between tests.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestPasswords::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
}

void TestPasswords::cleanup()
{
    m_fixture.reset();
}

// Clicks the sign-in screen's forgot link and returns the page now on top.
ForgetPasswordPage *TestPasswords::openForgotPassword()
{
    QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("loginForgotPasswordLink")), Qt::LeftButton);
    return m_fixture->top<ForgetPasswordPage>();
}

ChangePasswordModal *TestPasswords::openChangePassword()
{
    // A stored token, which the change-password request must send back as its Authorization header
    // (checked in changePassword).
    ShellFixture::write("authToken", "token-1");
    // Makes HomePage the only route, then opens the drawer, Meu Perfil and Alterar Senha to reach
    // the dialog.
    m_fixture->navigator().replaceAll(new HomePage(0));
    HomePage *home = m_fixture->top<HomePage>();
    QTest::mouseClick(home->findChild<QToolButton *>(QStringLiteral("drawerButton")), Qt::LeftButton);
    QTest::mouseClick(home->drawer()->entry(QStringLiteral("drawerMeuPerfil")), Qt::LeftButton);
    QTest::mouseClick(home->drawer()->entry(QStringLiteral("drawerAlterarSenha")), Qt::LeftButton);
    return m_fixture->top<ChangePasswordModal>();
}

void TestPasswords::forgotLinkReplacesTheSignInScreen()
{
    ForgetPasswordPage *page = openForgotPassword();
    QVERIFY(page);
    // One route after the click means the forgot page replaced the sign-in screen rather than
    // being pushed above it.
    QCOMPARE(m_fixture->navigator().count(), 1);
    auto *email = page->findChild<QLineEdit *>(QStringLiteral("forgetPasswordEmailField"));
    // Polled because focus may move to the e-mail field only after the event loop runs.
    QTRY_COMPARE(QApplication::focusWidget(), email);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("forgetPasswordTitle"))->text(),
             QStringLiteral("Esqueceu a senha?"));
}

void TestPasswords::forgotPasswordSends_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");

    const QString sentTitle = QStringLiteral("Email enviado");
    const QString sentText = QStringLiteral("Você receberá no seu email as instruções para gerar uma nova senha");
    const QString badTitle = QStringLiteral("Email inválido");
    const QString badText = QStringLiteral("Email não encontrado na nossa base de dados");
    QTest::newRow("Enviar, known e-mail") << false << 201 << "ana@loja.com" << sentTitle << sentText << "Ok";
    QTest::newRow("Enter, known e-mail") << true << 201 << "ana@loja.com" << sentTitle << sentText << "Ok";
    // There is no check before sending: an empty e-mail still goes to the server and gets the sent
    // result.
    QTest::newRow("empty e-mail is sent too") << false << 201 << "" << sentTitle << sentText << "Ok";
    QTest::newRow("unknown e-mail") << true << 404 << "quem@loja.com" << badTitle << badText << "Fechar";
    QTest::newRow("server error") << false << 500 << "ana@loja.com" << badTitle << badText << "Fechar";
    // Only 201 is success, so a 200 reply shows the same failure dialog as 404 or 500.
    QTest::newRow("200 is not the expected status") << false << 200 << "ana@loja.com" << badTitle << badText
                                                    << "Fechar";
}

void TestPasswords::forgotPasswordSends()
{
    QFETCH(bool, byEnter);
    QFETCH(int, status);
    QFETCH(QString, email);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, button);

    // An empty object answers 201, and an error object answers every other status.
    m_fixture->server.onJson(QStringLiteral("POST"), kForgot, status,
                             status == 201 ? Json::object() : Json{{"error", "not found"}});
    ForgetPasswordPage *page = openForgotPassword();
    auto *field = page->findChild<QLineEdit *>(QStringLiteral("forgetPasswordEmailField"));
    QTest::keyClicks(field, email);
    // Return in the field and the send button must both send, and each row uses one of them.
    if (byEnter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("forgetPasswordSendButton")), Qt::LeftButton);

    // Polled because the reply arrives asynchronously.
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    auto *dialog = m_fixture->top<ResultDialog>();
    QCOMPARE(dialog->title(), title);
    QCOMPARE(dialog->text(), text);
    QCOMPARE(dialog->button()->text(), button);
    QCOMPARE(sent(kForgot).size(), 1);
    // The body must be exactly {"email": email}, compared as dumped JSON text.
    QCOMPARE(QString::fromStdString(sent(kForgot).first().json().dump()),
             QString::fromStdString(Json{{"email", email.toStdString()}}.dump()));

    // Closing the dialog leaves the screen as it was.
    QTest::mouseClick(dialog->button(), Qt::LeftButton);
    // After the dialog closes, the same page remains, keeps the typed e-mail and has its send
    // button enabled again.
    QCOMPARE(m_fixture->navigator().count(), 1);
    QCOMPARE(m_fixture->top<ForgetPasswordPage>(), page);
    QCOMPARE(field->text(), email);
    QVERIFY(page->findChild<QPushButton *>(QStringLiteral("forgetPasswordSendButton"))->isEnabled());
}

void TestPasswords::sendIsDisabledWhileTheRequestRuns()
{
    FakeBackOffice::Reply reply;
    reply.status = 201;
    reply.body = "{}";
    // A 300 ms delay keeps the request pending, so the disabled button can be seen right after the
    // click.
    reply.delayMs = 300;
    m_fixture->server.on(QStringLiteral("POST"), kForgot, reply);
    ForgetPasswordPage *page = openForgotPassword();
    auto *send = page->findChild<FandricoSubmitButton *>(QStringLiteral("forgetPasswordSendButton"));
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(!send->isEnabled());
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    // The test reads the explicit-disable flag rather than isEnabled(). This shows the button
    // lifted its own disable once the reply came, apart from any state it inherits from what lies
    // above it.
    QVERIFY(!send->testAttribute(Qt::WA_ForceDisabled)); // its own state, under the dialog
}

void TestPasswords::forgotPasswordWayBack_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Voltar") << "forgetPasswordBackButton";
    QTest::newRow("back arrow") << "forgetPasswordBackArrow";
}

void TestPasswords::forgotPasswordWayBack()
{
    QFETCH(QString, control);
    ForgetPasswordPage *page = openForgotPassword();
    QTest::keyClicks(page->findChild<QLineEdit *>(QStringLiteral("forgetPasswordEmailField")), "ana@loja.com");
    QTest::mouseClick(page->findChild<QAbstractButton *>(control), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(m_fixture->top<LoginPage>());
    // The sign-in user field is empty, so the e-mail typed on the forgot page does not carry over.
    QCOMPARE(m_fixture->find<QLineEdit>(QStringLiteral("loginUserField"))->text(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), m_fixture->find<QLineEdit>(QStringLiteral("loginUserField")));
    // Going back sends nothing at all.
    QVERIFY(m_fixture->server.requests().isEmpty());
}

void TestPasswords::lateReminderOpensNothingOverTheSignIn()
{
    FakeBackOffice::Reply reply;
    reply.status = 201;
    reply.body = "{}";
    reply.delayMs = 300;
    m_fixture->server.on(QStringLiteral("POST"), kForgot, reply);
    ForgetPasswordPage *page = openForgotPassword();
    // A weak_ptr, so holding it does not keep the controller alive.
    const std::weak_ptr<ForgetPasswordController> controller = page->controller();
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("forgetPasswordSendButton")), Qt::LeftButton);
    // The request has been sent but not answered, since the reply is delayed 300 ms, when the page
    // is left.
    QTRY_COMPARE(sent(kForgot).size(), 1);
    QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("forgetPasswordBackButton")), Qt::LeftButton);
    QVERIFY(m_fixture->top<LoginPage>());

    // The test waits, for up to 5 s, until the controller is destroyed, so the checks below run
    // after it can no longer act on the reply.
    QTRY_VERIFY_WITH_TIMEOUT(controller.expired(), 5000);
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(m_fixture->top<LoginPage>());
    // The late reply must open no result dialog anywhere in the window, not just on top.
    QVERIFY(!m_fixture->window->findChild<ResultDialog *>());
}

void TestPasswords::changePassword_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title"); // empty: nothing is sent and nothing shown

    const QString ok = QStringLiteral("Senha Alterada");
    const QString bad = QStringLiteral("Nova senha inválida");
    QTest::newRow("changed") << "velha" << "nova123" << "nova123" << 201 << ok;
    QTest::newRow("refused") << "velha" << "curta" << "curta" << 422 << bad;
    QTest::newRow("200 is not the expected status") << "velha" << "nova123" << "nova123" << 200 << bad;
    // Mismatched confirmation: the empty title marks that no request is sent and no dialog shown.
    QTest::newRow("confirmation differs") << "velha" << "nova123" << "nova124" << 201 << QString();
    // Empty fields are not checked in the dialog: they are sent and succeed.
    QTest::newRow("all empty are sent") << "" << "" << "" << 201 << ok;
}

void TestPasswords::changePassword()
{
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, confirmation);
    QFETCH(int, status);
    QFETCH(QString, title);

    FakeBackOffice::Reply reply;
    reply.status = status;
    // The failure body carries a message, yet the text checked below is fixed and does not include
    // it.
    reply.body = status == 201 ? "{}" : "{\"message\":\"senha fraca\"}";
    // The 200 ms delay lets the test see the dialog close before any answer arrives.
    reply.delayMs = 200;
    m_fixture->server.on(QStringLiteral("POST"), kChange, reply);

    ChangePasswordModal *modal = openChangePassword();
    QVERIFY(modal);
    auto *currentField = modal->findChild<QLineEdit *>(QStringLiteral("currentPasswordField"));
    // Focus must already be on the current-password field when the dialog opens, without waiting.
    QCOMPARE(QApplication::focusWidget(), currentField);
    // All three fields mask their input.
    for (const char *name : {"currentPasswordField", "newPasswordField", "confirmPasswordField"})
        QCOMPARE(modal->findChild<QLineEdit *>(QString::fromLatin1(name))->echoMode(), QLineEdit::Password);
    QTest::keyClicks(currentField, current);
    QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("newPasswordField")), fresh);
    QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("confirmPasswordField")), confirmation);
    QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("changePasswordConfirmButton")), Qt::LeftButton);

    // The dialog closes at once, before any answer.
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(m_fixture->top<HomePage>());

    if (title.isEmpty()) {
        // Waits 300 ms so any request would have been recorded, then confirms none went out and no
        // route was added.
        QTest::qWait(300);
        QVERIFY(sent(kChange).isEmpty());
        QCOMPARE(m_fixture->navigator().count(), 1);
        return;
    }
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    auto *dialog = m_fixture->top<ResultDialog>();
    QCOMPARE(dialog->title(), title);
    if (status == 201) {
        QCOMPARE(dialog->text(), QStringLiteral("Você alterou sua senha com sucesso!"));
        QCOMPARE(dialog->button()->text(), QStringLiteral("Ok"));
    } else {
        QCOMPARE(dialog->text(), QStringLiteral("Erro ao trocar de senha. Tente novamente ou consulte os requisitos "
                                                "para uma nova senha."));
        QCOMPARE(dialog->button()->text(), QStringLiteral("Fechar"));
    }
    // HomePage stays at the bottom of the stack under the result dialog.
    QVERIFY(qobject_cast<HomePage *>(m_fixture->navigator().at(0)));
    QCOMPARE(sent(kChange).size(), 1);
    const FakeBackOffice::Request request = sent(kChange).first();
    QCOMPARE(QString::fromStdString(request.json().dump()),
             QString::fromStdString(Json{{"password", current.toStdString()}, {"new_password", fresh.toStdString()}}.dump()));
    // The header carries the token stored by openChangePassword as is.
    QCOMPARE(request.header("Authorization"), QByteArray("token-1"));
}

void TestPasswords::cancelClosesTheChangePasswordDialog()
{
    ChangePasswordModal *modal = openChangePassword();
    QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("currentPasswordField")), "velha");
    QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("changePasswordCancelButton")), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(m_fixture->top<HomePage>());
    // Waits 100 ms so any late send would have been recorded before checking that none was made.
    QTest::qWait(100);
    QVERIFY(sent(kChange).isEmpty());
}

PDV_TEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
