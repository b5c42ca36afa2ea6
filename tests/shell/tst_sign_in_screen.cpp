/*
 * Drives the sign-in page end to end against the fake back office: it types credentials, presses
 * Entrar, then checks what the server received, what the store holds and which page or dialog is
 * on top of the navigator. init builds a fresh ShellFixture for every slot and data row, which
 * opens the window on the sign-in page, and cleanup destroys it. SignInScript scripts the usual
 * answers for sign-in and the users list, and it can hold the sign-in reply so a test can act
 * while it is pending and then call releaseHeld. The number of companies in the answer decides
 * what comes next: with none, home opens; with one or more, the company selection dialog opens
 * over the sign-in page.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/controllers/login_controller.h"
#include <nlohmann/json.hpp>

#include "app/routes/dialog_overlay.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/forget_password_page.h"
#include "app/views/home_page.h"
#include "app/views/login_page.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/result_dialog.h"
#include "support/shell_fixture.h"
#include "sign_in_script.h"
#include "support/test_registry.h"

class TestSignInScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signInOpensWhatTheAnswerCallsFor_data();
    void signInOpensWhatTheAnswerCallsFor();
    void secondSignInWhileOneIsUnderWayIsNotSent();
    void enterInTheUserFieldDoesNothing();
    void refusedSignIn_data();
    void refusedSignIn();
    void choosingACompanySwitchesToIt();
    void failedCompanyChangeKeepsTheSignInScreen();
    void tapOutsideTheCompanyDialogKeepsTheSignIn();
    void everyCompanyButtonIsInView_data();
    void everyCompanyButtonIsInView();
    void lateSignInOpensNothingOverTheNextScreen_data();
    void lateSignInOpensNothingOverTheNextScreen();

private:
    // Uses real key and mouse events, so the page's own input handling and button enablement are
    // exercised rather than setters.
    void typeAndSubmit(const QString &user, const QString &password);
    // Null when the top of the navigator is not a LoginPage, which is how the slots assert that
    // the sign-in page still shows.
    LoginPage *login() const { return m_fixture->top<LoginPage>(); }
    QLineEdit *field(const char *name) const { return m_fixture->find<QLineEdit>(QString::fromLatin1(name)); }
    FandricoSubmitButton *submitButton() const
    {
        return m_fixture->find<FandricoSubmitButton>(QStringLiteral("loginSubmitButton"));
    }
    // Only the sign-in POSTs, so counts are not disturbed by the users list or other requests that
    // follow a success.
    QList<FakeBackOffice::Request> signIns() const
    {
        return m_fixture->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/v1/signin"));
    }

    // Recreated by init for every slot and data row, and destroyed by cleanup.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestSignInScreen::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
}

void TestSignInScreen::cleanup()
{
    m_fixture.reset();
}

void TestSignInScreen::typeAndSubmit(const QString &user, const QString &password)
{
    QTest::keyClicks(field("loginUserField"), user);
    QTest::keyClicks(field("loginPasswordField"), password);
    QTest::mouseClick(submitButton(), Qt::LeftButton);
}

void TestSignInScreen::signInOpensWhatTheAnswerCallsFor_data()
{
    QTest::addColumn<int>("companies");
    QTest::addColumn<bool>("expectDialog");

    // One company already opens the dialog, so a single company is not chosen automatically; only
    // an empty list goes straight home.
    QTest::newRow("no company") << 0 << false;
    QTest::newRow("one company") << 1 << true;
    QTest::newRow("two companies") << 2 << true;
}

void TestSignInScreen::signInOpensWhatTheAnswerCallsFor()
{
    QFETCH(int, companies);
    QFETCH(bool, expectDialog);

    Json list = Json::array();
    // Takes the first n entries of the two-company list; with 1 only the first is kept.
    for (int i = 0; i < companies; ++i)
        list.push_back(SignInScript::twoCompanies().at(i));
    SignInScript::script(m_fixture->server, list);

    // The focus starts in "Usuário".
    QTRY_COMPARE(QApplication::focusWidget(), field("loginUserField"));
    // The password mixes @, & and spaces to show that it is sent verbatim in the JSON body checked
    // below.
    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("s3nh@ & #"));
    // Checked right after the click, before any answer is handled: the button shows progress and
    // is disabled.
    QVERIFY(submitButton()->showsProgress());
    QVERIFY(!submitButton()->isEnabled());

    if (expectDialog) {
        QTRY_VERIFY(m_fixture->top<CompanySelectionDialog>());
        // Two entries: the dialog is pushed over the sign-in page, which stays at index 0.
        QCOMPARE(m_fixture->navigator().count(), 2);
        QVERIFY(qobject_cast<LoginPage *>(m_fixture->navigator().at(0)));
        auto *dialog = m_fixture->top<CompanySelectionDialog>();
        QStringList names;
        for (QPushButton *button : dialog->buttons())
            names << button->text();
        // mid(0, companies) cuts the expected names to the row's count; with 1 only Matriz is
        // expected.
        QCOMPARE(names, QStringList({"Matriz", "Filial"}).mid(0, companies));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("companySelectionTitle"))->text(),
                 QStringLiteral("SELECIONE A EMPRESA"));
        // "Entrar" is back while the dialog is open.
        QTRY_VERIFY(!submitButton()->testAttribute(Qt::WA_ForceDisabled)); // its own state, under the dialog
        QCOMPARE(submitButton()->text(), QStringLiteral("Entrar"));
    } else {
        QTRY_VERIFY(m_fixture->top<HomePage>());
        QCOMPARE(m_fixture->navigator().count(), 1);
        // Index 0 is the first section of home.
        QCOMPARE(m_fixture->top<HomePage>()->selectedIndex(), 0);
    }

    // Once home opens, its counter loads the catalogue and checks the register
    // on its own; those requests may or may not have arrived yet.
    auto requests = m_fixture->server.requests();
    // Drops the home page's own requests, which may or may not have arrived, so the count below
    // only sees the sign-in and the users list.
    requests.removeIf([](const FakeBackOffice::Request &request) {
        return request.path == QLatin1String("/private/v1/items/list")
               || request.path == QLatin1String("/private/v1/cashiers/check_cashier");
    });
    // Exactly two requests remain, in order: the sign-in, then the users list.
    QCOMPARE(requests.size(), 2);
    const FakeBackOffice::Request &signIn = requests.at(0);
    QCOMPARE(signIn.path, QStringLiteral("/auth/v1/signin"));
    QCOMPARE(QString::fromStdString(signIn.json().dump()),
             QStringLiteral("{\"email\":\"ana@loja.com\",\"password\":\"s3nh@ & #\"}"));
    // A fresh desktop has neither a company nor a token to send.
    QCOMPARE(signIn.header("X-Company-Id"), QByteArray("null"));
    QCOMPARE(signIn.header("Authorization"), QByteArray("null"));
    // The users list goes out with what sign-in has just stored.
    const FakeBackOffice::Request &users = requests.at(1);
    QCOMPARE(users.path, QStringLiteral("/private/v1/users/list"));
    // The users list carries the token and company id from the sign-in answer, so sign-in stores
    // them before it sends this request.
    QCOMPARE(users.header("Authorization"), QByteArray("token-signin"));
    QCOMPARE(users.header("X-Company-Id"), QByteArray("1"));

    // Store values are compared as raw JSON text: strings keep their quotes and numbers have none.
    QCOMPARE(ShellFixture::text("authToken"), QStringLiteral("\"token-signin\""));
    QCOMPARE(ShellFixture::text("companyId"), QStringLiteral("1"));
    QCOMPARE(ShellFixture::text("operatorId"), QStringLiteral("10"));
    QCOMPARE(ShellFixture::text("operatorName"), QStringLiteral("\"Ana\""));
    QCOMPARE(ShellFixture::text("pickupID"), QStringLiteral("5"));
    QCOMPARE(ShellFixture::text("complementID"), QStringLiteral("6"));
    QCOMPARE(ShellFixture::text("defaultAccountId"), QStringLiteral("7"));
    // read returns parsed JSON, so size here is the length of the stored array.
    QCOMPARE(ShellFixture::read("professionals").size(), std::size_t(1));
    QCOMPARE(ShellFixture::read("companies").size(), std::size_t(companies));

    // A fresh store keeps its keys in the order of their first writes; the
    // token stays in memory. The counter's own register check may have
    // stored its answer by now, or not.
    QFile file(StorePolicy::store().filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Json saved = Json::parse(file.readAll().toStdString());
    QStringList keys;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (it.key() != "cashierID")
            keys << QString::fromStdString(it.key());
    }
    // authToken is not among the file's keys, even though text("authToken") returned the new token
    // above.
    QCOMPARE(keys, QStringList({"company", "companyId", "companies", "operatorId", "operatorName", "operatorPhoto",
                                "pickupID", "complementID", "defaultAccountId", "professionals"}));
}

void TestSignInScreen::secondSignInWhileOneIsUnderWayIsNotSent()
{
    // The third argument holds the sign-in reply, so the request stays pending until releaseHeld.
    SignInScript::script(m_fixture->server, Json::array(), true);
    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("senha"));
    QTRY_COMPARE(signIns().size(), 1);
    QVERIFY(submitButton()->showsProgress());
    // A click on the disabled button and Enter in "Senha" both start nothing.
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTest::keyClick(field("loginPasswordField"), Qt::Key_Return);
    // Only one reply was held, so neither the extra click nor Enter queued a second sign-in.
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    QTRY_VERIFY(m_fixture->top<HomePage>());
    QCOMPARE(signIns().size(), 1);
    // With an empty company list, home replaces the sign-in page instead of stacking on it.
    QCOMPARE(m_fixture->navigator().count(), 1);
}

void TestSignInScreen::enterInTheUserFieldDoesNothing()
{
    SignInScript::script(m_fixture->server, Json::array());
    QTest::keyClicks(field("loginUserField"), QStringLiteral("ana@loja.com"));
    QTest::keyClick(field("loginUserField"), Qt::Key_Return);
    // A fixed wait, because a request that is never sent cannot be awaited with QTRY.
    QTest::qWait(100);
    QVERIFY(m_fixture->server.requests().isEmpty());
    // Enter in "Senha" signs in, empty password and all.
    QTest::keyClick(field("loginPasswordField"), Qt::Key_Return);
    QTRY_VERIFY(m_fixture->top<HomePage>());
    QCOMPARE(QString::fromStdString(signIns().first().json().dump()),
             QStringLiteral("{\"email\":\"ana@loja.com\",\"password\":\"\"}"));
}

void TestSignInScreen::refusedSignIn_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("usersListFails");
    QTest::addColumn<QString>("expectedToken");

    // Every row ends in the same fixed dialog text, whatever the status or message the server
    // sends.
    QTest::newRow("401 with messages") << 401 << QByteArray("{\"messages\":[\"Credenciais inválidas\"]}") << false
                                       << "\"token-before\"";
    QTest::newRow("500 without messages") << 500 << QByteArray("{}") << false << "\"token-before\"";
    // A 200 with a well-formed answer still counts as refused; only the 201 in the last row gets
    // past sign-in.
    QTest::newRow("200 is not the expected status")
        << 200 << QByteArray::fromStdString(SignInScript::answer(Json::array()).dump()) << false << "\"token-before\"";
    // Sign-in had already stored its token when the users list failed.
    QTest::newRow("users list fails") << 201 << QByteArray::fromStdString(SignInScript::answer(Json::array()).dump())
                                      << true << "\"token-signin\"";
}

void TestSignInScreen::refusedSignIn()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, usersListFails);
    QFETCH(QString, expectedToken);

    // An earlier token and operator are stored so each row can show whether a refused sign-in
    // leaves them untouched.
    ShellFixture::write("authToken", "token-before");
    ShellFixture::write("operatorName", "Bruno");
    FakeBackOffice::Reply reply;
    reply.status = status;
    reply.body = body;
    m_fixture->server.on(QStringLiteral("POST"), QStringLiteral("/auth/v1/signin"), reply);
    // Scripted for every row but only reached in the last one, where sign-in answers 201.
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"),
                             usersListFails ? 500 : 200,
                             usersListFails ? Json{{"messages", "falhou"}} : SignInScript::users());

    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("errada"));
    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    auto *dialog = m_fixture->top<ResultDialog>();
    QCOMPARE(dialog->title(), QStringLiteral("Login inválido"));
    QCOMPARE(dialog->text(), QStringLiteral("Email e/ou senha inválido"));
    QCOMPARE(dialog->button()->text(), QStringLiteral("Fechar"));
    // "Entrar" is usable again while the dialog is still open.
    QTRY_VERIFY(!submitButton()->testAttribute(Qt::WA_ForceDisabled)); // its own state, under the dialog
    QCOMPARE(submitButton()->text(), QStringLiteral("Entrar"));
    QVERIFY(!submitButton()->showsProgress());
    // Both fields keep what was typed, so the operator can correct it and try again.
    QCOMPARE(field("loginUserField")->text(), QStringLiteral("ana@loja.com"));
    QCOMPARE(field("loginPasswordField")->text(), QStringLiteral("errada"));

    QCOMPARE(ShellFixture::text("authToken"), expectedToken);
    // In the users-list row the operator name is not checked; the other rows require it unchanged.
    if (!usersListFails)
        QCOMPARE(ShellFixture::text("operatorName"), QStringLiteral("\"Bruno\""));

    // Closing the dialog pops it and leaves the sign-in page alone on the navigator.
    QTest::mouseClick(dialog->button(), Qt::LeftButton);
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(login());
}

void TestSignInScreen::choosingACompanySwitchesToIt()
{
    SignInScript::script(m_fixture->server, SignInScript::twoCompanies());
    FakeBackOffice::Reply change;
    change.status = 201;
    change.body = "{\"content\":\"token-filial\"}";
    // Held so the test can look at the state between the click and the server's answer.
    change.held = true;
    m_fixture->server.on(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company"), change);

    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("senha"));
    QTRY_VERIFY(m_fixture->top<CompanySelectionDialog>());
    auto *dialog = m_fixture->top<CompanySelectionDialog>();
    QTest::mouseClick(dialog->buttons().at(1), Qt::LeftButton);

    // The dialog closes and the choice is stored before the server answers.
    QVERIFY(login());
    QCOMPARE(m_fixture->navigator().count(), 1);
    // Company 2 is stored already, while the change request is still held.
    QCOMPARE(ShellFixture::text("companyId"), QStringLiteral("2"));
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    m_fixture->server.releaseHeld();

    QTRY_VERIFY(m_fixture->top<HomePage>());
    const auto changes = m_fixture->server.requestsTo(QStringLiteral("POST"),
                                                      QStringLiteral("/private/v1/users/change_company"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(QString::fromStdString(changes.first().json().dump()), QStringLiteral("{\"company_id\":2}"));
    // The change request already carries the new company id but still the sign-in token.
    QCOMPARE(changes.first().header("X-Company-Id"), QByteArray("2"));
    QCOMPARE(changes.first().header("Authorization"), QByteArray("token-signin"));
    // The token from the change answer's content replaces the sign-in token.
    QCOMPARE(ShellFixture::text("authToken"), QStringLiteral("\"token-filial\""));

    HomePage *home = m_fixture->top<HomePage>();
    QCOMPARE(m_fixture->navigator().count(), 1);
    QCOMPARE(home->selectedIndex(), 0);
    // The app bar keeps the sign-in company; the footer follows the choice.
    QCOMPARE(HomePage::getPrimaryColor().rgba(), 0xff123456u);
    QCOMPARE(home->findChild<QFrame *>(QStringLiteral("homeAppBar"))->property("backgroundColor").value<QColor>().rgba(),
             0xff123456u);
    QCOMPARE(home->findChild<QLabel *>(QStringLiteral("footerUnit"))->text(), QStringLiteral("Unidade: Filial"));
}

void TestSignInScreen::failedCompanyChangeKeepsTheSignInScreen()
{
    SignInScript::script(m_fixture->server, SignInScript::twoCompanies());
    m_fixture->server.onJson(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company"), 500,
                             {{"messages", "falhou"}});

    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("senha"));
    QTRY_VERIFY(m_fixture->top<CompanySelectionDialog>());
    QTest::mouseClick(m_fixture->top<CompanySelectionDialog>()->buttons().at(1), Qt::LeftButton);

    QTRY_VERIFY(m_fixture->top<ResultDialog>());
    auto *error = m_fixture->top<ResultDialog>();
    // Checked by object name as well as by type and texts.
    QCOMPARE(error->objectName(), QStringLiteral("errorDialog"));
    QCOMPARE(error->title(), QStringLiteral("Erro"));
    QCOMPARE(error->text(), QStringLiteral("Não foi selecionar a unidade! Tente novamente!"));
    QCOMPARE(error->button()->text(), QStringLiteral("Fechar"));
    QVERIFY(qobject_cast<LoginPage *>(m_fixture->navigator().at(0)));
    // Two entries: the company dialog closed on the click, and the error dialog now sits over the
    // sign-in page.
    QCOMPARE(m_fixture->navigator().count(), 2);
    // The stored choice is not undone, and the sign-in token is kept.
    QCOMPARE(ShellFixture::text("companyId"), QStringLiteral("2"));
    QCOMPARE(ShellFixture::text("authToken"), QStringLiteral("\"token-signin\""));

    // The next sign-in acts for the company chosen last.
    QTest::mouseClick(error->button(), Qt::LeftButton);
    // Clears the log so that signIns() counts only the retry.
    m_fixture->server.clearRequests();
    // The fields still hold the earlier credentials, so a click alone signs in again.
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTRY_COMPARE(signIns().size(), 1);
    QCOMPARE(signIns().first().header("X-Company-Id"), QByteArray("2"));
    QCOMPARE(signIns().first().header("Authorization"), QByteArray("token-signin"));
    QTRY_VERIFY(m_fixture->top<CompanySelectionDialog>());
}

void TestSignInScreen::tapOutsideTheCompanyDialogKeepsTheSignIn()
{
    SignInScript::script(m_fixture->server, SignInScript::twoCompanies());
    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("senha"));
    QTRY_VERIFY(m_fixture->top<CompanySelectionDialog>());
    // The overlay behind the dialog; a click at its (3, 3) corner lands outside the dialog.
    auto *barrier = m_fixture->window->findChild<DialogOverlay *>();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));

    // The tap pops only the dialog; no change is sent and company 1 stays stored.
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(login());
    // A short wait, so a change request sent late would still be seen.
    QTest::qWait(50);
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/private/v1/users/change_company")).size(),
             0);
    QCOMPARE(ShellFixture::text("companyId"), QStringLiteral("1"));
    QCOMPARE(ShellFixture::text("authToken"), QStringLiteral("\"token-signin\""));
}

void TestSignInScreen::everyCompanyButtonIsInView_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QSize>("window");
    QTest::newRow("two long names") << QStringList{"Unidade Paulista", "Unidade Savassi"} << QSize(1024, 768);
    QTest::newRow("five, small window") << QStringList{"Unidade Paulista", "Unidade Savassi", "Centro", "Unidade Barra",
                                                        "Loja do Shopping Iguatemi"}
                                        << QSize(800, 600);
}

// The dialog is as tall as its rows of companies: none hides below a scroll.
void TestSignInScreen::everyCompanyButtonIsInView()
{
    QFETCH(QStringList, names);
    QFETCH(QSize, window);
    // Resized before sign-in, so the dialog is laid out for this window size.
    m_fixture->window->resize(window);
    Json companies = Json::array();
    for (int i = 0; i < names.size(); ++i)
        companies.push_back({{"id", i + 1}, {"name", names.at(i).toStdString()}});
    SignInScript::script(m_fixture->server, companies);
    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("senha"));
    QTRY_VERIFY(m_fixture->top<CompanySelectionDialog>());
    auto *dialog = m_fixture->top<CompanySelectionDialog>();
    // Lets the dialog's layout settle before anything is measured.
    QTest::qWait(50);
    auto *scroll = dialog->findChild<QScrollArea *>(QStringLiteral("companySelectionDialogScroll"));
    QVERIFY(scroll);
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    const QRect viewport = scroll->viewport()->rect();
    for (QPushButton *button : dialog->buttons()) {
        // Each button's rectangle, in viewport coordinates, must lie wholly inside the viewport;
        // the failure message names the button.
        const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(viewport.contains(shown), qPrintable(button->text()));
    }
}

void TestSignInScreen::lateSignInOpensNothingOverTheNextScreen_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("companies");

    // A refusal, a success that goes home, and a success that would open the company dialog.
    QTest::newRow("refused") << 401 << 0;
    QTest::newRow("no company") << 201 << 0;
    QTest::newRow("two companies") << 201 << 2;
}

void TestSignInScreen::lateSignInOpensNothingOverTheNextScreen()
{
    QFETCH(int, status);
    QFETCH(int, companies);

    Json list = Json::array();
    for (int i = 0; i < companies; ++i)
        list.push_back(SignInScript::twoCompanies().at(i));
    SignInScript::script(m_fixture->server, list, true);
    // For the refused row the whole script is replaced by a single held 401 sign-in reply.
    if (status != 201) {
        FakeBackOffice::Reply refused;
        refused.status = status;
        refused.body = "{\"messages\":[\"Credenciais inválidas\"]}";
        refused.held = true;
        m_fixture->server.clearScript();
        m_fixture->server.on(QStringLiteral("POST"), QStringLiteral("/auth/v1/signin"), refused);
    }

    typeAndSubmit(QStringLiteral("ana@loja.com"), QStringLiteral("senha"));
    // A weak_ptr lets the test see when the controller is destroyed without keeping it alive.
    const std::weak_ptr<LoginController> controller = login()->controller();
    QTRY_COMPARE(signIns().size(), 1);
    // The operator moves on before the answer comes.
    QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("loginForgotPasswordLink")), Qt::LeftButton);
    QVERIFY(m_fixture->top<ForgetPasswordPage>());
    // Runs pending deferred deletes, so the replaced sign-in page is really destroyed before the
    // answer arrives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_fixture->find<LoginPage>(QStringLiteral("loginPage")));

    // The sign-in still ends, and then its controller goes.
    QVERIFY(!controller.expired());
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(controller.expired(), 5000);
    QCOMPARE(m_fixture->navigator().count(), 1);
    QVERIFY(m_fixture->top<ForgetPasswordPage>());
    QVERIFY(!m_fixture->window->findChild<ResultDialog *>());
    QVERIFY(!m_fixture->window->findChild<CompanySelectionDialog *>());
    QVERIFY(!m_fixture->window->findChild<HomePage *>());
    // A late success still stores its token; after a refusal the token reads as null.
    QCOMPARE(ShellFixture::text("authToken"), status == 201 ? QStringLiteral("\"token-signin\"") : QStringLiteral("null"));
}

PDV_TEST_MAIN(TestSignInScreen)
#include "tst_sign_in_screen.moc"
