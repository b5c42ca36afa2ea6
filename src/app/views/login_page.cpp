#include "app/views/login_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controllers/login_controller.h"
#include "app/routes/navigator.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/fandrico_text_form_field.h"

namespace {

const QColor kSubmitFill = QColor::fromRgba(0xff435f7a);

} // namespace

LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_shared<LoginController>())
{
    setObjectName(QStringLiteral("loginPage"));
    if (Navigator *navigator = Navigator::instance())
        navigator->controllers().put(m_controller, this);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo_blue.png")));
    logo->setAlignment(Qt::AlignCenter);

    m_user = new FandricoTextFormField(QStringLiteral("Usuário"), AppTheme::secondary(), AppTheme::primary(),
                                       Qt::white, false, {}, this);
    m_user->setObjectName(QStringLiteral("loginUserField"));
    m_password = new FandricoTextFormField(QStringLiteral("Senha"), AppTheme::secondary(), AppTheme::primary(),
                                           Qt::white, true, [this](const QString &) { submit(); }, this);
    m_password->setObjectName(QStringLiteral("loginPasswordField"));

    m_submit = new FandricoSubmitButton(kSubmitFill, AppTheme::disabled(), this);
    m_submit->setObjectName(QStringLiteral("loginSubmitButton"));

    m_forgot = new QPushButton(QStringLiteral("Esqueceu a senha?"), this);
    m_forgot->setObjectName(QStringLiteral("loginForgotPasswordLink"));
    m_forgot->setFlat(true);
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->setProperty("role", "link");
    connect(m_forgot, &QPushButton::clicked, this, [controller = m_controller] { controller->goToForgetPassword(); });

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    for (QWidget *w : std::initializer_list<QWidget *>{m_user, m_password, m_submit, m_forgot})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(m_controller.get(), &Controller::updated, this, &LoginPage::refresh);
    refresh();
}

LoginPage::~LoginPage() = default;

void LoginPage::refresh()
{
    if (m_controller->isLoading()) {
        m_submit->setAction({});
        m_submit->showProgress(Qt::white);
    } else {
        m_submit->setAction([this] { submit(); });
        m_submit->showText(QStringLiteral("Entrar"), Qt::white);
    }
}

void LoginPage::submit()
{
    m_controller->submit(m_user->text(), m_password->text());
}
