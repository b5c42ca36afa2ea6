/*
 * Lists a register's sales in a RecordTable inside a modal dialog, newest first, with cancel,
 * details and e-mail actions on each row. m_sales keeps the server's order. rebuild copies and
 * reverses it into the model, and indexOfRow maps a shown row back to its index in m_sales, so the
 * two must stay in step. onAction routes a row action by its id. Cancelling first asks for a
 * reason, marks the sale canceled locally and rebuilds the table. It then hands the request to
 * SaleOutcome and pops the navigator back to its first route.
 */
#include "app/views/cashier/sales_cashier.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/controllers/controller_binding.h"
#include "app/controllers/sales_controller.h"
#include "app/views/sales/sale_outcome.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/record_table.h"
#include "app/widgets/sale_text.h"
#include "app/widgets/status_badge.h"

namespace {

// These indexes are positions in the list built by columns() (Cliente, Profissional/Vendedor and
// Ações); reordering the columns means changing them.
constexpr int kCustomerColumn = 3;
constexpr int kSalesmanColumn = 4;
constexpr int kActionsColumn = 7;
constexpr int kSalesCashierRowHeight = 40;
// The scroll area never grows taller than this.
constexpr int kSalesCashierContentHeight = 600;
// Wide enough for every column whole; a smaller window gets less.
constexpr int kSalesCashierDialogWidth = 1000;
// The status that removes the cancel action, and the one cancel writes locally.
const QString kCanceled = QStringLiteral("CANCELED");
const QString kSalesCashierTitle = QStringLiteral("VENDAS DO CAIXA ATUAL");

const QString kCancelAction = QStringLiteral("Cancel");
const QString kSaleDetailsAction = QStringLiteral("Details");
const QString kEmailAction = QStringLiteral("Email");

QList<RecordColumn<Sale>> columns()
{
    using Column = RecordColumn<Sale>;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The two lookups pass different fallback texts; badgeText takes only the label.
    const auto badgeText = [](const Sale &s) {
        const std::optional<StatusBadge::Look> look = StatusBadge::lookForSale(s.status, QStringLiteral("REALIZADA"));
        return look ? look->text : QString();
    };
    // A colour is returned only for the BadgeColour role; every other role gets an empty QVariant.
    const auto badgeColour = [](const Sale &s, int role) {
        const std::optional<StatusBadge::Look> look = StatusBadge::lookForSale(s.status, QString());
        return look && role == RecordTableRole::BadgeColour ? QVariant(look->background) : QVariant();
    };
    // The Total column shows "-" when the total could not be read; Ações has no text because its
    // cells hold the row actions.
    return {
        Column(QStringLiteral("Data"), [](const Sale &s) { return SaleText::dayMonth(s.createdAt); }, left),
        Column(QStringLiteral("Horário"), [](const Sale &s) { return SaleText::hourMinute(s.createdAt); }, left),
        Column(QStringLiteral("Status"), badgeText, Qt::AlignCenter, badgeColour),
        Column(QStringLiteral("Cliente"), [](const Sale &s) { return SaleText::customer(s); }, left),
        Column(QStringLiteral("Profissional/Vendedor"), [](const Sale &s) { return SaleText::salesman(s); }, left),
        Column(QStringLiteral("Desconto"), [](const Sale &s) { return SaleText::plainMoney(s.discount); }, left),
        Column(QStringLiteral("Total"),
               [](const Sale &s) { return s.totalRead ? SaleText::plainMoney(s.total) : QStringLiteral("-"); }, left),
        Column(QStringLiteral("Ações"), {}, Qt::AlignCenter),
    };
}

// All three actions sit in the actions column; their ids are the ones onAction compares against.
QList<RowAction> rowActions()
{
    return {
        RowAction::withIcon(kCancelAction, QStringLiteral("Cancelar venda"), kActionsColumn,
                            Icons::icon(Icons::Glyph::Close, AppStyle::statusRed())),
        RowAction::withIcon(kSaleDetailsAction, QStringLiteral("Detalhes da venda"), kActionsColumn,
                            Icons::icon(Icons::Glyph::Search, AppTheme::iconGrey())),
        RowAction::withIcon(kEmailAction, QStringLiteral("Enviar NF-e por e-mail"), kActionsColumn,
                            Icons::icon(Icons::Glyph::OutgoingMail, AppTheme::iconGrey())),
    };
}

// For example, a canceled sale without a fiscal document offers only details. E-mail needs both
// the authorization XML and an id.
QStringList actionsOf(const Sale &sale)
{
    QStringList actions;
    if (sale.status != kCanceled)
        actions << kCancelAction;
    actions << kSaleDetailsAction;
    if (sale.authorizationXml && sale.id)
        actions << kEmailAction;
    return actions;
}

} // namespace

