#include "app/views/sales/sales_modal.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/sales_controller.h"
#include "app/routes/app_routes.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"
#include "app/widgets/icons.h"
#include "platform/money_text.h"
#include "services/api_service.h"

namespace {

const QString kCash = QStringLiteral("Dinheiro");
const QString kCreditCardMethod = QStringLiteral("Cartão de Crédito");
constexpr int kMethodColumns = 3;
constexpr int kLabelWidth = 20;
constexpr int kAmountWidth = 10;
constexpr int kPaymentDialogWidth = 1180;
constexpr int kMethodRowHeight = 80;
constexpr int kMethodAreaHeight = 500;
constexpr int kPaymentListHeight = 140;
constexpr int kPaymentListMinimumHeight = 56;
constexpr int kTotalsSpacing = 2;
const QColor kFinishGreen = QColor::fromRgba(0xff148605);
const QColor kGrey = QColor(0x75, 0x75, 0x75);
const QColor kRuleGrey = QColor(0xe0, 0xe0, 0xe0);
const QColor kPaidGreen = QColor(0x2e, 0x7d, 0x32);
const QColor kDueYellow = QColor(0xc6, 0x9c, 0x00);
const QColor kChangeBlue = QColor(0x15, 0x65, 0xc0);
const QColor kDeleteRed = QColor(0xd3, 0x2f, 0x2f);

QString commaText(qint64 cents)
{
    return MoneyText::fixedText(MoneyText::fromCents(cents), 2).replace(u'.', u',');
}

// "R$" directly followed by the pt_BR pattern without symbol ("R$5,00").
QString money(qint64 cents)
{
    return QStringLiteral("R$") + MoneyText::brl(MoneyText::fromCents(cents));
}

QLabel *sizedLabel(const QString &text, const QString &name, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    AppStyle::setText(label, pixelSize, AppStyle::boldIf(bold));
    return label;
}

void colour(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, kRuleGrey);
    line->setPalette(palette);
    return line;
}

// The method name cut and padded to 20, then "R$" and the amount padded to
// 10 on the left and 20 on the right.
QString paymentLabel(const QString &name, const QString &amount)
{
    return name.left(kLabelWidth).leftJustified(kLabelWidth, u' ') + QStringLiteral("R$")
        + amount.rightJustified(kAmountWidth, u' ').leftJustified(kLabelWidth, u' ');
}

double readNumber(const QString &text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok); // QString::toDouble reads the C locale
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace

SalesModal::SalesModal(std::function<void()> onFinished, SaleRows saleRows, qint64 salesmanId, qint64 operatorId,
                       qint64 cashierId, std::optional<qint64> customerId, QWidget *parent)
    : ModalDialog(QStringLiteral("salesModal"), QStringLiteral("EFETUAR PAGAMENTO DO PEDIDO DE VENDA"), parent)
    , m_onFinished(std::move(onFinished))
    , m_saleRows(std::move(saleRows))
    , m_salesmanId(salesmanId)
    , m_operatorId(operatorId)
    , m_cashierId(cashierId)
    , m_customerId(customerId)
    , m_controller(bindController<SalesController>(this, &SalesModal::onControllerUpdated))
{
    // The sums are the rows' own cents.
    m_descPrice = MoneyText::toCents(m_saleRows.calculateDiscount());
    m_descSale = 0;
    m_subTotal = MoneyText::toCents(m_saleRows.calculateTotalPrice());
    m_sendPriceTotal = MoneyText::toCents(m_saleRows.calculateTotal());
    m_totalPriceFix = m_sendPriceTotal;
    m_totalPrice = m_totalPriceFix;
    m_valueText = commaText(m_totalPrice);

    auto *content = new QHBoxLayout;
    // The dialog's own margins are above and below.
    content->setContentsMargins(16, 0, 16, 0);
    content->setSpacing(16);
    m_amountArea = buildAmountArea();
    content->addWidget(m_amountArea, 7);
    auto *side = new QFrame(this);
    m_sidePanel = side;
    side->setObjectName(QStringLiteral("salesSidePanel"));
    side->setProperty("role", QStringLiteral("sidePanel"));
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(8, 8, 8, 8);
    sideLayout->addWidget(buildPaymentsPanel(), 1);
    sideLayout->addWidget(buildTotalsPanel());
    sideLayout->addStretch();
    content->addWidget(side, 3);
    body()->addLayout(content);

    m_cancel = addButton(QStringLiteral("salesCancelButton"), QStringLiteral("Cancelar"), AppTheme::primary());
    AppStyle::setRole(m_cancel, QStringLiteral("textButton"));
    m_finish = addButton(QStringLiteral("salesFinishButton"), QStringLiteral("Finalizar venda"), kFinishGreen);
    AppStyle::setFilledButton(m_finish, kFinishGreen, Qt::white, 21);
    m_finish->setMinimumSize(280, 60);
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(m_finish, &QPushButton::clicked, this, &SalesModal::finish);
    // A scanner's Enter must never finish the sale.
    setReturnPressesButtons(false);

    rebuildMethodButtons();
    rebuildHistoryList();
    refresh();
    fetchPaymentMethods();
    setFocusProxy(m_amount);
    m_amount->setFocus();
    selectAmountLater();
}

