/*
 * Runs the payment step of a sale: the operator types an amount and presses a payment method to
 * add it to a list, may remove payments or set a general discount, and finishes once nothing is
 * left to pay. Money is kept in qint64 cents: m_totalPriceFix is the total after discounts,
 * m_totalPrice what remains after the listed payments, and m_valueText the field's comma text.
 * Every change updates those sums and then refresh() redraws the amount field, the totals panel
 * and which buttons are enabled. Payment methods arrive later from the SalesController and are
 * laid in a grid whose column count follows the scroll area's width. Finishing hands a SaleRequest
 * to SaleOutcome and the dialog closes once the controller stops loading.
 */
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
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/sales_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/payment_history_panel.h"
#include "app/views/sales/payment_look.h"
#include "app/views/sales/payment_totals_panel.h"
#include "app/views/sales/sale_outcome.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/custom_number_text_input_formatter.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"
#include "platform/money_text.h"

namespace {

// Compared exactly with method names: cash may pay more than is due, and a credit card first asks
// for parcels.
const QString kCash = QStringLiteral("Dinheiro");
const QString kCreditCardMethod = QStringLiteral("Cartão de Crédito");
constexpr int kMethodColumns = 3; // at most; fewer where the area is narrower
// Least width of each method button, and the column width fittingMethodColumns counts with.
constexpr int kMethodMinimumWidth = 200;
constexpr int kPaymentDialogWidth = 1180;
// Least height of each method button; the method area's minimum is one such row plus 16.
constexpr int kMethodRowHeight = 80;
// Greatest height of the method area, also counted as its full height by sizeHint.
constexpr int kMethodAreaHeight = 500;

// Cents as two-decimal text with a comma, e.g. 1250 gives "12,50".
QString commaText(qint64 cents)
{
    return MoneyText::fixedText(MoneyText::fromCents(cents), 2).replace(u'.', u',');
}

// Returns the fallback when the text is no number or is infinite or NaN; e.g. "12.50" gives 12.5,
// while "12,50" fails in the C locale.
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
    m_descPrice = m_saleRows.discountCents();
    // No general discount yet, and with nothing paid the remainder equals the total, so the field
    // starts showing the whole amount due.
    m_descSale = 0;
    m_subTotal = m_saleRows.totalPriceCents();
    m_sendPriceTotal = m_saleRows.totalCents();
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
    AppStyle::setRole(side, QStringLiteral("sidePanel"));
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(8, 8, 8, 8);
    m_history = new PaymentHistoryPanel(side);
    sideLayout->addWidget(m_history, 1);
    m_totals = new PaymentTotalsPanel(side);
    sideLayout->addWidget(m_totals);
    sideLayout->addStretch();
    content->addWidget(side, 3);
    body()->addLayout(content);
    connect(m_history, &PaymentHistoryPanel::removeRequested, this, &SalesModal::removePayment);
    connect(m_totals, &PaymentTotalsPanel::discountRequested, this, &SalesModal::openGeneralDiscount);

    // Cancel only closes the dialog; it adds nothing and records nothing.
    m_cancel = addButton(QStringLiteral("salesCancelButton"), QStringLiteral("Cancelar"), AppTheme::primary());
    AppStyle::setRole(m_cancel, QStringLiteral("textButton"));
    m_finish = addButton(QStringLiteral("salesFinishButton"), QStringLiteral("Finalizar venda"), AppTheme::finishGreen());
    AppStyle::setFilledButton(m_finish, AppTheme::finishGreen(), Qt::white, 21);
    m_finish->setMinimumSize(280, 60);
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(m_finish, &QPushButton::clicked, this, &SalesModal::finish);
    // A scanner's Enter must never finish the sale.
    setReturnPressesButtons(false);

