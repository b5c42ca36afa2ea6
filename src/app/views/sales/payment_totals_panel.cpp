/*
 * Builds the totals panel: a pale grey frame with one row per sum, each a caption on the left and
 * a value label on the right, followed by a rule. The constructor lays out the rows in display
 * order and keeps pointers to the value labels. showSums then fills them from cents, deriving the
 * paid amount and the change from total and due. The general discount's row is a flat button that
 * emits discountRequested, and setDiscountable enables it and shows its pencil icon together.
 */
#include "app/views/sales/payment_totals_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/views/sales/payment_look.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "platform/money_text.h"

using PaymentLook::colour;
using PaymentLook::rule;
using PaymentLook::sizedLabel;

namespace {

constexpr int kTotalsSpacing = 2;

// "R$" directly followed by the pt_BR pattern without symbol ("R$5,00").
QString moneyOfCents(qint64 cents)
{
    return QStringLiteral("R$") + MoneyText::brl(MoneyText::fromCents(cents));
}

} // namespace

PaymentTotalsPanel::PaymentTotalsPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("salesTotalsPanel"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppTheme::paleGrey());
    setPalette(background);
    // The fixed vertical policy keeps the totals at their height, so the payments list above gives
    // way instead in a short window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(kTotalsSpacing);

    // An invalid QColor leaves the value in the label's default colour.
    m_subtotalValue = addLine(layout, QStringLiteral("salesSubtotal"), QStringLiteral("SUBTOTAL"), 20, false, QColor());
    m_itemsDiscountValue = addLine(layout, QStringLiteral("salesItemsDiscount"), QStringLiteral("DESCONTO NOS ITENS"),
                                   20, false, QColor());
    addGeneralDiscount(layout);
    // Total and the payment lines use 30 pixels, against 20 for the lines above.
    m_totalValue = addLine(layout, QStringLiteral("salesTotal"), QStringLiteral("TOTAL"), 30, false, QColor());
    m_paidValue = addLine(layout, QStringLiteral("salesPaid"), QStringLiteral("PAGO"), 30, true, AppTheme::paidGreen());
    m_dueValue = addLine(layout, QStringLiteral("salesDue"), QStringLiteral("A PAGAR"), 30, false, AppTheme::dueYellow());
    m_changeValue = addLine(layout, QStringLiteral("salesChange"), QStringLiteral("TROCO"), 30, false, AppTheme::changeBlue());
    // The change value's parent is its line widget from addLine, kept so that showSums can hide
    // the caption and the value together.
    m_changeLine = m_changeValue->parentWidget();
}

QLabel *PaymentTotalsPanel::addLine(QVBoxLayout *layout, const QString &name, const QString &label, int size,
                                    bool bold, const QColor &color)
{
    auto *line = new QWidget(this);
    line->setObjectName(name + QStringLiteral("Line"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = sizedLabel(label, name + QStringLiteral("Label"), size, bold, line);
    auto *value = sizedLabel(QString(), name + QStringLiteral("Value"), size, bold, line);
    AccessibleLabel::nameAfterCaption(value, label);
    if (color.isValid())
        colour(value, color);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(value);
    layout->addWidget(line);
    // Every line is followed by a rule, the last one included.
    layout->addWidget(rule(this));
    return value;
}

// The general discount's line is a button while it may be changed.
void PaymentTotalsPanel::addGeneralDiscount(QVBoxLayout *layout)
{
    m_generalDiscount = new QPushButton(this);
    m_generalDiscount->setObjectName(QStringLiteral("salesGeneralDiscountButton"));
    m_generalDiscount->setAccessibleName(QStringLiteral("DESCONTO GERAL"));
    m_generalDiscount->setFlat(true);
    // Not auto-default, so the button does not become the dialog's default button and take Enter
    // when it has focus.
    m_generalDiscount->setAutoDefault(false);
    m_generalDiscount->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(m_generalDiscount, QStringLiteral("flatLine"));
    // The layout sits on the button itself, so the caption, icon and value lie inside it and a
    // click anywhere on the row presses it.
    auto *discountRow = new QHBoxLayout(m_generalDiscount);
    discountRow->setContentsMargins(0, 0, 0, 0);
    discountRow->addWidget(sizedLabel(QStringLiteral("DESCONTO GERAL"), QStringLiteral("salesGeneralDiscountLabel"),
                                      20, false, m_generalDiscount));
    m_generalDiscountIcon = sizedLabel(QStringLiteral("✎"), QStringLiteral("salesGeneralDiscountIcon"), 20, false,
                                       m_generalDiscount);
    discountRow->addWidget(m_generalDiscountIcon);
    discountRow->addStretch();
    m_generalDiscountValue = sizedLabel(QString(), QStringLiteral("salesGeneralDiscountValue"), 25, false,
                                        m_generalDiscount);
    AccessibleLabel::nameAfterCaption(m_generalDiscountValue, QStringLiteral("DESCONTO GERAL"));
    discountRow->addWidget(m_generalDiscountValue);
    m_generalDiscount->setMinimumHeight(36);
    layout->addWidget(m_generalDiscount);
    layout->addWidget(rule(this));
    // The panel only forwards the click and never changes the discount itself.
    connect(m_generalDiscount, &QPushButton::clicked, this, &PaymentTotalsPanel::discountRequested);
}

void PaymentTotalsPanel::showSums(const Sums &sums)
{
    // Subtotal is formatted by MoneyText::currency, while the other lines go through moneyOfCents.
    m_subtotalValue->setText(MoneyText::currency(MoneyText::fromCents(sums.subtotal)));
    m_itemsDiscountValue->setText(moneyOfCents(sums.itemsDiscount));
    m_generalDiscountValue->setText(moneyOfCents(sums.generalDiscount));
    // The button's description repeats the value, so the button itself carries the amount.
    m_generalDiscount->setAccessibleDescription(m_generalDiscountValue->text());
    m_totalValue->setText(moneyOfCents(sums.total));
    // Paid is total less due. A total of 10000 with a due of 2500 gives 7500, and a due of -500
    // (change) gives 10500.
    m_paidValue->setText(moneyOfCents(sums.total - sums.due));
    // A negative due shows as 0 still to pay, and the excess goes to change.
    m_dueValue->setText(moneyOfCents(std::max<qint64>(sums.due, 0)));
    // Example: a due of -500 shows the change row with 500 cents, while a due of 0 or more hides
    // it and sets it to 0.
    m_changeLine->setVisible(sums.due < 0);
    m_changeValue->setText(moneyOfCents(sums.due < 0 ? -sums.due : 0));
}

void PaymentTotalsPanel::setDiscountable(bool discountable)
{
    m_generalDiscount->setEnabled(discountable);
    // The pencil shows only while the discount may be changed.
    m_generalDiscountIcon->setVisible(discountable);
}
