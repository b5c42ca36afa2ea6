/*
 * Builds a read-only modal with the figures of one register position. Only the first entry of the
 * given list is shown; an empty list leaves just the heading and the close button. The constructor
 * makes two equal columns: buildOpening fills the left with opening and closing data, and
 * buildOperations fills the right with complements, pickups and the sales per payment method.
 * Every text goes through the label and figureLine helpers, which build each object name from a
 * prefix. The static dateHourText and amountOrDash turn the optional server strings into display
 * text, with "-" standing in for anything absent or unreadable.
 */
#include "app/views/cashier/cashier_details.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"
#include "platform/decimal_text.h"
#include "platform/money_text.h"

namespace {

// Only the width is fixed; the constructor passes -1 as the height so the content decides it.
constexpr int kDetailsWidth = 1000;

// An absent text gives nullopt without parsing. A present one goes through std::string to
// DecimalText::parse, and its optional result is passed on unchanged, so callers can test for an
// unreadable amount.
std::optional<double> readDetailsAmount(const std::optional<QString> &amount)
{
    if (!amount)
        return std::nullopt;
    return DecimalText::parse(amount->toStdString());
}

} // namespace

CashierDetailsModal::CashierDetailsModal(QList<PositionCashier> positions, QWidget *parent)
    : ModalDialog(QStringLiteral("cashierDetails"), QString(), parent)
    , m_positions(std::move(positions))
{
    setAccessibleName(QStringLiteral("DETALHES DO CAIXA"));
    setPreferredSize(QSize(kDetailsWidth, -1));

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    // Stretch 1 together with AlignCenter centres the heading in all the width the close button
    // leaves free.
    header->addWidget(label(QStringLiteral("cashierDetailsHeading"), QStringLiteral("DETALHES DO CAIXA"), 20, true), 1,
                      Qt::AlignCenter);
    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("cashierDetailsCloseButton"));
    close->setAccessibleName(QStringLiteral("Fechar"));
    close->setIcon(Icons::icon(Icons::Glyph::Close, Qt::black));
    close->setFlat(true);
    // Without auto-default, the flat close button does not become the default button when it has
    // focus, so Enter does not close the dialog through it.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    header->addWidget(close);
    body()->addLayout(header);

    // With no position there is nothing to lay out. The dialog keeps only the header row built
    // above.
    if (m_positions.isEmpty())
        return;
    // Any later entries in m_positions are never read.
    const PositionCashier &position = m_positions.first();
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(16, 8, 16, 0);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->setSpacing(0);
    right->setSpacing(0);
    buildOpening(left, position);
    buildOperations(right, position);
    // The trailing stretches push both stacks to the top, so columns of different lengths still
    // line up at their first row.
    left->addStretch();
    right->addStretch();
    // An equal stretch of 1 on each column splits the width in halves.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    body()->addLayout(columns);
}

