/*
 * A code-entry dialog with one centered field. Pressing Return or CONFIRMAR runs confirm(). An
 * empty field gets an error and the dialog stays open. Any other text clears the error, goes to
 * onConfirm unchanged and closes the dialog.
 */
#include "app/views/sales/cod_modal.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"

codModal::codModal(std::function<void(QString)> onConfirm, QWidget *parent)
    : ModalDialog(QStringLiteral("codModal"), QStringLiteral("Código de Barras"), parent)
    , m_onConfirm(std::move(onConfirm))
{
    setMinimumWidth(420);
    addLabel(QStringLiteral("codModalHint"), QStringLiteral("Informe o código de barras do produto"));
    m_field = addField(QStringLiteral("codModalField"), QStringLiteral("Código de barras"));
    m_field->setAlignment(Qt::AlignCenter);
    AppStyle::setRole(m_field, QStringLiteral("largeEntry"));
    // Return in the field confirms directly, doing the same as the confirm button.
    connect(m_field, &QLineEdit::returnPressed, this, &codModal::confirm);
    keepEnter(m_field);

    auto *close = addButton(QStringLiteral("codModalCloseButton"), QStringLiteral("FECHAR"), AppTheme::disabled());
    auto *confirmButton =
        addButton(QStringLiteral("codModalConfirmButton"), QStringLiteral("CONFIRMAR"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &codModal::confirm);
    setDefaultButton(confirmButton);
    setFocusProxy(m_field);
    m_field->setFocus();
}

void codModal::confirm()
{
    const QString code = m_field->text();
    if (code.isEmpty()) {
        setFieldError(m_field, QStringLiteral("Por favor, insira um valor"));
        return;
    }
    // Clears an error left by an earlier empty attempt.
    setFieldError(m_field, {});
    if (m_onConfirm)
        m_onConfirm(code);
    // The dialog closes after the callback has run.
    closeDialog();
}
