/*
 * Builds the scale dialog: a centred kilogram field filled with the initial weight and kept to
 * three decimals by the formatter, plus FECHAR and CONFIRMAR. Return in the field or CONFIRMAR
 * runs confirm. Confirm shows an inline error on empty text; otherwise it parses the text with the
 * same formatter, passes the weight to onConfirm and closes.
 */
#include "app/views/sales/kg_modal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"
#include "platform/real_text.h"

kGModal::kGModal(double initialWeight, std::function<void(double)> onConfirm, QWidget *parent)
    : ModalDialog(QStringLiteral("kGModal"), QStringLiteral("Balança"), parent)
    , m_onConfirm(std::move(onConfirm))
{
    setMinimumWidth(420);
    addLabel(QStringLiteral("kGModalHint"), QStringLiteral("Informe o peso da balança"));
    m_field = addField(QStringLiteral("kGModalField"), QStringLiteral("Peso em quilos"), {}, QStringLiteral("KG"));
    m_field->setAlignment(Qt::AlignCenter);
    AppStyle::setRole(m_field, QStringLiteral("largeEntry"));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The initial weight is written with a comma as the decimal separator, matching how the
    // field's text is read back.
    m_field->setText(RealText::plainWithComma(initialWeight));
    new CustomNumberTextInputFormatter(m_field, 3);
    connect(m_field, &QLineEdit::returnPressed, this, &kGModal::confirm);
    keepEnter(m_field);

    auto *close = addButton(QStringLiteral("kGModalCloseButton"), QStringLiteral("FECHAR"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("kGModalConfirmButton"), QStringLiteral("CONFIRMAR"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &kGModal::confirm);
    setDefaultButton(confirmButton);
    setFocusProxy(m_field);
    m_field->setFocus();
    // The first digit typed replaces the initial weight.
    QTimer::singleShot(0, m_field, [field = m_field] { field->selectAll(); });
}

void kGModal::confirm()
{
    const QString text = m_field->text();
    if (text.isEmpty()) {
        setFieldError(m_field, QStringLiteral("Por favor, insira um valor"));
        return;
    }
    // Clears an error left by an earlier empty attempt.
    setFieldError(m_field, {});
    // Without a callback, a non-empty weight still closes the dialog.
    if (m_onConfirm)
        m_onConfirm(CustomNumberTextInputFormatter::value(text));
    closeDialog();
}
