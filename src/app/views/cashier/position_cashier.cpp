/*
 * Shows the position of a register as rows of caption and amount in a scrollable column, with
 * buttons to its start amount, entries, sales and closing. The constructor reads the register id
 * and start amount from the first CheckCashier and the closing amount from the first
 * PositionCashier. These three optionals decide which actions are enabled. buildFigures lays out
 * the start-amount line, one line per payment method, the fixed figures and the closing amount,
 * separated by rules. openSales reads the register's sales through the bound CashierController and
 * opens them in a new dialog. refresh, handed to the controller binding, keeps the sales button
 * off while a request runs.
 */
#include "app/views/cashier/position_cashier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/plain_text.h"
#include "platform/decimal_text.h"
#include "platform/money_text.h"

namespace {

// Builds one styled text label; a default, invalid colour leaves the style's own colour in place.
QLabel *lineLabel(QWidget *parent, const QString &objectName, const QString &text, int pixelSize,
                  const QColor &color = {}, bool bold = false)
{
    auto *label = PlainText::label(text, parent);
    label->setObjectName(objectName);
    AppStyle::setText(label, pixelSize, AppStyle::boldIf(bold));
    if (color.isValid())
        AppStyle::setTextColour(label, color);
    return label;
}

// A label at the left and its value at the right of one line.
QHBoxLayout *figureLine(QLabel *label, QLabel *value)
{
    // The value label takes the caption as its accessible name, so a screen reader announces what
    // the amount is.
    AccessibleLabel::nameAfterCaption(value, label->text());
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    // Apart even where the line is no wider than its two texts.
    line->setSpacing(16);
    line->addWidget(label);
    // The stretch pushes the value to the right edge of the line.
    line->addStretch(1);
    line->addWidget(value);
    return line;
}

QFrame *positionRule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    // A one-pixel frame whose look comes from the "divider" role.
    line->setFixedHeight(1);
    AppStyle::setRole(line, QStringLiteral("divider"));
    return line;
}

} // namespace

PositionModal::PositionModal(QList<PositionCashier> position, QList<CheckCashier> check, QWidget *parent)
    : ModalDialog(QStringLiteral("positionModal"), QStringLiteral("POSIÇÃO ATUAL DO CAIXA"), parent)
    , m_positionCheck(std::move(position))
    , m_cashierSale(std::move(check))
    , m_controller(bindController<CashierController>(this, &PositionModal::refresh))
{
    // The title label is looked up by object name; if it is not found, the alignment is simply
    // left as it is.
    if (auto *title = findChild<QLabel *>(QStringLiteral("positionModalTitle")))
        title->setAlignment(Qt::AlignCenter);
    // Only the first element of each list is used. An empty list leaves the optionals empty, which
    // disables the entries, start-amount and closing actions.
    if (!m_cashierSale.isEmpty()) {
        m_cashierId = m_cashierSale.first().id;
        // An unreadable start amount leaves m_startAmount empty even when the id is known.
        m_startAmount = DecimalText::read(m_cashierSale.first().startAmount);
    }
    if (!m_positionCheck.isEmpty())
        m_closing = DecimalText::read(m_positionCheck.first().closing);

    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("positionFigures"));
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    // The figures are added before the stretch so they stay at the top of the column.
    buildFigures(column);
    column->addStretch(1);

    // The figures scroll in the dialog's own body when the window is short.
    m_scroll = scrollArea();
    m_scroll->setObjectName(QStringLiteral("positionScroll"));
    // Horizontal scrolling is off because fittedToWindow sets the column's width itself.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body()->addWidget(m_column);

    auto *entries = addButton(QStringLiteral("positionEntriesButton"), QStringLiteral("LANÇAMENTOS"),
                              AppTheme::primary());
    m_salesButton = addButton(QStringLiteral("positionSalesButton"), QStringLiteral("VENDAS"), AppTheme::primary());
    auto *closing = addButton(QStringLiteral("positionCloseCashierButton"), QStringLiteral("FECHAR CAIXA"),
                              AppStyle::statusGreen());
    auto *close = addButton(QStringLiteral("positionCloseButton"), QStringLiteral("FECHAR"), AppTheme::disabled());
    // Entries need a known register and closing needs a readable closing amount; the handlers
    // check the same optionals again.
    entries->setEnabled(m_cashierId.has_value());
    closing->setEnabled(m_closing.has_value());
    connect(entries, &QPushButton::clicked, this, &PositionModal::openEntries);
    connect(m_salesButton, &QPushButton::clicked, this, &PositionModal::openSales);
    connect(closing, &QPushButton::clicked, this, &PositionModal::openClosing);
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    // Sets the sales button's first state; m_salesButton already exists at this point.
    refresh();
}