SalesModal::~SalesModal() = default;

// At least 1180 wide, and as tall as the method area's and the payment
// list's full heights (the scroll areas ask for little of their own). A
// smaller window gets the dialog down to its minimum, never below.
QSize SalesModal::sizeHint() const
{
    const QSize hint = ModalDialog::sizeHint();
    const int shown = std::max(m_amountArea->sizeHint().height(), m_sidePanel->sizeHint().height());
    const int left = m_amountArea->minimumSizeHint().height() + kMethodAreaHeight - m_methodScroll->minimumHeight();
    const int right = m_sidePanel->minimumSizeHint().height() + kPaymentListHeight - m_paymentList->minimumHeight();
    return QSize(std::max(hint.width(), kPaymentDialogWidth), hint.height() - shown + std::max({shown, left, right}));
}

QWidget *SalesModal::buildAmountArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("salesAmountArea"));
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *row = new QHBoxLayout;
    auto *prefix = sizedLabel(QStringLiteral("R$ "), QStringLiteral("salesAmountPrefix"), 80, false, area);
    m_amount = new QLineEdit(area);
    m_amount->setObjectName(QStringLiteral("salesAmountField"));
    m_amount->setAccessibleName(QStringLiteral("Valor do pagamento"));
    AppStyle::setText(m_amount, 80);
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setInputMethodHints(Qt::ImhDigitsOnly);
    m_amount->installEventFilter(this);
    new CustomNumberTextInputFormatter(m_amount, 2);
    connect(m_amount, &QLineEdit::textEdited, this, &SalesModal::onAmountEdited);
    row->addStretch();
    row->addWidget(prefix);
    row->addWidget(m_amount, 1);
    row->addStretch();
    layout->addLayout(row);

    auto *scroll = new QScrollArea(area);
    m_methodScroll = scroll;
    scroll->setObjectName(QStringLiteral("salesMethodScroll"));
    scroll->setAccessibleName(QStringLiteral("Formas de pagamento"));
    scroll->setWidgetResizable(true);
    // Up to two rows of methods at full height; at least one in a short window.
    scroll->setMinimumHeight(kMethodRowHeight + 16);
    scroll->setMaximumHeight(kMethodAreaHeight);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    scroll->setFrameShape(QFrame::NoFrame);
    m_methodArea = new QWidget(scroll);
    m_methodArea->setObjectName(QStringLiteral("salesMethodArea"));
    m_methodArea->setProperty("role", QStringLiteral("methodArea"));
    m_methodGrid = new QGridLayout(m_methodArea);
    m_methodGrid->setSpacing(8);
    m_methodGrid->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_methodArea);
    layout->addWidget(scroll);
    return area;
}

