/*
 * Builds the payments list of the payment dialog: a grey header over a fixed-width scroll area
 * whose inner widget holds one row per payment, with rules between rows. showPayments clears and
 * rebuilds every row from labels made by label(), which packs the method name and the amount into
 * fixed-width columns. entry() splits each label again at the same width to lay out the name, the
 * amount and a remove button. Each remove button emits removeRequested with its row's index, and
 * setRemovable toggles all of them without rebuilding.
 */
#include "app/views/sales/payment_history_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/views/sales/payment_look.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"

using PaymentLook::colour;
using PaymentLook::rule;
using PaymentLook::sizedLabel;

namespace {

// Width of the name column in a label, and where entry() splits it again, so label() and entry()
// must agree on it.
constexpr int kLabelWidth = 20;
// The amount is right-aligned within this many characters.
constexpr int kAmountWidth = 10;
constexpr int kListMinimumHeight = 56;

} // namespace

PaymentHistoryPanel::PaymentHistoryPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesPaymentsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No taller than the header and the full list: the room left is below.
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    auto *header = sizedLabel(QStringLiteral("Pagamento(s)"), QStringLiteral("salesPaymentsHeader"), 25, false, this);
    colour(header, PaymentLook::grey());
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(header);

    auto *scroll = new QScrollArea(this);
    m_list = scroll;
    scroll->setObjectName(QStringLiteral("salesPaymentsList"));
    // The buttons inside take the focus; the list itself has nothing to do with it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(QStringLiteral("Pagamentos"));
    scroll->setWidgetResizable(true);
    // The list gives way first in a short window; the totals under it never do.
    scroll->setFixedWidth(400);
    // The list takes between kListMinimumHeight and kListHeight, 56 to 140 pixels, depending on
    // the room left.
    scroll->setMinimumHeight(kListMinimumHeight);
    scroll->setMaximumHeight(kListHeight);
    scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    AppStyle::setRole(scroll, QStringLiteral("paymentsList"));
    m_entries = new QWidget(scroll);
    m_entries->setObjectName(QStringLiteral("salesPaymentsEntries"));
    // A white fill, so the entries are drawn on white rather than on the scroll area's background.
    m_entries->setAutoFillBackground(true);
    QPalette palette = m_entries->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_entries->setPalette(palette);
    m_entriesLayout = new QVBoxLayout(m_entries);
    m_entriesLayout->setContentsMargins(4, 4, 4, 4);
    m_entriesLayout->setSpacing(0);
    // The entries keep their height; the list scrolls instead.
    m_entriesLayout->setSizeConstraint(QLayout::SetMinimumSize);
    scroll->setWidget(m_entries);
    layout->addWidget(scroll);
}

QString PaymentHistoryPanel::label(const QString &methodName, const QString &amount)
{
    // Example: label("PIX", "5.00") is "PIX" padded to 20, then "R$", then six spaces and "5.00",
    // padded with ten more spaces to 20, which makes 42 characters. A method name longer than 20
    // is cut to 20.
    return methodName.left(kLabelWidth).leftJustified(kLabelWidth, u' ') + QStringLiteral("R$")
        + amount.rightJustified(kAmountWidth, u' ').leftJustified(kLabelWidth, u' ');
}

void PaymentHistoryPanel::showPayments(const QStringList &labels, bool removable)
{
    // The previous rows, rules and stretch are deleted first, so repeated calls do not stack rows.
    clear();
    if (labels.isEmpty()) {
        auto *none = sizedLabel(QStringLiteral("Nenhum pagamento adicionado"), QStringLiteral("salesNoPayments"), 20,
                                false, m_entries);
        none->setAlignment(Qt::AlignCenter);
        colour(none, PaymentLook::grey());
        // A stretch factor of 1 lets the placeholder fill the list's height and stay centred.
        m_entriesLayout->addWidget(none, 1);
        return;
    }
    for (int i = 0; i < labels.size(); ++i) {
        // A rule goes between rows, never before the first, so three payments give three rows and
        // two rules.
        if (i > 0)
            m_entriesLayout->addWidget(rule(m_entries));
        m_entriesLayout->addWidget(entry(i, labels.at(i), removable));
    }
    // The trailing stretch keeps the rows at the top when the list is taller than its content.
    m_entriesLayout->addStretch();
}

void PaymentHistoryPanel::setRemovable(bool removable)
{
    // findChildren searches recursively, and entry() creates only remove buttons as tool buttons,
    // so each row's button is reached. The placeholder state has none.
    for (QToolButton *remove : m_entries->findChildren<QToolButton *>())
        remove->setEnabled(removable);
}

void PaymentHistoryPanel::clear()
{
    // takeAt(0) is repeated until it returns null. Stretch items have no widget, so delete gets a
    // null pointer, which delete allows.
    while (QLayoutItem *item = m_entriesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QWidget *PaymentHistoryPanel::entry(int index, const QString &label, bool removable)
{
    auto *entry = new QWidget(m_entries);
    entry->setObjectName(QStringLiteral("salesPayment_%1").arg(index));
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(sizedLabel(label.left(kLabelWidth), QStringLiteral("salesPaymentTitle"), 16, true, entry));
    row->addStretch();
    // Example: with the label above, mid(20) gives "R$" and the padded amount. Trimmed and with
    // the dot replaced, that is "R$      5,00". It is longer than 10, so rightJustified leaves it
    // as it is, and simplified() later makes "R$ 5,00".
    const QString amount = label.mid(kLabelWidth).trimmed().replace(u'.', u',');
    QLabel *amountLabel = sizedLabel(amount.rightJustified(kAmountWidth, u' ').leftJustified(kLabelWidth, u' '),
                                     QStringLiteral("salesPaymentAmount"), 16, false, entry);
    // The amount is named after the method name, which is the first 20 characters trimmed.
    AccessibleLabel::nameAfterCaption(amountLabel, label.left(kLabelWidth).trimmed());
    row->addWidget(amountLabel);
    auto *remove = new QToolButton(entry);
    remove->setObjectName(QStringLiteral("salesPaymentDelete_%1").arg(index));
    // Several payments are listed: each button says which one it removes.
    remove->setAccessibleName(QStringLiteral("Remover pagamento ") + label.left(kLabelWidth).trimmed() + u' '
                              + amount.simplified());
    remove->setIcon(Icons::icon(Icons::Glyph::Close, AppTheme::errorRed()));
    remove->setAutoRaise(true);
    remove->setEnabled(removable);
    // The index is captured by value. It is the row's position in the labels last shown, so a
    // receiver must read it against that same list.
    connect(remove, &QToolButton::clicked, this, [this, index] { emit removeRequested(index); });
    row->addWidget(remove);
    return entry;
}
