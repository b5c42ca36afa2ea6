/*
 * Shows the register history as a paged table whose rows are the Cashier records in a
 * RecordTableModel. The constructor builds the table, then starts the history fetch. A
 * LatestAnswer ticket lets only the newest reply fill the model, and only while the widget still
 * exists. Each row offers details when its record has an id, and the first record also offers
 * reopening when it is not the session's current register. PagedTable's actionTriggered reaches
 * onAction, which either loads the position and opens the details route or opens the reopen
 * dialog.
 */
#include "app/views/cashier/cashier_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/sale_text.h"
#include "platform/decimal_text.h"
#include "platform/money_text.h"
#include "services/session.h"

namespace {

// These indices must match the two untitled trailing columns at positions 6 and 7 of
// historyColumns. buildTable gives them fixed widths and the row actions put their icons there.
constexpr int kHistoryReopenColumn = 6;
constexpr int kHistoryDetailsColumn = 7;
constexpr int kHistoryRowHeight = 45;
// These identifiers are shared by the action definitions, the per-row filter in buildTable and
// onAction, so they must stay identical in all three.
const QString kHistoryReopenAction = QStringLiteral("Reopen");
const QString kHistoryDetailsAction = QStringLiteral("Details");

// A register amount as the history shows it: 0 when missing or unreadable.
QString historyAmount(const std::optional<QString> &amount)
{
    // A missing text is replaced by "0.0" before parsing, and a parse failure falls back to 0.0.
    // Both cases render as brlAfterSymbol(0.0).
    return MoneyText::brlAfterSymbol(DecimalText::parse(amount.value_or(QStringLiteral("0.0")).toStdString()).value_or(0.0));
}

QList<RecordColumn<Cashier>> historyColumns()
{
    using Column = RecordColumn<Cashier>;
    // The closing time is taken from updatedAt and shown only when closedBy is set. A register
    // with no closer shows "-" in both closing columns.
    return {
        Column(QStringLiteral("Aberto em"), [](const Cashier &c) { return SaleText::dateTime(c.createdAt); }),
        Column(QStringLiteral("Aberto por"), [](const Cashier &c) { return c.openedBy.value_or(QString()); }),
        Column(QStringLiteral("Valor Abertura"), [](const Cashier &c) { return historyAmount(c.startAmount); }),
        Column(QStringLiteral("Fechado em"),
               [](const Cashier &c) { return c.closedBy ? SaleText::dateTime(c.updatedAt) : QStringLiteral("-"); }),
        Column(QStringLiteral("Fechado por"), [](const Cashier &c) { return c.closedBy.value_or(QStringLiteral("-")); }),
        Column(QStringLiteral("Valor Bruto de Vendas"), [](const Cashier &c) { return historyAmount(c.endAmount); }),
        Column(QString(), {}, Qt::AlignRight | Qt::AlignVCenter),
        Column(QString(), {}, Qt::AlignLeft | Qt::AlignVCenter),
    };
}

QList<RowAction> historyRowActions()
{
    // Reopen goes in column 6 with barOnlyWhenOffered set. Details goes in column 7 with the
    // default settings.
    RowAction reopen = RowAction::withIcon(kHistoryReopenAction, QStringLiteral("Reabrir caixa"), kHistoryReopenColumn,
                                           Icons::icon(Icons::Glyph::ArrowBack, AppTheme::primary()));
    reopen.barOnlyWhenOffered = true;
    return {reopen, RowAction::withIcon(kHistoryDetailsAction, QStringLiteral("Detalhes do caixa"),
                                        kHistoryDetailsColumn, Icons::icon(Icons::Glyph::Search, AppTheme::primary()))};
}

} // namespace