QWidget *SalesModal::buildPaymentsPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("salesPaymentsPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // No taller than the header and the full list: the room left is below.
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    auto *header = sizedLabel(QStringLiteral("Pagamento(s)"), QStringLiteral("salesPaymentsHeader"), 25, false, panel);
    colour(header, kGrey);
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(header);

    auto *scroll = new QScrollArea(panel);
    m_paymentList = scroll;
    scroll->setObjectName(QStringLiteral("salesPaymentsList"));
    scroll->setAccessibleName(QStringLiteral("Pagamentos"));
    scroll->setWidgetResizable(true);
    // The list gives way first in a short window; the totals under it never do.
    scroll->setFixedWidth(400);
    scroll->setMinimumHeight(kPaymentListMinimumHeight);
    scroll->setMaximumHeight(kPaymentListHeight);
    scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    scroll->setProperty("role", QStringLiteral("paymentsList"));
    m_historyArea = new QWidget(scroll);
    m_historyArea->setObjectName(QStringLiteral("salesPaymentsEntries"));
    m_historyArea->setAutoFillBackground(true);
    QPalette palette = m_historyArea->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_historyArea->setPalette(palette);
    m_historyLayout = new QVBoxLayout(m_historyArea);
    m_historyLayout->setContentsMargins(4, 4, 4, 4);
    m_historyLayout->setSpacing(0);
    // The entries keep their height; the list scrolls instead.
    m_historyLayout->setSizeConstraint(QLayout::SetMinimumSize);
    scroll->setWidget(m_historyArea);
    layout->addWidget(scroll);
    return panel;
}

QLabel *SalesModal::addTotalLine(QVBoxLayout *layout, const QString &name, const QString &label, int labelSize,
                                 int valueSize, bool bold, const QColor &color)
{
    auto *line = new QWidget(layout->parentWidget());
    line->setObjectName(name + QStringLiteral("Line"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = sizedLabel(label, name + QStringLiteral("Label"), labelSize, bold, line);
    auto *value = sizedLabel(QString(), name + QStringLiteral("Value"), valueSize, bold, line);
    AccessibleLabel::nameAfterCaption(value, label);
    if (color.isValid())
        colour(value, color);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(value);
    layout->addWidget(line);
    layout->addWidget(rule(line->parentWidget()));
    return value;
}

QWidget *SalesModal::buildTotalsPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("salesTotalsPanel"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
    panel->setPalette(palette);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(kTotalsSpacing);

    m_subtotalValue = addTotalLine(layout, QStringLiteral("salesSubtotal"), QStringLiteral("SUBTOTAL"), 20, 20,
                                   false, QColor());
    m_itemsDiscountValue = addTotalLine(layout, QStringLiteral("salesItemsDiscount"),
                                        QStringLiteral("DESCONTO NOS ITENS"), 20, 20, false, QColor());

    // The general discount's line is a button while it may be changed.
    m_generalDiscount = new QPushButton(panel);
    m_generalDiscount->setObjectName(QStringLiteral("salesGeneralDiscountButton"));
    m_generalDiscount->setAccessibleName(QStringLiteral("DESCONTO GERAL"));
    m_generalDiscount->setFlat(true);
    m_generalDiscount->setAutoDefault(false);
    m_generalDiscount->setCursor(Qt::PointingHandCursor);
    m_generalDiscount->setProperty("role", QStringLiteral("flatLine"));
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
    layout->addWidget(rule(panel));
    connect(m_generalDiscount, &QPushButton::clicked, this, &SalesModal::openGeneralDiscount);

    m_totalValue = addTotalLine(layout, QStringLiteral("salesTotal"), QStringLiteral("TOTAL"), 30, 30, false,
                                QColor());
    m_paidValue = addTotalLine(layout, QStringLiteral("salesPaid"), QStringLiteral("PAGO"), 30, 30, true, kPaidGreen);
    m_dueValue = addTotalLine(layout, QStringLiteral("salesDue"), QStringLiteral("A PAGAR"), 30, 30, false,
                              kDueYellow);
    m_changeValue = addTotalLine(layout, QStringLiteral("salesChange"), QStringLiteral("TROCO"), 30, 30, false,
                                 kChangeBlue);
    m_changeLine = m_changeValue->parentWidget();
    return panel;
}

void SalesModal::fetchPaymentMethods()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Payment methods"),
                        [](std::shared_ptr<SalesController>, QPointer<SalesModal> dialog) -> QCoro::Task<> {
                            QList<Payment> methods = co_await ApiService::getPayment();
                            if (dialog)
                                dialog->setPaymentMethods(std::move(methods));
                        });
}

