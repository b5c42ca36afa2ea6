/*
 * Builds the discount dialog from ModalDialog's field, label and button helpers: an "R$ " amount
 * field kept to two decimals by the formatter, a label with the maximum, a reason field shown only
 * when asked for, and the Aplicar and Fechar buttons. Aplicar is enabled only while the amount
 * read back from the text is within the maximum to the cent. The check runs again on every change
 * of text, selection or cursor, and apply hands the results to the caller's callbacks.
 */
#include "app/views/sales/discount_dialog.h"

#include "platform/money_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"

namespace {

} // namespace

DiscountDialog::DiscountDialog(std::function<void(double)> onApply, std::function<void(QVariant)> onRecalculate,
                               std::function<void(QString)> onReason, double initialValue, double maxDiscount,
                               QString initialReason, bool showReason, QWidget *parent)
    : ModalDialog(QStringLiteral("discountDialog"), QStringLiteral("Desconto"), parent)
    , m_onApply(std::move(onApply))
    , m_onRecalculate(std::move(onRecalculate))
    , m_onReason(std::move(onReason))
    , m_maxDiscount(maxDiscount)
{
    setMinimumWidth(420);
    m_value = addField(QStringLiteral("discountValueField"), QStringLiteral("Valor do desconto"),
                       QStringLiteral("R$ "));
    m_value->setInputMethodHints(Qt::ImhDigitsOnly);
    new CustomNumberTextInputFormatter(m_value, 2);
    addLabel(QStringLiteral("discountMaximumLabel"),
             QStringLiteral("Valor Máximo para Desconto: ") + QStringLiteral("R$ ") + MoneyText::brl(maxDiscount));
    m_reason = addField(QStringLiteral("discountReasonField"), QStringLiteral("Motivo do desconto"));
    m_reason->setPlaceholderText(QStringLiteral("Motivo do desconto"));
    m_reason->setVisible(showReason);

    m_apply = addButton(QStringLiteral("discountApplyButton"), QStringLiteral("Aplicar"), AppTheme::primary());
    auto *close = addButton(QStringLiteral("discountCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    connect(m_apply, &QPushButton::clicked, this, &DiscountDialog::apply);
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(m_apply);

    // The initial text is set before the validity rule listens, so the rule
    // first runs when the text is selected after the first frame.
    m_value->setText(QString::number(initialValue, 'f', 2).replace(u'.', u','));
    // Stays off until that first deferred check, even when the initial value is within the
    // maximum.
    m_apply->setEnabled(false);
    connect(m_value, &QLineEdit::textChanged, this, &DiscountDialog::updateDiscountValidity);
    connect(m_value, &QLineEdit::selectionChanged, this, &DiscountDialog::updateDiscountValidity);
    connect(m_value, &QLineEdit::cursorPositionChanged, this, &DiscountDialog::updateDiscountValidity);
    // With m_value as context, the call is dropped if the field is destroyed first. Selecting
    // everything lets the first keystroke replace the initial amount.
    QTimer::singleShot(0, m_value, [this] {
        m_value->selectAll();
        updateDiscountValidity();
    });
    m_reason->setText(initialReason);
    setFocusProxy(m_value);
    m_value->setFocus();
}

// Both sides are rounded to whole cents. A value of 59.70 and a maximum of 59.699999… both become
// 5970, so the full discount passes, while 59.71 becomes 5971 and fails.
bool DiscountDialog::withinMaximum(double value, double maximum)
{
    // NaN or infinity on either side is refused before rounding, where llround would give no
    // usable result.
    if (!std::isfinite(value) || !std::isfinite(maximum))
        return false;
    // A maximum computed as price × quantity carries binary noise
    // (19.90 × 3 is 59.699999...), so both sides are taken to the cent.
    return std::llround(value * 100.0) <= std::llround(maximum * 100.0);
}

double DiscountDialog::value() const
{
    // The field's text is parsed by the same formatter that shapes it as it is typed.
    return CustomNumberTextInputFormatter::value(m_value->text());
}

void DiscountDialog::updateDiscountValidity()
{
    m_valid = withinMaximum(value(), m_maxDiscount);
    m_apply->setEnabled(m_valid);
}

void DiscountDialog::apply()
{
    const double discount = value();
    // Each callback is optional, and an empty one is skipped without stopping the ones after it.
    if (m_onApply)
        m_onApply(discount);
    if (m_onRecalculate)
        m_onRecalculate(QVariant(0));
    if (m_onReason)
        m_onReason(m_reason->text());
    closeDialog();
}
