/*
 * Changes the start amount of a register identified by the id passed in. The field is prefilled
 * from the given amount before the two-decimal formatter is attached. Enter in the field or
 * "CONFIRMAR" runs confirm. An empty field gets an inline error and sends nothing. Otherwise
 * confirm parses the value, closes the dialog, and sends newStartAmount through ChangeOutcome,
 * which leads to the sales counter.
 */
#include "app/views/cashier/edit_modal.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/navigator_of.h"
#include "app/views/change_outcome.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"
#include "platform/real_text.h"

EditModal::EditModal(double startAmount, qint64 cashierId, QWidget *parent)
    : ModalDialog(QStringLiteral("editModal"), QStringLiteral("Alterar Valor de Abertura"), parent)
    , m_cashierId(cashierId)
    , m_amount(startAmount)
    , m_controller(bindController<CashierController>(this))
{
    setFixedWidth(500);
    m_field = addField(QStringLiteral("editModalAmountField"), QStringLiteral("Valor de abertura"),
                       QStringLiteral("R$"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AppStyle::setRole(m_field, QStringLiteral("largeEntry"));
    m_field->setProperty("padded", true);
    // The initial text is shown as given; every later edit is formatted.
    m_field->setText(RealText::plainWithComma(startAmount));
    new CustomNumberTextInputFormatter(m_field, 2);
    // Enter in the field confirms directly, in addition to the default button set below.
    connect(m_field, &QLineEdit::returnPressed, this, &EditModal::confirm);
    keepEnter(m_field);

    auto *close = addButton(QStringLiteral("editModalCloseButton"), QStringLiteral("FECHAR"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("editModalConfirmButton"), QStringLiteral("CONFIRMAR"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &EditModal::confirm);
    setDefaultButton(confirmButton);
    setFocusProxy(m_field);
    m_field->setFocus();
}

EditModal::~EditModal() = default;

void EditModal::confirm()
{
    const QString text = m_field->text();
    // Only the empty case is rejected. Any other text goes to
    // CustomNumberTextInputFormatter::value as it stands.
    if (text.isEmpty()) {
        setFieldError(m_field, QStringLiteral("Por favor, insira um valor"));
        return;
    }
    m_amount = CustomNumberTextInputFormatter::value(text);
    // The controller and navigator are copied into locals before closeDialog, so send receives
    // them from locals rather than from the dialog's members.
    std::shared_ptr<CashierController> controller = m_controller;
    Navigator *navigator = navigatorOf(this);
    // Unlike the register close, this dialog closes before sending. The lambda captures the id and
    // the new amount by value.
    closeDialog();
    ChangeOutcome{QStringLiteral("Valor de abertura alterado com sucesso!"),
                    QStringLiteral("Não foi possivel alterar o valor de abertura! Tente novamente!"),
                    ChangeOutcome::kSalesCounter}
        .send(std::move(controller), navigator, QStringLiteral("Start amount change"),
              [cashierId = m_cashierId, amount = m_amount](CashierController &cashier) {
                  return cashier.newStartAmount(cashierId, amount);
              });
}