void SalesModal::setPaymentMethods(QList<Payment> methods)
{
    m_paymentMethods = std::move(methods);
    rebuildMethodButtons();
    refreshButtons();
}

QPushButton *SalesModal::methodButton(const QString &name) const
{
    for (QPushButton *button : m_methodButtons) {
        if (button->text() == name)
            return button;
    }
    return nullptr;
}

void SalesModal::rebuildMethodButtons()
{
    qDeleteAll(m_methodButtons);
    m_methodButtons.clear();
    for (int i = 0; i < m_paymentMethods.size(); ++i) {
        const Payment &method = m_paymentMethods.at(i);
        const QString name = method.name.value_or(QString());
        auto *button = new QPushButton(name, m_methodArea);
        button->setObjectName(QStringLiteral("salesMethod_%1").arg(method.id ? QString::number(*method.id)
                                                                               : QString::number(i)));
        button->setAccessibleName(name.isEmpty() ? QStringLiteral("Forma de pagamento") : name);
        button->setMinimumSize(200, kMethodRowHeight);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, method] { pay(method); });
        m_methodGrid->addWidget(button, i / kMethodColumns, i % kMethodColumns);
        m_methodButtons.append(button);
    }
    // The last row, when shorter, still shares its width among its buttons.
    const int count = int(m_paymentMethods.size());
    const int lastRow = (count - 1) / kMethodColumns;
    const int inLast = count - lastRow * kMethodColumns;
    if (count > kMethodColumns && inLast < kMethodColumns) {
        for (int column = 0; column < inLast; ++column) {
            QPushButton *button = m_methodButtons.at(lastRow * kMethodColumns + column);
            m_methodGrid->removeWidget(button);
            m_methodGrid->addWidget(button, lastRow, column * kMethodColumns / inLast, 1, kMethodColumns / inLast);
        }
    }
}

void SalesModal::rebuildHistoryList()
{
    while (QLayoutItem *item = m_historyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_payments.isEmpty()) {
        auto *none = sizedLabel(QStringLiteral("Nenhum pagamento adicionado"), QStringLiteral("salesNoPayments"), 20,
                                false, m_historyArea);
        none->setAlignment(Qt::AlignCenter);
        colour(none, kGrey);
        m_historyLayout->addWidget(none, 1);
        return;
    }
    for (int i = 0; i < m_payments.size(); ++i) {
        const QString &label = m_payments.at(i).label;
        if (i > 0)
            m_historyLayout->addWidget(rule(m_historyArea));
        auto *entry = new QWidget(m_historyArea);
        entry->setObjectName(QStringLiteral("salesPayment_%1").arg(i));
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(4, 2, 4, 2);
        row->addWidget(sizedLabel(label.left(kLabelWidth), QStringLiteral("salesPaymentTitle"), 16, true, entry));
        row->addStretch();
        const QString amount = label.mid(kLabelWidth).trimmed().replace(u'.', u',');
        QLabel *amountLabel = sizedLabel(amount.rightJustified(kAmountWidth, u' ').leftJustified(kLabelWidth, u' '),
                                         QStringLiteral("salesPaymentAmount"), 16, false, entry);
        AccessibleLabel::nameAfterCaption(amountLabel, label.left(kLabelWidth).trimmed());
        row->addWidget(amountLabel);
        auto *remove = new QToolButton(entry);
        remove->setObjectName(QStringLiteral("salesPaymentDelete_%1").arg(i));
        // Several payments are listed: each button says which one it removes.
        remove->setAccessibleName(QStringLiteral("Remover pagamento ") + label.left(kLabelWidth).trimmed()
                                  + u' ' + amount.simplified());
        remove->setIcon(Icons::icon(Icons::Glyph::Close, kDeleteRed));
        remove->setAutoRaise(true);
        remove->setEnabled(!isRecording() && !m_finishing);
        connect(remove, &QToolButton::clicked, this, [this, i] { removePayment(i); });
        row->addWidget(remove);
        m_historyLayout->addWidget(entry);
    }
    m_historyLayout->addStretch();
}

