/*
 * Dialog for entering the cash amount with which a register opens. The amount field starts at
 * "0,00" and is formatted by a CustomNumberTextInputFormatter. "Abrir", or Return in the field,
 * runs openRegister, which closes the dialog first and then hands the create call to ChangeOutcome
 * with its success and failure messages. "Cancelar" replaces the whole navigation stack with the
 * home route on the sales list.
 */
#include "app/views/cashier/open_cashier.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/change_outcome.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"

OpenCashModal::OpenCashModal(QWidget *parent)
    : ModalDialog(QStringLiteral("openCashModal"), QStringLiteral("Abrir Caixa"), parent)
    , m_controller(bindController<CashierController>(this))
{
    setMinimumWidth(420);
    addLabel(QStringLiteral("openCashAmountLabel"), QStringLiteral("Valor em dinheiro"));
    m_amount = addField(QStringLiteral("openCashAmountField"), QStringLiteral("Valor em dinheiro"),
                        QStringLiteral("R$ "));
    m_amount->setInputMethodHints(Qt::ImhDigitsOnly);
    m_amount->setText(QStringLiteral("0,00"));
    new CustomNumberTextInputFormatter(m_amount, 2);

    auto *cancelButton =
        addButton(QStringLiteral("openCashCancelButton"), QStringLiteral("Cancelar"), AppTheme::disabled());
    auto *openButton = addButton(QStringLiteral("openCashOpenButton"), QStringLiteral("Abrir"), AppTheme::primary());
    connect(cancelButton, &QPushButton::clicked, this, &OpenCashModal::cancel);
    connect(openButton, &QPushButton::clicked, this, &OpenCashModal::openRegister);
    // Return in the field and the button lead to the same openRegister.
    connect(m_amount, &QLineEdit::returnPressed, this, &OpenCashModal::openRegister);
    keepEnter(m_amount);
    setDefaultButton(openButton);

    // Focus given to the dialog is passed on to the amount field.
    setFocusProxy(m_amount);
    m_amount->setFocus();
    // The first key typed replaces "0,00".
    QTimer::singleShot(0, m_amount, [field = m_amount] { field->selectAll(); });
}

OpenCashModal::~OpenCashModal() = default;

void OpenCashModal::openRegister()
{
    const QString text = m_amount->text();
    // Only an empty text is refused; "0,00" passes and opens the register with zero.
    if (text.isEmpty()) {
        setFieldError(m_amount, QStringLiteral("Este campo é obrigatório."));
        return;
    }
    // The controller and the navigator are taken before closeDialog so the request does not depend
    // on the dialog once it is closed.
    std::shared_ptr<CashierController> controller = m_controller;
    Navigator *navigator = navigatorOf(this);
    closeDialog();
    // Both outcome messages and the kSalesCounter destination go to ChangeOutcome, which runs the
    // call and reports its result.
    ChangeOutcome{QStringLiteral("Caixa aberto com sucesso!"),
                    QStringLiteral("Não foi possivel abrir o caixa! Tente novamente!"),
                    ChangeOutcome::kSalesCounter}
        .send(std::move(controller), navigator, QStringLiteral("Register opening"),
              [amount = CustomNumberTextInputFormatter::value(text)](CashierController &cashier) {
                  // The amount is parsed from the text copied before closing, so the field is not
                  // read again.
                  return cashier.create(amount);
              });
}

void OpenCashModal::cancel()
{
    // Without a navigator the button does nothing.
    if (Navigator *navigator = navigatorOf(this))
        navigator->replaceAll(Routes::home(ChangeOutcome::kSalesList));
}