PositionModal::~PositionModal() = default;

// A missing text or one that DecimalText cannot read gives "-"; otherwise "R$" is joined directly
// to the formatted amount.
QString PositionModal::amountText(const std::optional<QString> &amount)
{
    const std::optional<double> value = DecimalText::read(amount);
    return value ? QStringLiteral("R$") + MoneyText::brl(*value) : QStringLiteral("-");
}

void PositionModal::buildFigures(QBoxLayout *column)
{
    // value(0) gives a default PositionCashier for an empty list, so known guards every field read
    // from it below.
    const PositionCashier position = m_positionCheck.value(0);
    const bool known = !m_positionCheck.isEmpty();

    column->addSpacing(10);
    column->addWidget(positionRule(m_column));
    column->addWidget(buildStartAmountLine());
    addSeparatorGroup(column);

    // Payment lines get indexed object names, such as positionPaymentName0 and
    // positionPaymentValue0 for the first payment.
    for (qsizetype i = 0; known && i < position.payments.size(); ++i) {
        const PositionPayment &payment = position.payments.at(i);
        const QString index = QString::number(i);
        column->addLayout(figureLine(
            lineLabel(m_column, QStringLiteral("positionPaymentName") + index, payment.name.value_or(QString()), 20),
            lineLabel(m_column, QStringLiteral("positionPaymentValue") + index, amountText(payment.total), 20)));
        addSeparatorGroup(column);
    }

    // One row of the fixed figures. name builds the object names; for example "Outgoing" gives
    // positionOutgoingLabel and positionOutgoingValue.
    struct Figure {
        const char *name;
        QString label;
        std::optional<QString> amount;
        QColor color;
    };
    const std::optional<QString> none;
    // Expenses and withdrawals are red, complements green, and the sales total has no colour; with
    // no position every amount is empty and shows "-".
    const Figure figures[] = {
        {"Outgoing", QStringLiteral("Despesas:"), known ? position.outgoing : none, AppStyle::statusRed()},
        {"Pickup", QStringLiteral("Sangrias:"), known ? std::optional(position.pickup) : none, AppStyle::statusRed()},
        {"Complement", QStringLiteral("Complementos:"), known ? position.complement : none, AppStyle::statusGreen()},
        {"Total", QStringLiteral("Total de Vendas:"), known ? std::optional(position.total) : none, QColor()},
    };
    for (const Figure &figure : figures) {
        const QString name = QLatin1String(figure.name);
        column->addLayout(
            figureLine(lineLabel(m_column, QStringLiteral("position%1Label").arg(name), figure.label, 20, figure.color),
                       lineLabel(m_column, QStringLiteral("position%1Value").arg(name), amountText(figure.amount), 20,
                                 figure.color)));
        addSeparatorGroup(column);
    }
    // The closing caption is bold at 25 px while its value stays at 20 px.
    column->addLayout(figureLine(
        lineLabel(m_column, QStringLiteral("positionClosingLabel"), QStringLiteral("Valor de Fechamento:"), 25, {},
                  true),
        lineLabel(m_column, QStringLiteral("positionClosingValue"),
                  amountText(known ? position.closing : none), 20)));
}