void SalesModal::refresh()
{
    refreshAmountField();
    refreshTotals();
    refreshButtons();
}

void SalesModal::refreshAmountField()
{
    // With nothing left to pay the field holds 0,00 and takes no input.
    const bool due = m_totalPrice > 0;
    const QString shown = due ? m_valueText : QStringLiteral("0,00");
    if (m_amount->text() != shown)
        m_amount->setText(shown);
    m_amount->setEnabled(due && !m_finishing);
}

void SalesModal::refreshTotals()
{
    m_subtotalValue->setText(MoneyText::currency(MoneyText::fromCents(m_subTotal)));
    m_itemsDiscountValue->setText(money(m_descPrice));
    m_generalDiscountValue->setText(money(m_descSale));
    m_generalDiscount->setAccessibleDescription(m_generalDiscountValue->text());
    m_totalValue->setText(money(m_totalPriceFix));
    m_paidValue->setText(money(m_totalPriceFix - m_totalPrice));
    m_dueValue->setText(money(std::max<qint64>(m_totalPrice, 0)));
    m_changeLine->setVisible(m_totalPrice < 0);
    m_changeValue->setText(money(m_totalPrice < 0 ? -m_totalPrice : 0));
}

void SalesModal::refreshButtons()
{
    const bool idle = !isRecording() && !m_finishing;
    for (int i = 0; i < m_methodButtons.size() && i < m_paymentMethods.size(); ++i)
        m_methodButtons.at(i)->setEnabled(idle && canPayWith(m_paymentMethods.at(i)));
    const bool discountable = idle && m_totalPrice != 0;
    m_generalDiscount->setEnabled(discountable);
    m_generalDiscountIcon->setVisible(discountable);
    m_finish->setEnabled(idle && m_totalPrice <= 0);
    m_cancel->setEnabled(idle);
    for (auto *remove : m_historyArea->findChildren<QToolButton *>())
        remove->setEnabled(idle);
}

void SalesModal::onAmountEdited()
{
    // The formatter has already rewritten the edit.
    m_valueText = m_amount->text();
    refreshButtons();
}

void SalesModal::selectAmountLater()
{
    QTimer::singleShot(0, m_amount, [this] { m_amount->selectAll(); });
}

bool SalesModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_amount && event->type() == QEvent::MouseButtonRelease)
        selectAmountLater();
    return ModalDialog::eventFilter(watched, event);
}

void SalesModal::keyPressEvent(QKeyEvent *event)
{
    // Nothing closes the dialog while the sale is being recorded.
    if (event->key() == Qt::Key_Escape && (isRecording() || m_finishing)) {
        event->accept();
        return;
    }
    ModalDialog::keyPressEvent(event);
}

QString SalesModal::amountText() const
{
    return QString(m_valueText).replace(u',', u'.');
}

qint64 SalesModal::amountCents() const
{
    return MoneyText::toCents(readNumber(amountText(), 0.0));
}

double SalesModal::totalPrice() const
{
    return MoneyText::fromCents(m_totalPrice);
}

bool SalesModal::canPayWith(const Payment &method) const
{
    if (!method.id || m_totalPrice <= 0 || amountText().isEmpty())
        return false;
    const qint64 amount = amountCents();
    // Only cash may exceed what is still to pay; nothing is paid with 0,00.
    return amount > 0 && (amount <= m_totalPrice || method.name == kCash);
}

void SalesModal::pay(const Payment &method)
{
    if (!canPayWith(method) || isRecording() || m_finishing)
        return;
    if (method.name == kCreditCardMethod) {
        QPointer<SalesModal> self(this);
        QWidget *credit = Routes::creditDialog(amountText(), [self, method](PaymentDetails details) {
            if (self)
                self->onSubmitted(method, self->amountText(), details.parcelCount);
        });
        Navigator *navigator = navigatorOf(this);
        if (!navigator)
            navigator = Navigator::instance();
        if (navigator)
            navigator->showDialog(credit, true);
        else
            delete credit;
        return;
    }
    onSubmitted(method, amountText(), QStringLiteral(" "));
}