    // The method list is still empty here, so no buttons are placed until setPaymentMethods
    // rebuilds them.
    rebuildMethodButtons();
    rebuildHistoryList();
    refresh();
    fetchPaymentMethods();
    // Focusing the dialog focuses the amount field instead.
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
    // The dialog's own height is swapped from the taller column's current hint to the tallest of
    // that and both columns with their scroll areas at full height; e.g. hint 600, shown 400 and
    // left 700 give 900.
    const QSize hint = ModalDialog::sizeHint();
    const int shown = std::max(m_amountArea->sizeHint().height(), m_sidePanel->sizeHint().height());
    const int left = m_amountArea->minimumSizeHint().height() + kMethodAreaHeight - m_methodScroll->minimumHeight();
    const int right = m_sidePanel->minimumSizeHint().height() + PaymentHistoryPanel::kListHeight
        - m_history->list()->minimumHeight();
    return QSize(std::max(hint.width(), kPaymentDialogWidth), hint.height() - shown + std::max({shown, left, right}));
}

QWidget *SalesModal::buildAmountArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("salesAmountArea"));
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *row = new QHBoxLayout;
    auto *prefix = PaymentLook::sizedLabel(QStringLiteral("R$ "), QStringLiteral("salesAmountPrefix"), 80, false, area);
    m_amount = new QLineEdit(area);
    m_amount->setObjectName(QStringLiteral("salesAmountField"));
    m_amount->setAccessibleName(QStringLiteral("Valor do pagamento"));
    AppStyle::setText(m_amount, 80);
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setInputMethodHints(Qt::ImhDigitsOnly);
    // The filter reselects the amount after a click and refits its text after a resize.
    m_amount->installEventFilter(this);
    new CustomNumberTextInputFormatter(m_amount, 2);
    connect(m_amount, &QLineEdit::textEdited, this, &SalesModal::onAmountEdited);
    // The whole amount always shows: large while it fits, smaller when it does not.
    m_amount->setMinimumHeight(m_amount->sizeHint().height());
    connect(m_amount, &QLineEdit::textChanged, this, [this] { AppStyle::fitText(m_amount, 80); });
    row->addStretch();
    row->addWidget(prefix);
    row->addWidget(m_amount, 1);
    row->addStretch();
    layout->addLayout(row);

    auto *scroll = new QScrollArea(area);
    m_methodScroll = scroll;
    scroll->setObjectName(QStringLiteral("salesMethodScroll"));
    // The buttons inside take the focus; the area itself has nothing to do with it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(QStringLiteral("Formas de pagamento"));
    scroll->setWidgetResizable(true);
    // Up to two rows of methods at full height; at least one in a short window.
    scroll->setMinimumHeight(kMethodRowHeight + 16);
    scroll->setMaximumHeight(kMethodAreaHeight);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    scroll->setFrameShape(QFrame::NoFrame);
    // The buttons wrap into more rows instead of running off the side.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter re-lays the method buttons whenever the scroll area is resized.
    scroll->installEventFilter(this);
    m_methodArea = new QWidget(scroll);
    m_methodArea->setObjectName(QStringLiteral("salesMethodArea"));
    AppStyle::setRole(m_methodArea, QStringLiteral("methodArea"));
    m_methodGrid = new QGridLayout(m_methodArea);
    m_methodGrid->setSpacing(8);
    m_methodGrid->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_methodArea);
    layout->addWidget(scroll);
    return area;
}

void SalesModal::fetchPaymentMethods()
{
    // The coroutine keeps the controller and a QPointer to the dialog, so methods arriving after
    // the dialog is destroyed are dropped.
    startWithoutWaiting(m_controller, this, QStringLiteral("Payment methods"),
                        [](std::shared_ptr<SalesController> controller,
                           QPointer<SalesModal> dialog) -> QCoro::Task<> {
                            QList<Payment> methods = co_await controller->paymentMethods();
                            if (dialog)
                                dialog->setPaymentMethods(std::move(methods));
                        });
}