// The start-amount line is a button holding caption, value and edit glyph, so a click anywhere on
// the line opens the start-amount dialog.
QPushButton *PositionModal::buildStartAmountLine()
{
    auto *line = new QPushButton(m_column);
    line->setObjectName(QStringLiteral("positionStartAmountButton"));
    line->setAccessibleName(QStringLiteral("Valor de abertura:"));
    line->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(line, QStringLiteral("shadedLine"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(lineLabel(line, QStringLiteral("positionStartAmountLabel"), QStringLiteral("Valor de abertura:"),
                                25));
    layout->addStretch(1);
    QLabel *value = lineLabel(line, QStringLiteral("positionStartAmountValue"),
                              amountText(m_cashierSale.isEmpty() ? std::nullopt : m_cashierSale.first().startAmount), 25);
    AccessibleLabel::nameAfterCaption(value, QStringLiteral("Valor de abertura:"));
    // The accessible description carries the amount text, since the button's accessible name is
    // only the caption.
    line->setAccessibleDescription(value->text());
    layout->addWidget(value);
    layout->addWidget(lineLabel(line, QStringLiteral("positionStartAmountEditIcon"), QStringLiteral("\u270E"), 25));
    // The button's own size hint comes from its empty text, not from the child layout; without
    // this minimum the line could be cut.
    line->setMinimumHeight(layout->sizeHint().height());
    // Only an amount that can be read, of a register that is known, can be changed.
    line->setEnabled(m_startAmount.has_value() && m_cashierId.has_value());
    connect(line, &QPushButton::clicked, this, &PositionModal::openStartAmount);
    return line;
}

void PositionModal::addSeparatorGroup(QBoxLayout *column)
{
    // Each rule has 10 px of space above and below it.
    column->addSpacing(10);
    column->addWidget(positionRule(m_column));
    column->addSpacing(10);
}

// One column 0.4 times the window's width (wider when its lines need it); the
// dialog keeps itself within the window's height and scrolls the figures.
void PositionModal::fittedToWindow(const QSize &window)
{
    // For example, a window 1000 wide gives 400. A column whose lines need 450 gets 450, and if
    // the room across is only 430 it gets 430.
    const int roomAcross = roomIn(window).width();
    const int width = std::min(std::max(int(window.width() * 0.4), m_column->minimumSizeHint().width()), roomAcross);
    m_column->setFixedWidth(width);
    // A scroll area keeps its content's new size to itself: the dialog is told.
    m_scroll->updateGeometry();
}

void PositionModal::openStartAmount()
{
    // Both values are needed by the start-amount route; the line is disabled when either is
    // missing.
    if (m_startAmount && m_cashierId)
        openOver(this, Routes::startAmountDialog(*m_startAmount, *m_cashierId));
}

void PositionModal::openEntries()
{
    if (m_cashierId)
        openOver(this, Routes::entryPage(*m_cashierId));
}

void PositionModal::openSales()
{
    // No second read starts while one is running or without a register id.
    if (!m_cashierId || m_controller->isLoading())
        return;
    // The task captures the id by value and gets the dialog as a QPointer, since the read can
    // outlast the dialog.
    runAction(m_controller, this, QStringLiteral("Sales of the register"),
              [cashierId = *m_cashierId](std::shared_ptr<CashierController> controller,
                                         QPointer<PositionModal> dialog) -> QCoro::Task<> {
                  // A failed read opens nothing.
                  const QList<Sale> sales = co_await controller->salesOfCashier(cashierId);
                  // The sales dialog opens over this one with the list just read.
                  openOver(dialog, Routes::salesCashier(sales));
              });
}

void PositionModal::openClosing()
{
    // The closing dialog receives the amount already read as a number.
    if (m_closing)
        openOver(this, Routes::closeCashierDialog(*m_closing));
}

void PositionModal::refresh()
{
    // Called by the binding whenever it reports a change, as well as once from the constructor.
    m_salesButton->setEnabled(m_cashierId.has_value() && !m_controller->isLoading());
}