void SalesModal::onSubmitted(const Payment &method, const QString &amount, const QString &parcels)
{
    // The rule is checked again: the field may have changed since the press.
    if (!canPayWith(method) || isRecording() || m_finishing)
        return;
    ListedPayment payment;
    payment.methodId = *method.id;
    payment.amountCents = amountCents();
    payment.cash = method.name == kCash;
    payment.parcels = parcels;
    payment.label = paymentLabel(method.name.value_or(QString()), amount);
    m_payments.append(payment);
    m_totalPrice -= payment.amountCents;
    m_valueText = commaText(m_totalPrice);
    rebuildHistoryList();
    refresh();
    m_amount->setFocus();
    selectAmountLater();
}

void SalesModal::removePayment(int index)
{
    if (index < 0 || index >= m_payments.size() || isRecording() || m_finishing)
        return;
    m_totalPrice += m_payments.at(index).amountCents;
    m_payments.removeAt(index);
    m_valueText = commaText(m_totalPrice);
    // The entry's own button is being clicked; the list is rebuilt after.
    QTimer::singleShot(0, this, [this] { rebuildHistoryList(); refreshButtons(); });
    refresh();
}

qint64 SalesModal::paidCents() const
{
    return std::accumulate(m_payments.begin(), m_payments.end(), qint64(0),
                           [](qint64 sum, const ListedPayment &payment) { return sum + payment.amountCents; });
}

qint64 SalesModal::nonCashPaidCents() const
{
    return std::accumulate(m_payments.begin(), m_payments.end(), qint64(0),
                           [](qint64 sum, const ListedPayment &payment) {
                               return payment.cash ? sum : sum + payment.amountCents;
                           });
}

void SalesModal::openGeneralDiscount()
{
    if (m_totalPrice == 0 || isRecording() || m_finishing)
        return;
    // A discount may not bring the total under what cards and the like have
    // paid: their excess cannot be handed back as cash.
    const qint64 maximum = std::max<qint64>(0, m_totalPriceFix - nonCashPaidCents());
    QPointer<SalesModal> self(this);
    QWidget *dialog = Routes::discountDialog(
        [self](double value) {
            if (self)
                self->applyGeneralDiscount(value);
        },
        {}, {}, MoneyText::fromCents(m_descSale), MoneyText::fromCents(maximum), QString(), false);
    Navigator *navigator = navigatorOf(this);
    if (!navigator)
        navigator = Navigator::instance();
    if (navigator)
        navigator->showDialog(dialog, true);
    else
        delete dialog;
}

void SalesModal::applyGeneralDiscount(double value)
{
    const qint64 undiscounted = m_subTotal - m_descPrice;
    const qint64 limit = std::max<qint64>(0, undiscounted - nonCashPaidCents());
    m_descSale = std::clamp(MoneyText::toCents(value), qint64(0), limit);
    m_totalPriceFix = undiscounted - m_descSale;
    m_totalPrice = m_totalPriceFix - paidCents();
    m_valueText = commaText(m_totalPrice);
    refresh();
}

bool SalesModal::isRecording() const
{
    return m_controller && m_controller->isLoading();
}

SaleRequest SalesModal::saleRequest() const
{
    QList<SaleRequestPayment> payments;
    for (const ListedPayment &payment : m_payments)
        payments.append({payment.methodId, payment.amountCents, payment.parcels});
    return SaleRequest(m_saleRows, m_descSale, std::move(payments), m_customerId, m_cashierId, m_salesmanId);
}

void SalesModal::finish()
{
    if (m_totalPrice > 0 || isRecording() || m_finishing)
        return;
    m_finishing = true;
    m_controller->create(saleRequest());
    if (m_onFinished)
        m_onFinished();
    refresh();
    // The recording may have ended at once.
    onControllerUpdated();
}

void SalesModal::onControllerUpdated()
{
    if (m_finishing && !isRecording()) {
        closeDialog();
        return;
    }
    refreshButtons();
}