QString CashierDetailsModal::dateHourText(const std::optional<QString> &isoText)
{
    if (!isoText)
        return QStringLiteral("-");
    // The format with milliseconds is tried first. Plain ISO is tried only when that parse gives
    // an invalid moment.
    QDateTime moment = QDateTime::fromString(*isoText, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(*isoText, Qt::ISODate);
    if (!moment.isValid())
        return QStringLiteral("-");
    // Day and hour on the text's own clock: a moment written with an offset
    // keeps it, one written without reads as it stands.
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString CashierDetailsModal::amountOrDash(const std::optional<QString> &amount)
{
    const std::optional<double> value = readDetailsAmount(amount);
    // The "R$ " prefix is always added. An absent or unreadable amount therefore reads "R$ -", and
    // a readable one gets MoneyText::brl's text after the prefix.
    return QStringLiteral("R$ ") + (value ? MoneyText::brl(*value) : QStringLiteral("-"));
}

void CashierDetailsModal::buildOpening(QBoxLayout *column, const PositionCashier &position)
{
    // name is the suffix for both object names of an entry, label is the bold heading above it,
    // and value is the text under it.
    struct Line {
        const char *name;
        QString label;
        QString value;
    };
    // A missing opener becomes an empty value, while a missing note shows "-". Times and amounts
    // get their dashes from dateHourText and amountOrDash.
    const Line lines[] = {
        {"OpenedAt", QStringLiteral("Aberto em:"), QStringLiteral(" ") + dateHourText(position.createdAt)},
        {"OpenedBy", QStringLiteral("Aberto Por:"), position.openedBy.value_or(QString())},
        {"StartAmount", QStringLiteral("Valor de Abertura:"), amountOrDash(position.startAmount)},
        {"ClosedAt", QStringLiteral("Fechado em:"), dateHourText(position.closedAt)},
        {"Deposit", QStringLiteral("Valor de Depósito:"), amountOrDash(position.deposit)},
        {"EndAmount", QStringLiteral("Valor de Fechamento:"), amountOrDash(position.endAmount)},
        {"Note", QStringLiteral("Anotações:"), position.note.value_or(QStringLiteral("-"))},
    };
    for (const Line &line : lines) {
        // For example, "OpenedAt" yields "cashierDetailsOpenedAtLabel" for the heading and
        // "cashierDetailsOpenedAt" for the value.
        const QString name = QStringLiteral("cashierDetails") + QLatin1String(line.name);
        column->addWidget(label(name + QStringLiteral("Label"), line.label, 17, true));
        QLabel *value = label(name, line.value, 15, false);
        // The value label is announced with the heading text, so a screen reader gives each value
        // its own field name.
        value->setAccessibleName(line.label);
        column->addWidget(value);
        column->addSpacing(10);
    }
}

void CashierDetailsModal::buildOperations(QBoxLayout *column, const PositionCashier &position)
{
    column->addWidget(label(QStringLiteral("cashierDetailsOperationsTitle"), QStringLiteral("OPERAÇÕES DE CAIXA"), 23, true));
    column->addSpacing(10);
    column->addWidget(figureLine(QStringLiteral("cashierDetailsComplement"), QStringLiteral("Complemento(s)"),
                                 amountOrDash(position.complement), 17));
    // Pickups are drawn in the status red, like the expense total further down.
    column->addWidget(figureLine(QStringLiteral("cashierDetailsPickup"), QStringLiteral("Sangria(s)"),
                                 amountOrDash(position.pickup), 17, AppStyle::statusRed()));
    column->addSpacing(10);
    column->addWidget(label(QStringLiteral("cashierDetailsSalesTitle"), QStringLiteral("VENDAS"), 23, true));
    // The framed card holds one line per payment method, named cashierDetailsPayment0,
    // cashierDetailsPayment1 and so on in list order. A payment with no name shows an empty name.
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("cashierDetailsPayments"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *payments = new QVBoxLayout(card);
    for (int index = 0; index < position.payments.size(); ++index) {
        const PositionPayment &payment = position.payments.at(index);
        QWidget *line = figureLine(QStringLiteral("cashierDetailsPayment") + QString::number(index),
                                   payment.name.value_or(QString()), amountOrDash(payment.total), 0);
        line->setContentsMargins(0, 4, 0, 4);
        payments->addWidget(line);
    }
    column->addWidget(card);
    column->addSpacing(10);
    column->addWidget(figureLine(QStringLiteral("cashierDetailsTotal"), QStringLiteral("TOTAL DE VENDAS"),
                                 amountOrDash(position.total), 22));
    // The expense total is read again from the pickup field and formatted with
    // MoneyText::currency, not amountOrDash. Its fallback "R$ -" is written out here to match.
    const std::optional<double> pickup = readDetailsAmount(position.pickup);
    column->addWidget(figureLine(QStringLiteral("cashierDetailsExpenses"), QStringLiteral("TOTAL DE DESPESAS"),
                                 pickup ? MoneyText::currency(*pickup) : QStringLiteral("R$ -"), 22, AppStyle::statusRed()));
}

// A positive pixelSize sets both size and weight. Zero or less changes only the weight, which
// payment lines rely on.
QLabel *CashierDetailsModal::label(const QString &objectName, const QString &text, int pixelSize, bool bold)
{
    auto *shown = PlainText::label(text, this);
    shown->setObjectName(objectName);
    if (pixelSize > 0)
        AppStyle::setText(shown, pixelSize, AppStyle::boldIf(bold));
    else
        AppStyle::setWeight(shown, AppStyle::boldIf(bold));
    return shown;
}

// Lays out one row: the name label stretches on the left and the value sits right-aligned. Object
// names are "<prefix>Line", "<prefix>Label" and "<prefix>". The default colour is an invalid
// QColor, so no colour is applied unless one is passed.
QWidget *CashierDetailsModal::figureLine(const QString &objectName, const QString &name, const QString &value,
                                         int pixelSize, const QColor &colour)
{
    auto *line = new QWidget(this);
    line->setObjectName(objectName + QStringLiteral("Line"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *nameLabel = label(objectName + QStringLiteral("Label"), name, pixelSize, true);
    QLabel *valueLabel = label(objectName, value, pixelSize, true);
    // The value is made accessible under the row's name, for the same reason as in buildOpening.
    valueLabel->setAccessibleName(name);
    if (colour.isValid()) {
        AppStyle::setTextColour(nameLabel, colour);
        AppStyle::setTextColour(valueLabel, colour);
    }
    layout->addWidget(nameLabel, 1);
    layout->addWidget(valueLabel, 0, Qt::AlignRight);
    return line;
}