void SalesModal::setPaymentMethods(QList<Payment> methods)
{
    m_paymentMethods = std::move(methods);
    rebuildMethodButtons();
    // Fresh buttons start enabled, so refreshButtons must run to apply canPayWith and the idle
    // state.
    refreshButtons();
}

// Matches by shown text, so of two methods with the same name the first is returned; null when
// none matches.
QPushButton *SalesModal::methodButton(const QString &name) const
{
    for (QPushButton *button : m_methodButtons) {
        if (button->text() == PlainText::buttonText(name))
            return button;
    }
    return nullptr;
}

void SalesModal::rebuildMethodButtons()
{
    // Deleting the buttons also takes them out of the grid.
    qDeleteAll(m_methodButtons);
    m_methodButtons.clear();
    for (int i = 0; i < m_paymentMethods.size(); ++i) {
        const Payment &method = m_paymentMethods.at(i);
        const QString name = method.name.value_or(QString());
        auto *button = new QPushButton(PlainText::buttonText(name), m_methodArea);
        // Named by the method's id, or by its position when it has none, e.g. salesMethod_7 or
        // salesMethod_2.
        button->setObjectName(QStringLiteral("salesMethod_%1").arg(method.id ? QString::number(*method.id)
                                                                               : QString::number(i)));
        button->setAccessibleName(name.isEmpty() ? QStringLiteral("Forma de pagamento") : name);
        button->setMinimumSize(kMethodMinimumWidth, kMethodRowHeight);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        // The method is captured by value, so a button keeps paying with its own copy after
        // m_paymentMethods is replaced.
        connect(button, &QPushButton::clicked, this, [this, method] { pay(method); });
        m_methodButtons.append(button);
    }
    // Resetting the count makes placeMethodButtons lay out the new buttons even when the column
    // count has not changed.
    m_methodColumns = 0;
    placeMethodButtons();
}

// As many columns as fit beside the vertical scroll bar, up to three.
int SalesModal::fittingMethodColumns() const
{
    // With zero margins, spacing 8 and a bar 15 wide, a 700-wide area gives (685 + 8) / 208 = 3
    // columns, a 400-wide one (385 + 8) / 208 = 1.
    const QMargins margins = m_methodGrid->contentsMargins();
    const int room = m_methodScroll->width() - m_methodScroll->verticalScrollBar()->sizeHint().width()
                     - margins.left() - margins.right();
    const int spacing = m_methodGrid->horizontalSpacing();
    return std::clamp((room + spacing) / (kMethodMinimumWidth + spacing), 1, kMethodColumns);
}

void SalesModal::placeMethodButtons()
{
    const int columns = fittingMethodColumns();
    // Nothing moves while the column count is unchanged.
    if (columns == m_methodColumns)
        return;
    m_methodColumns = columns;
    for (QPushButton *button : m_methodButtons)
        m_methodGrid->removeWidget(button);
    const int count = int(m_methodButtons.size());
    // E.g. 5 buttons in 3 columns give lastRow 1 with 2 buttons in it; no buttons give lastRow 0.
    const int lastRow = count > 0 ? (count - 1) / columns : 0;
    const int inLast = count - lastRow * columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The last row, when shorter, still shares its width among its buttons.
        if (count > columns && row == lastRow && inLast < columns) {
            const int column = i % columns;
            m_methodGrid->addWidget(m_methodButtons.at(i), row, column * columns / inLast, 1, columns / inLast);
        } else {
            m_methodGrid->addWidget(m_methodButtons.at(i), row, i % columns);
        }
    }
}

void SalesModal::rebuildHistoryList()
{
    QStringList labels;
    for (const ListedPayment &payment : std::as_const(m_payments))
        labels.append(payment.label);
    // Entries are offered for removal under the same idle state refreshButtons uses.
    m_history->showPayments(labels, !isRecording() && !m_finishing);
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
    // The field is also locked once finishing has begun.
    m_amount->setEnabled(due && !m_finishing);
}

