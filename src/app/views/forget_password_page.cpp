/*
 * Builds the forgotten-password screen and sends the reset request. bindController ties the page
 * to a ForgetPasswordController and calls refresh when the controller changes; refresh gives
 * Enviar its action only while no request is loading. submit runs the request as a coroutine
 * through runAction. When the answer arrives and the page is still on screen, showOutcome opens a
 * result dialog for either outcome. The back arrow and Voltar both replace this page with the
 * sign-in route.
 */
#include "app/views/forget_password_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/forget_password_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/fandrico_submit_button.h"
#include "app/widgets/fandrico_text_form_field.h"
#include "app/widgets/icons.h"
#include "app/widgets/result_dialog.h"

ForgetPasswordPage::ForgetPasswordPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<ForgetPasswordController>(this, &ForgetPasswordPage::refresh))
{
    setObjectName(QStringLiteral("forgetPasswordPage"));

    m_arrow = new QToolButton(this);
    m_arrow->setObjectName(QStringLiteral("forgetPasswordBackArrow"));
    m_arrow->setAccessibleName(QStringLiteral("Voltar"));
    m_arrow->setToolTip(QStringLiteral("Voltar"));
    m_arrow->setIcon(Icons::icon(Icons::Glyph::ArrowBack, Qt::black));
    m_arrow->setIconSize(QSize(24, 24));
    m_arrow->setAutoRaise(true);
    m_arrow->setCursor(Qt::PointingHandCursor);
    connect(m_arrow, &QToolButton::clicked, this, [this] { openLogin(); });

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("forgetPasswordLogo"));
    logo->setAccessibleName(QStringLiteral("Logotipo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo_blue.png")));
    logo->setAlignment(Qt::AlignCenter);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("forgetPasswordCard"));
    AppStyle::setRole(card, "card");
    auto *title = new QLabel(QStringLiteral("Esqueceu a senha?"), card);
    title->setObjectName(QStringLiteral("forgetPasswordTitle"));
    AppStyle::setRole(title, "title");
    m_email = new FandricoTextFormField(QStringLiteral("E-MAIL"), Qt::white, AppTheme::secondary(), Qt::transparent,
                                        false, [this](const QString &) { submit(); }, card);
    m_email->setObjectName(QStringLiteral("forgetPasswordEmailField"));
    m_send = new FandricoSubmitButton(AppTheme::actionBlue(), AppTheme::disabled(), card);
    m_send->setObjectName(QStringLiteral("forgetPasswordSendButton"));
    m_send->showText(QStringLiteral("Enviar"));
    m_back = new FandricoSubmitButton(Qt::white, AppTheme::disabled(), card);
    m_back->setObjectName(QStringLiteral("forgetPasswordBackButton"));
    m_back->showText(QStringLiteral("Voltar"));
    m_back->setAction([this] { openLogin(); });

    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(16);
    cardLayout->addWidget(title, 0, Qt::AlignHCenter);
    for (QWidget *w : std::initializer_list<QWidget *>{m_email, m_send, m_back})
        cardLayout->addWidget(w);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(m_arrow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Run once here so Enviar has its action before the controller first reports a change.
    refresh();
}

ForgetPasswordPage::~ForgetPasswordPage() = default;

void ForgetPasswordPage::refresh()
{
    // While loading, the action is replaced with an empty one, which takes submit off the button;
    // it comes back when the controller reports again and is no longer loading.
    if (m_controller->isLoading())
        m_send->setAction({});
    else
        m_send->setAction([this] { submit(); });
}

void ForgetPasswordPage::submit()
{
    // The e-mail text is copied when the request starts. The page reaches the coroutine as a
    // QPointer, which reads null once the page is destroyed.
    runAction(m_controller, this, QStringLiteral("Password reminder"),
              [email = m_email->text()](std::shared_ptr<ForgetPasswordController> controller,
                                        QPointer<ForgetPasswordPage> page) -> QCoro::Task<> {
                  const bool sent = co_await controller->submit(email);
                  // Checked after co_await because the page may have been closed or replaced while
                  // the request was pending.
                  if (isOnScreen(page))
                      page->showOutcome(sent);
              });
}

void ForgetPasswordPage::showOutcome(bool sent)
{
    Navigator *navigator = navigatorOf(this);
    // Only two outcomes: true opens "Email enviado" with Ok, and false opens "Email inválido" with
    // Fechar.
    if (sent)
        ResultDialog::open(navigator, QStringLiteral("Email enviado"),
                           QStringLiteral("Você receberá no seu email as instruções para gerar uma nova senha"),
                           QStringLiteral("Ok"));
    else
        ResultDialog::open(navigator, QStringLiteral("Email inválido"),
                           QStringLiteral("Email não encontrado na nossa base de dados"), QStringLiteral("Fechar"));
}

void ForgetPasswordPage::openLogin()
{
    // Does nothing without a navigator or when the page is not on screen, so a click arriving
    // after the page has gone does nothing.
    if (Navigator *navigator = navigatorOf(this); navigator && isOnScreen(this))
        navigator->replace(Routes::login());
}
