/*
 * A modal with three password fields and "Cancelar"/"Confirmar" buttons. confirm compares the new
 * password with its confirmation. On a match it starts the controller's submit through runAction,
 * with the texts and the navigator captured by value. It then closes the dialog at once, whether
 * or not they matched. The coroutine reports through showOutcome, which opens a result dialog on
 * the captured navigator.
 */
#include "app/views/users/change_password.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controllers/change_password_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/result_dialog.h"

ChangePasswordModal::ChangePasswordModal(QWidget *parent)
    : ModalDialog(QStringLiteral("changePasswordModal"), QStringLiteral("ALTERAR SENHA"), parent)
    , m_controller(bindController<ChangePasswordController>(this))
{
    setMinimumWidth(420);
    titleLabel()->setObjectName(QStringLiteral("changePasswordTitle"));
    AppStyle::setRole(titleLabel(), QStringLiteral("title"));
    layout()->setContentsMargins(24, 24, 16, 12);
    layout()->setSpacing(12);

    m_current = passwordField(QStringLiteral("currentPasswordField"), QStringLiteral("Informe a senha atual"));
    m_new = passwordField(QStringLiteral("newPasswordField"), QStringLiteral("Informe a nova senha"));
    m_confirmation = passwordField(QStringLiteral("confirmPasswordField"), QStringLiteral("Confirme a nova senha"));

    // The fields are created and added in the order current, new, confirmation, which is also
    // their default tab order.
    for (QLineEdit *field : {m_current, m_new, m_confirmation})
        body()->addWidget(field);

    auto *cancel = addButton(QStringLiteral("changePasswordCancelButton"), QStringLiteral("Cancelar"), Qt::transparent);
    auto *confirmButton =
        addButton(QStringLiteral("changePasswordConfirmButton"), QStringLiteral("Confirmar"), Qt::transparent);
    for (QPushButton *button : {cancel, confirmButton}) {
        button->setFlat(true);
        AppStyle::setRole(button, QStringLiteral("textButton"));
    }
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &ChangePasswordModal::confirm);
    setDefaultButton(confirmButton);
    // Focus given to the dialog goes to the current-password field.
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
    // Typed characters are masked.
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumHeight(40);
    AppStyle::setRole(field, "passwordField");
    return field;
}

void ChangePasswordModal::confirm()
{
    // The dialog closes at once; the outcome opens over whatever is on screen then.
    if (m_new->text() == m_confirmation->text())
        runAction(m_controller, this, QStringLiteral("Password change"),
                  [current = m_current->text(), fresh = m_new->text(), navigator = QPointer(navigatorOf(this))](
                      std::shared_ptr<ChangePasswordController> controller,
                      QPointer<ChangePasswordModal>) -> QCoro::Task<> {
                      const bool changed = co_await controller->submit(current, fresh);
                      showOutcome(navigator, changed);
                  });
    closeDialog();
}

void ChangePasswordModal::showOutcome(Navigator *navigator, bool changed)
{
    // Any false result shows the invalid-password message; there is no separate message for other
    // failures.
    if (changed)
        ResultDialog::open(navigator, QStringLiteral("Senha Alterada"), QStringLiteral("Você alterou sua senha com sucesso!"),
                           QStringLiteral("Ok"));
    else
        ResultDialog::open(navigator, QStringLiteral("Nova senha inválida"),
                           QStringLiteral("Erro ao trocar de senha. Tente novamente ou consulte os requisitos "
                                          "para uma nova senha."),
                           QStringLiteral("Fechar"));
}
