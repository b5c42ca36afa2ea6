/*
 * Closes the open register, sending the deposit typed here together with the closing amount given
 * at construction. The constructor starts a register check at once, and checkAnswered stores the
 * answer in m_cashierCheck. confirm sends nothing without a stored check: it starts a new check,
 * unless one is running, and marks itself pending, so checkAnswered calls it again once the answer
 * arrives. The close goes through ChangeOutcome, which reports the result over the navigator, and
 * the dialog then closes. m_checking and m_confirmAfterCheck are the state shared between these
 * steps.
 */
#include "app/views/cashier/close_cashier.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/navigator_of.h"
#include "app/views/change_outcome.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"
#include "app/widgets/error_dialog.h"

// amount is passed unchanged to closeCashier as the closing figure.
FecharCaixaModal::FecharCaixaModal(double amount, QWidget *parent)
    : ModalDialog(QStringLiteral("fecharCaixaModal"), QStringLiteral("FECHAR CAIXA"), parent)
    , m_amount(amount)
    , m_controller(bindController<CashierController>(this))
{
    setFixedWidth(348);
    body()->setSpacing(0);
    // The notes stay on this screen: the close carries only the amounts.
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("fecharCaixaNotesField"));
    m_notes->setAccessibleName(QStringLiteral("Observações"));
    m_notes->setPlaceholderText(QStringLiteral("Observações"));
    m_notes->setFixedHeight(96);
    body()->addWidget(m_notes);
    body()->addSpacing(16);
    m_deposit = addField(QStringLiteral("fecharCaixaDepositField"), QStringLiteral("Depósito"), QStringLiteral("R$"));
    m_deposit->setPlaceholderText(QStringLiteral("Depósito"));
    m_deposit->setInputMethodHints(Qt::ImhDigitsOnly);
    // Two decimal places are kept in the deposit, as in the other money fields.
    new CustomNumberTextInputFormatter(m_deposit, 2);

    auto *close = addButton(QStringLiteral("fecharCaixaCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("fecharCaixaConfirmButton"), QStringLiteral("Confirmar"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &FecharCaixaModal::confirm);
    // A scanner's Enter must never close the register.
    setReturnPressesButtons(false);
    // The dialog forwards focus to the deposit field.
    setFocusProxy(m_deposit);
    // The notes come first in the dialog; the deposit takes the keyboard once shown.
    QTimer::singleShot(0, m_deposit, [field = m_deposit] { field->setFocus(); });
    // The check runs from construction, so a quick "Confirmar" usually finds an answer already
    // stored.
    checkCashier();
}

FecharCaixaModal::~FecharCaixaModal() = default;

void FecharCaixaModal::checkCashier()
{
    // Set before the request starts, so confirm never starts a second check while this one runs.
    m_checking = true;
    startWithoutWaiting(m_controller, this, QStringLiteral("Register check before closing"),
                        [](std::shared_ptr<CashierController> controller,
                           QPointer<FecharCaixaModal> dialog) -> QCoro::Task<> {
                            std::optional<QList<CheckCashier>> check;
                            // On an exception the dialog still gets a nullopt answer, which clears
                            // m_checking and shows the error. The exception is then rethrown to
                            // startWithoutWaiting.
                            try {
                                check = co_await controller->checkCashier();
                            } catch (...) {
                                if (dialog)
                                    dialog->checkAnswered(std::nullopt);
                                throw;
                            }
                            // The QPointer is null once the dialog is gone, and the answer is then
                            // dropped.
                            if (dialog)
                                dialog->checkAnswered(std::move(check));
                        });
}

void FecharCaixaModal::checkAnswered(std::optional<QList<CheckCashier>> check)
{
    m_checking = false;
    // Reading and clearing the pending flag in one step means a failed check also drops the
    // pending confirm. The user has to press "Confirmar" again.
    const bool confirmed = std::exchange(m_confirmAfterCheck, false);
    if (!check) {
        // The error appears only while the dialog is still shown.
        if (isOnScreen(this))
            ErrorDialog::open(navigatorOf(this), QStringLiteral("Não foi possivel verificar o caixa! Tente novamente!"));
        return;
    }
    m_cashierCheck = std::move(check);
    // confirm runs again now that m_cashierCheck holds a value, so this time it sends.
    if (confirmed)
        confirm();
}

void FecharCaixaModal::confirm()
{
    if (!m_cashierCheck) {
        // After a failed check, "Confirmar" checks again and closes once it answers.
        if (!m_checking) {
            m_confirmAfterCheck = true;
            checkCashier();
        }
        return;
    }
    // An empty check, or one whose first entry has no id, stops here silently and leaves the
    // dialog open.
    if (m_cashierCheck->isEmpty() || !m_cashierCheck->first().id)
        return;
    // An empty or unreadable deposit is sent as 0.0.
    const double deposit = CustomNumberTextInputFormatter::readValue(m_deposit->text()).value_or(0.0);
    // On success ChangeOutcome leads to the sales list. The lambda captures deposit and amount by
    // value, so the request does not depend on the dialog.
    ChangeOutcome{QStringLiteral("Caixa fechado com sucesso!"),
                    QStringLiteral("Não foi possivel fechar o caixa! Tente novamente!"),
                    ChangeOutcome::kSalesList}
        .send(m_controller, navigatorOf(this), QStringLiteral("Register closing"),
              [deposit, amount = m_amount](CashierController &cashier) { return cashier.closeCashier(deposit, amount); });
    // navigatorOf(this) is evaluated before this line, so closing the dialog does not take away
    // where the outcome is shown.
    closeDialog();
}
