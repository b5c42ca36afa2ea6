/*
 * Builds the sign-in form and drives it from the controller's loading state. refresh swaps the
 * submit button between a spinner with no action and the "Entrar" text bound to submit. submit
 * runs the sign-in as a coroutine. When it resolves and the page is still on screen, openNext
 * picks the next screen from the returned company list.
 */
#include "app/views/login_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/login_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/fandrico_text_form_field.h"
#include "app/widgets/result_dialog.h"

LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<LoginController>(this, &LoginPage::refresh))
{
    setObjectName(QStringLiteral("loginPage"));

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setAccessibleName(QStringLiteral("Logotipo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo_blue.png")));
    logo->setAlignment(Qt::AlignCenter);

    m_user = new FandricoTextFormField(QStringLiteral("Usuário"), AppTheme::secondary(), AppTheme::primary(),
                                       Qt::white, false, {}, this);
    m_user->setObjectName(QStringLiteral("loginUserField"));
    m_password = new FandricoTextFormField(QStringLiteral("Senha"), AppTheme::secondary(), AppTheme::primary(),
                                           Qt::white, true, [this](const QString &) { submit(); }, this);
    m_password->setObjectName(QStringLiteral("loginPasswordField"));

    m_submit = new FandricoSubmitButton(AppTheme::actionBlue(), AppTheme::disabled(), this);
    m_submit->setObjectName(QStringLiteral("loginSubmitButton"));

    m_forgot = new QPushButton(QStringLiteral("Esqueceu a senha?"), this);
    m_forgot->setObjectName(QStringLiteral("loginForgotPasswordLink"));
    m_forgot->setFlat(true);
    m_forgot->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(m_forgot, "link");
    connect(m_forgot, &QPushButton::clicked, this, [this] { openForgetPassword(); });

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    for (QWidget *w : std::initializer_list<QWidget *>{m_user, m_password, m_submit, m_forgot})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Called once here so the button starts in the state that matches the controller.
    refresh();
}

LoginPage::~LoginPage() = default;

void LoginPage::refresh()
{
    if (m_controller->isLoading()) {
        // Clearing the action while loading keeps a press from starting a second sign-in.
        m_submit->setAction({});
        m_submit->showProgress(Qt::white);
    } else {
        m_submit->setAction([this] { submit(); });
        m_submit->showText(QStringLiteral("Entrar"), Qt::white);
    }
}

void LoginPage::submit()
{
    // Enter in "Senha" still reaches here while a sign-in is under way.
    if (m_controller->isLoading())
        return;
    // User and password are copied when submit runs, so later edits to the fields do not change
    // the request under way.
    runAction(m_controller, this, QStringLiteral("Sign-in"),
              [user = m_user->text(), password = m_password->text()](std::shared_ptr<LoginController> controller,
                                                                     QPointer<LoginPage> page) -> QCoro::Task<> {
                  const std::optional<QList<Company>> companies = co_await controller->submit(user, password);
                  // When isOnScreen reports the page gone, the result is dropped and no screen is
                  // opened from it.
                  if (isOnScreen(page))
                      page->openNext(companies);
              });
}

void LoginPage::openNext(const std::optional<QList<Company>> &companies)
{
    Navigator *navigator = navigatorOf(this);
    // No value means a refused sign-in, which shows the error dialog. A non-empty list opens the
    // company choice over this page. An empty list replaces every screen with the home shell on
    // section 0.
    if (!companies)
        ResultDialog::open(navigator, QStringLiteral("Login inválido"), QStringLiteral("Email e/ou senha inválido"),
                           QStringLiteral("Fechar"));
    else if (!companies->isEmpty())
        openOver(this, Routes::companySelection(*companies));
    else
        navigator->replaceAll(Routes::home(0));
}

void LoginPage::openForgetPassword()
{
    // Nothing happens when no navigator is found or the page is no longer on screen.
    if (Navigator *navigator = navigatorOf(this); navigator && isOnScreen(this))
        navigator->replace(Routes::forgetPassword());
}