SalesCashier::SalesCashier(QList<Sale> sales, QWidget *parent)
    : ModalDialog(QStringLiteral("salesCashier"), kSalesCashierTitle, parent)
    , m_sales(std::move(sales))
    , m_controller(bindController<SalesController>(this))
{
    const QString title = kSalesCashierTitle;
    // The height of -1 is left to the dialog.
    setPreferredSize(QSize(kSalesCashierDialogWidth, -1));
    titleLabel()->setAlignment(Qt::AlignCenter);
    layout()->setContentsMargins(16, 16, 16, 16);

    m_table = buildTable();

    auto *close = addButton(QStringLiteral("salesCashierCloseButton"), QStringLiteral("FECHAR"), AppTheme::mutedGrey());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(close);

    // Return on a row is the table's own.
    keepEnter(m_table);
    // Stretch factor 1 lets the table take the body's spare height.
    body()->addWidget(m_table, 1);
    // The 600 px cap makes longer lists scroll instead of growing the dialog.
    scrollArea()->setMaximumHeight(kSalesCashierContentHeight);
    // Fills the table; it needs the model created in buildTable.
    rebuild();
}

SalesCashier::~SalesCashier() = default;

RecordTable *SalesCashier::buildTable()
{
    m_model = new RecordTableModel<Sale>(columns(), this);
    // actionsOf decides, per sale, which of the row actions appear.
    m_model->setRowActions(actionsOf);
    auto *table = new RecordTable(rowActions(), QStringLiteral("salesCashierRow"), this);
    table->setObjectName(QStringLiteral("salesCashierList"));
    table->setModel(m_model);
    QTableView *view = table->view();
    view->setObjectName(QStringLiteral("salesCashierTable"));
    view->setAccessibleName(windowTitle());
    view->verticalHeader()->setDefaultSectionSize(kSalesCashierRowHeight);
    // Names take the room left by the columns that fit their content.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its content except the two name columns, which share the remaining width,
    // and the actions column, fixed at 130 px.
    view->horizontalHeader()->setSectionResizeMode(kCustomerColumn, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kSalesmanColumn, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kActionsColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kActionsColumn, 130);
    view->setShowGrid(false);
    // For example, sale 42 reads "VENDA 42, " followed by the customer; a sale without an id
    // leaves the number out.
    table->setRowDescription([this](int row) {
        const Sale &sale = m_model->record(row);
        return QStringLiteral("VENDA ") + (sale.id ? QString::number(*sale.id) : QString()) + QStringLiteral(", ")
            + SaleText::customer(sale);
    });
    connect(table, &RecordTable::actionTriggered, this, &SalesCashier::onAction);
    return table;
}

void SalesCashier::rebuild()
{
    QList<Sale> shown = m_sales;
    // The model shows the list reversed: sales [A, B, C] appear as rows C, B, A.
    std::reverse(shown.begin(), shown.end());
    m_model->updateRecords(shown);
}

void SalesCashier::onAction(const QString &actionId, int row)
{
    // For example, with 3 sales row 0 maps to index 2; an out-of-range result is ignored.
    const int index = indexOfRow(row);
    if (index < 0 || index >= m_sales.size())
        return;
    if (actionId == kCancelAction)
        askCancel(index);
    else if (actionId == kSaleDetailsAction)
        showDetails(index);
    else if (actionId == kEmailAction)
        sendEmail(index);
}

void SalesCashier::askCancel(int index)
{
    // The reason dialog calls back into cancel with the index captured now.
    openOver(this, Routes::cancelSaleDialog(this, [this, index](QString reason) { cancel(index, reason); }));
}

void SalesCashier::cancel(int index, const QString &reason)
{
    // The callback runs after the reason dialog closes, so the index is checked again.
    if (index < 0 || index >= m_sales.size())
        return;
    // The status is set before the request is sent, so the row loses its cancel action at once.
    m_sales[index].status = kCanceled;
    rebuild();
    // The cancellation outlives this dialog: the controller's action holds it.
    Navigator *navigator = navigatorOf(this);
    // The sale is passed as it now stands, with its status already CANCELED.
    SaleOutcome::cancel(m_controller, navigator, m_sales.at(index), reason);
    // After sending, the navigator returns to its first route, closing this dialog.
    if (navigator)
        navigator->popUntilFirst();
}

void SalesCashier::showDetails(int index)
{
    // Called only from onAction, after the index has been checked.
    openOver(this, Routes::salesInfo(m_sales.at(index)));
}

void SalesCashier::sendEmail(int index)
{
    // Without an id nothing opens, even though actionsOf already hides the action in that case.
    if (const std::optional<qint64> id = m_sales.at(index).id)
        openOver(this, Routes::emailSendModal(*id));
}