void SalesModal::refreshTotals()
{
    m_totals->showSums({m_subTotal, m_descPrice, m_descSale, m_totalPriceFix, m_totalPrice});
}

void SalesModal::refreshButtons()
{
    // Idle means nothing recording and no finish begun; outside it every method, discount, finish,
    // cancel and removal is disabled.
    const bool idle = !isRecording() && !m_finishing;
    // A method button is enabled only when canPayWith accepts the amount now typed.
    for (int i = 0; i < m_methodButtons.size() && i < m_paymentMethods.size(); ++i)
        m_methodButtons.at(i)->setEnabled(idle && canPayWith(m_paymentMethods.at(i)));
    // The discount stays offered while anything is still due or cash has overpaid, i.e. for any
    // non-zero remainder.
    const bool discountable = idle && m_totalPrice != 0;
    m_totals->setDiscountable(discountable);
    // Finish needs the remainder at or below zero; overpaid cash makes it negative.
    m_finish->setEnabled(idle && m_totalPrice <= 0);
    m_cancel->setEnabled(idle);
    m_history->setRemovable(idle);
}

void SalesModal::onAmountEdited()
{
    // The formatter has already rewritten the edit.
    m_valueText = m_amount->text();
    refreshButtons();
}

// The field takes the focus wholly selected, so that what is typed next
// replaces the amount; later, once any dialog over this one has closed.
void SalesModal::selectAmountLater()
{
    // A zero timer runs after the current event, so a mouse release placing the cursor does not
    // undo the selection; the m_amount context drops it if the field is gone.
    QTimer::singleShot(0, m_amount, [this] {
        m_amount->setFocus(Qt::OtherFocusReason);
        m_amount->selectAll();
    });
}

bool SalesModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_amount && event->type() == QEvent::MouseButtonRelease)
        selectAmountLater();
    if (watched == m_methodScroll && event->type() == QEvent::Resize)
        placeMethodButtons();
    if (watched == m_amount && event->type() == QEvent::Resize)
        AppStyle::fitText(m_amount, 80);
    // Every event still goes on to the dialog's own filter.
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
    // The comma becomes a dot so readNumber can parse it in the C locale: "12,50" becomes "12.50".
    return QString(m_valueText).replace(u',', u'.');
}

qint64 SalesModal::amountCents() const
{
    // Text that is no number counts as 0 cents.
    return MoneyText::toCents(readNumber(amountText(), 0.0));
}

double SalesModal::totalPrice() const
{
    return MoneyText::fromCents(m_totalPrice);
}

bool SalesModal::canPayWith(const Payment &method) const
{
    // A method without id, nothing left to pay or an empty field never allows a payment.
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
    // A credit card opens the credit dialog over this one; the payment is added only on its
    // submission, with the amount read again at that moment.
    if (method.name == kCreditCardMethod) {
        openOver(this, Routes::creditDialog(this, amountText(), [this, method](PaymentDetails details) {
            onSubmitted(method, amountText(), details.parcelCount);
        }));
        return;
    }
    // Every other method is added at once with a single space as its parcels.
    onSubmitted(method, amountText(), QStringLiteral(" "));
}

void SalesModal::onSubmitted(const Payment &method, const QString &amount, const QString &parcels)
{
    // The rule is checked again: the field may have changed since the press.
    if (!canPayWith(method) || isRecording() || m_finishing)
        return;
    ListedPayment payment;
    // canPayWith has already ruled out a method without id.
    payment.methodId = *method.id;
    // The cents come from the field as it is now, while the label shows the amount text that was
    // passed in.
    payment.amountCents = amountCents();
    payment.cash = method.name == kCash;
    payment.parcels = parcels;
    payment.label = PaymentHistoryPanel::label(method.name.value_or(QString()), amount);
    m_payments.append(payment);
    // Cash beyond the remainder drives it negative: 50,00 due and 60,00 in cash leave -1000 cents,
    // so the field shows 0,00 and finish becomes available.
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
    // The removed payment's cents go back onto what remains to pay.
    m_totalPrice += m_payments.at(index).amountCents;
    m_payments.removeAt(index);
    m_valueText = commaText(m_totalPrice);
    // The entry's own button is being clicked; the list is rebuilt after.
    QTimer::singleShot(0, this, [this] {
        rebuildHistoryList();
        refreshButtons();
        selectAmountLater();
    });
    // Sums, field and buttons refresh at once; only the list rebuild waits.
    refresh();
}

