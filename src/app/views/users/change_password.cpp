#include "app/views/users/change_password.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controllers/change_password_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/result_dialog.h"

ChangePasswordModal::ChangePasswordModal(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<ChangePasswordController>(this))
{
    setObjectName(QStringLiteral("changePasswordModal"));
    setWindowTitle(QStringLiteral("ALTERAR SENHA"));
    setMinimumWidth(420);

    auto *title = new QLabel(QStringLiteral("ALTERAR SENHA"), this);
    title->setObjectName(QStringLiteral("changePasswordTitle"));
    title->setProperty("role", "title");

    m_current = passwordField(QStringLiteral("currentPasswordField"), QStringLiteral("Informe a senha atual"));
    m_new = passwordField(QStringLiteral("newPasswordField"), QStringLiteral("Informe a nova senha"));
    m_confirmation = passwordField(QStringLiteral("confirmPasswordField"), QStringLiteral("Confirme a nova senha"));

    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("changePasswordCancelButton"));
    auto *confirmButton = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmButton->setObjectName(QStringLiteral("changePasswordConfirmButton"));
    for (QPushButton *button : {cancel, confirmButton}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("role", "textButton");
    }
    connect(cancel, &QPushButton::clicked, this, &ChangePasswordModal::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &ChangePasswordModal::confirm);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirmButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(m_current);
    layout->addWidget(m_new);
    layout->addWidget(m_confirmation);
    layout->addLayout(buttons);
    setFocusProxy(m_current);
    m_current->setFocus();
}

ChangePasswordModal::~ChangePasswordModal() = default;

QLineEdit *ChangePasswordModal::passwordField(const QString &name, const QString &label)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumHeight(40);
    field->setProperty("role", "passwordField");
    return field;
}

void ChangePasswordModal::confirm()
{
    // The dialog closes at once; the outcome opens over whatever is on screen then.
    if (m_new->text() == m_confirmation->text())
        runAction(m_controller, this, QStringLiteral("Password change"),
                  [current = m_current->text(), fresh = m_new->text()](
                      std::shared_ptr<ChangePasswordController> controller,
                      QPointer<ChangePasswordModal>) -> QCoro::Task<> {
                      showOutcome(co_await controller->submit(current, fresh));
                  });
    closeDialog();
}

void ChangePasswordModal::showOutcome(bool changed)
{
    if (changed)
        ResultDialog::open(QStringLiteral("Senha Alterada"), QStringLiteral("Você alterou sua senha com sucesso!"),
                           QStringLiteral("Ok"));
    else
        ResultDialog::open(QStringLiteral("Nova senha inválida"),
                           QStringLiteral("Erro ao trocar de senha. Tente novamente ou consulte os requisitos "
                                          "para uma nova senha."),
                           QStringLiteral("Fechar"));
}

void ChangePasswordModal::closeDialog()
{
    if (Navigator *navigator = navigatorOf(this))
        navigator->close(this);
}