Cashiers::Cashiers(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<CashierController>(this))
{
    setObjectName(QStringLiteral("cashiers"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // The table and model must exist before fetchCashiers, because its reply writes into m_model.
    buildTable();
    fetchCashiers();
}

Cashiers::~Cashiers() = default;

void Cashiers::buildTable()
{
    m_model = new RecordTableModel<Cashier>(historyColumns(), this);
    // The filter runs per record and returns the action ids offered on that row.
    m_model->setRowActions([this](const Cashier &cashier) {
        QStringList actions;
        // Only the newest register may be reopened, and not while it is the open one.
        if (&cashier == &m_model->record(0) && cashier.id != Session::instance().cashierId())
            actions << kHistoryReopenAction;
        // Records without an id get no details action, since showDetails needs the id.
        if (cashier.id)
            actions << kHistoryDetailsAction;
        return actions;
    });
    m_table = new PagedTable(historyRowActions(), QStringLiteral("cashiers"), this);
    m_table->setObjectName(QStringLiteral("cashiersList"));
    auto *header = new QLabel(QStringLiteral("CAIXAS"), m_table);
    header->setObjectName(QStringLiteral("cashiersTitle"));
    AppStyle::setText(header, 30, AppStyle::Weight::Bold);
    AppStyle::setTextColour(header, AppTheme::primary());
    m_table->setHeader(header);
    m_table->setModel(m_model);
    m_table->setRowHeight(kHistoryRowHeight);
    QTableView *view = m_table->view();
    view->setObjectName(QStringLiteral("cashiersTable"));
    view->setAccessibleName(QStringLiteral("Caixas"));
    view->setShowGrid(false);
    AppStyle::setHeadingText(view->horizontalHeader(), 16);
    // Every column stretches except the two action columns, which are fixed at 48 px.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kHistoryReopenColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kHistoryReopenColumn, 48);
    view->horizontalHeader()->setSectionResizeMode(kHistoryDetailsColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kHistoryDetailsColumn, 48);
    // A view row is first mapped to its model row. A negative source row means no record and
    // yields an empty description.
    m_table->table()->setRowDescription([this](int row) {
        const int source = m_table->sourceRow(row);
        if (source < 0)
            return QString();
        const Cashier &cashier = m_model->record(source);
        return QStringLiteral("Caixa aberto em ") + SaleText::dateTime(cashier.createdAt);
    });
    connect(m_table, &PagedTable::actionTriggered, this, &Cashiers::onAction);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cashiersScroll"));
    // With a resizable widget the scroll area sizes the table to its viewport instead of keeping
    // its size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_table);
    layout()->addWidget(scroll);
}

void Cashiers::fetchCashiers()
{
    // Taking a new ticket makes earlier ones stale. If two fetches overlap, only the later one's
    // reply is applied.
    const LatestAnswer::Ticket ticket = m_latestCashiers.next();
    startWithoutWaiting(m_controller, this, QStringLiteral("Register history"),
                        [ticket](std::shared_ptr<CashierController> controller,
                                 QPointer<Cashiers> screen) -> QCoro::Task<> {
                            QList<Cashier> cashiers = co_await controller->cashiers();
                            // The QPointer becomes null if the page was destroyed while the
                            // request was pending, and isLatest drops any reply that a later fetch
                            // has replaced.
                            if (screen && screen->m_latestCashiers.isLatest(ticket))
                                screen->m_model->setRecords(std::move(cashiers));
                        });
}

void Cashiers::onAction(const QString &actionId, int row)
{
    // row is used directly as a model index, so out-of-range values are ignored here.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const Cashier cashier = m_model->record(row);
    if (actionId == kHistoryDetailsAction && cashier.id)
        showDetails(*cashier.id);
    else if (actionId == kHistoryReopenAction && row == 0)
        askReopen();
}

void Cashiers::showDetails(qint64 cashierId)
{
    runAction(m_controller, this, QStringLiteral("Register details"),
              [cashierId](std::shared_ptr<CashierController> controller, QPointer<Cashiers> screen) -> QCoro::Task<> {
                  QList<PositionCashier> position = co_await controller->position(cashierId);
                  // openOver receives the QPointer, so the route is opened relative to the page as
                  // it exists when the position arrives.
                  openOver(screen, Routes::cashierDetails(std::move(position)));
              });
}

void Cashiers::askReopen()
{
    openOver(this, Routes::reopenCashierDialog());
}