qint64 SalesModal::paidCents() const
{
    return std::accumulate(m_payments.begin(), m_payments.end(), qint64(0),
                           [](qint64 sum, const ListedPayment &payment) { return sum + payment.amountCents; });
}

// Only non-cash payments count against a discount, since cash overpaid can be handed back.
qint64 SalesModal::nonCashPaidCents() const
{
    return std::accumulate(m_payments.begin(), m_payments.end(), qint64(0),
                           [](qint64 sum, const ListedPayment &payment) {
                               return payment.cash ? sum : sum + payment.amountCents;
                           });
}

void SalesModal::openGeneralDiscount()
{
    // No discount dialog when the remainder is exactly zero or while busy.
    if (m_totalPrice == 0 || isRecording() || m_finishing)
        return;
    // A discount may not bring the total under what cards and the like have
    // paid: their excess cannot be handed back as cash.
    const qint64 maximum = std::max<qint64>(0, m_totalPriceFix - nonCashPaidCents());
    // The dialog receives the current general discount and the computed maximum as amounts.
    openOver(this, Routes::discountDialog(
                       this, [this](double value) { applyGeneralDiscount(value); }, {}, {},
                       MoneyText::fromCents(m_descSale), MoneyText::fromCents(maximum), QString(), false));
}

void SalesModal::applyGeneralDiscount(double value)
{
    const qint64 undiscounted = m_subTotal - m_descPrice;
    const qint64 limit = std::max<qint64>(0, undiscounted - nonCashPaidCents());
    // The discount is clamped between zero and what lies above the non-cash payments: 100,00 after
    // row discounts with 80,00 paid by card caps it at 20,00.
    m_descSale = std::clamp(MoneyText::toCents(value), qint64(0), limit);
    m_totalPriceFix = undiscounted - m_descSale;
    // The remainder is recomputed from the new total minus every listed payment, so a larger
    // discount may turn it negative.
    m_totalPrice = m_totalPriceFix - paidCents();
    m_valueText = commaText(m_totalPrice);
    refresh();
    selectAmountLater();
}

bool SalesModal::isRecording() const
{
    // Without a controller nothing counts as recording.
    return m_controller && m_controller->isLoading();
}

SaleRequest SalesModal::saleRequest() const
{
    QList<SaleRequestPayment> payments;
    // Payments go in the order they were added; the general discount is sent apart from the rows.
    for (const ListedPayment &payment : m_payments)
        payments.append({payment.methodId, payment.amountCents, payment.parcels});
    return SaleRequest(m_saleRows, m_descSale, std::move(payments), m_customerId, m_cashierId, m_salesmanId);
}

void SalesModal::finish()
{
    // Finishing needs nothing left to pay and no recording or finish already under way.
    if (m_totalPrice > 0 || isRecording() || m_finishing)
        return;
    // Set before recording starts, so every guard and refresh from here locks the dialog.
    m_finishing = true;
    SaleOutcome::record(m_controller, navigatorOf(this), saleRequest());
    // The caller is told as soon as the sale is handed over, before recording ends.
    if (m_onFinished)
        m_onFinished();
    refresh();
    // The recording may have ended at once.
    onControllerUpdated();
}

void SalesModal::onControllerUpdated()
{
    // Bound to controller updates: once finishing and no longer loading the dialog closes;
    // otherwise the controls follow the loading state.
    if (m_finishing && !isRecording()) {
        closeDialog();
        return;
    }
    refreshButtons();
}
