/*
 * Builds the list of recorded sales: a header with the salesman filter, the day filter and the
 * new-sale button, then a paged table fed by a record model whose columns and row actions are
 * declared in the anonymous namespace. The constructor starts the day's sales request and the
 * professionals request without waiting on either. Each sales request takes a ticket from
 * m_latestSales, and only the answer to the newest ticket fills the table. A cancellation puts the
 * sale's id in m_cancelling, which hides its cancel action; kRefreshDelayMs later the set is
 * cleared and the list is asked again.
 */
#include "app/views/sales/sales_show.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/sales_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/sale_outcome.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/day_field.h"
#include "app/widgets/icons.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "app/widgets/sale_text.h"
#include "platform/money_text.h"
#include "platform/whole_number_text.h"
#include "services/session.h"

namespace {

// These indexes must match the order in salesColumns: strip 0, "#" 1, date 2, customer 3, operator
// 4, discount 5, total 6, actions 7.
constexpr int kListStatusColumn = 0;
constexpr int kListCustomerColumn = 3;
constexpr int kListSalesmanColumn = 4;
constexpr int kListActionsColumn = 7;
constexpr int kListRowHeight = 35;
constexpr int kListMarkSize = 22;
// Shared by the strip colour, the strip text and the check that offers Cancel, so all three agree
// on what a cancelled sale is.
const QString kListCanceledStatus = QStringLiteral("CANCELED");
// Internal action ids, compared in onAction and returned by the row-action function; the labels
// users see are the Portuguese texts in salesRowActions.
const QString kListDetailsAction = QStringLiteral("Details");
const QString kListCancelAction = QStringLiteral("Cancel");
const QString kListEmailAction = QStringLiteral("Email");

QColor statusColourOf(const Sale &sale)
{
    // DONE and ISSUED are both green. CANCELED is red. Any other status gives transparent, which
    // statusStrip reads as no strip.
    if (sale.status == QStringLiteral("DONE") || sale.status == QStringLiteral("ISSUED"))
        return AppStyle::statusGreen();
    if (sale.status == kListCanceledStatus)
        return AppStyle::statusRed();
    return Qt::transparent;
}

// What the strip's colour tells, for assistive tools and the tool tip.
QString statusTextOf(const Sale &sale)
{
    if (sale.status == QStringLiteral("DONE"))
        return QStringLiteral("Realizada");
    if (sale.status == QStringLiteral("ISSUED"))
        return QStringLiteral("Emitida");
    if (sale.status == kListCanceledStatus)
        return QStringLiteral("Cancelada");
    // Any other state paints no strip, so there is nothing to read.
    return QString();
}

// A 6 wide strip 2 in from the left, fading from the status colour to white,
// shown on a selected row too.
QVariant statusStrip(const Sale &sale, int role)
{
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        const QString status = statusTextOf(sale);
        return status.isEmpty() ? QVariant() : QVariant(status);
    }
    if (role == RecordTableRole::KeepsLookWhenSelected)
        return true;
    if (role != Qt::BackgroundRole)
        return QVariant();
    const QColor colour = statusColourOf(sale);
    // Transparent has alpha 0, so statuses other than the three known ones get no background at
    // all.
    if (colour.alpha() == 0)
        return QVariant();
    // The status column is fixed at 8 wide in buildTable, so the fade ends at the cell's right
    // edge.
    QLinearGradient fade(2, 0, 8, 0);
    fade.setColorAt(0, colour);
    fade.setColorAt(1, Qt::white);
    return QBrush(fade);
}

bool isCourtesy(const Sale &sale)
{
    // Needs a customer name and at least one item priced exactly 0.0, so a counter sale without a
    // customer never shows the coin.
    return sale.customerName && std::any_of(sale.saleItems.cbegin(), sale.saleItems.cend(),
                                            [](const SaleItem &item) { return item.price == 0.0; });
}

bool usedPoints(const Sale &sale)
{
    // An item without a value counts as one that used points.
    return std::any_of(sale.saleItems.cbegin(), sale.saleItems.cend(),
                       [](const SaleItem &item) { return item.usedPoints.value_or(1) != 0; });
}

QString customerText(const Sale &sale)
{
    return sale.customerName ? *sale.customerName : QStringLiteral("Venda Balcão");
}

// The courtesy coin and the points banknote after the customer's name, 5 apart.
QVariant customerMarks(const Sale &sale, int role)
{
    const bool courtesy = isCourtesy(sale);
    const bool points = usedPoints(sale);
    // With both marks the tip reads "Cortesia, Pontos"; with neither there is no tip.
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        QStringList marks;
        if (courtesy)
            marks << QStringLiteral("Cortesia");
        if (points)
            marks << QStringLiteral("Pontos");
        return marks.isEmpty() ? QVariant() : QVariant(marks.join(QStringLiteral(", ")));
    }
    // Icons are given only for the TrailingIcons role, and only when at least one mark applies, in
    // the order coin then banknote.
    if (role != RecordTableRole::TrailingIcons || (!courtesy && !points))
        return QVariant();
    QVariantList marks;
    if (courtesy)
        marks << QVariant::fromValue(Icons::icon(Icons::Glyph::Coin, AppTheme::courtesyYellow(), kListMarkSize));
    if (points)
        marks << QVariant::fromValue(Icons::icon(Icons::Glyph::Money, AppStyle::statusGreen(), kListMarkSize));
    return marks;
}

QList<RecordColumn<Sale>> salesColumns()
{
    using Column = RecordColumn<Sale>;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Each column takes a header, a text function, the alignment and optionally a function for
    // extra roles. The strip and actions columns have no text, so they show only the gradient or
    // the action icons. A sale without id shows an empty "#".
    return {
        Column(QString(), {}, left, statusStrip),
        Column(QStringLiteral("#"), [](const Sale &s) { return s.id ? QString::number(*s.id) : QString(); }, left),
        Column(QStringLiteral("Data/Hora"), [](const Sale &s) { return SaleText::dateTime(s.createdAt); }, left),
        Column(QStringLiteral("Cliente"), [](const Sale &s) { return customerText(s); }, left, customerMarks),
        Column(QStringLiteral("Operador(a)"), [](const Sale &s) { return SaleText::salesman(s); }, left),
        Column(QStringLiteral("Desconto"), [](const Sale &s) { return MoneyText::brlAfterSymbol(s.discount); }, left),
        Column(QStringLiteral("Total"), [](const Sale &s) { return MoneyText::brlAfterSymbol(s.total); }, left),
        Column(QStringLiteral("Ações"), {}, left),
    };
}

QList<RowAction> salesRowActions()
{
    // All three sit in the actions column. Which of them a given row shows is decided by the
    // row-action function set in buildTable.
    return {
        RowAction::withIcon(kListDetailsAction, QStringLiteral("Detalhes da venda"), kListActionsColumn,
                            Icons::icon(Icons::Glyph::Search, AppTheme::iconGrey())),
        RowAction::withIcon(kListCancelAction, QStringLiteral("Cancelar venda"), kListActionsColumn,
                            Icons::icon(Icons::Glyph::Close, AppStyle::statusRed())),
        RowAction::withIcon(kListEmailAction, QStringLiteral("Enviar NF-e por e-mail"), kListActionsColumn,
                            Icons::icon(Icons::Glyph::OutgoingMail, AppTheme::iconGrey())),
    };
}

} // namespace

SalesShow::SalesShow(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<SalesController>(this))
{
    setObjectName(QStringLiteral("salesShow"));
    // The layout is made first, because buildHeader and buildTable fetch it through layout() and
    // append to it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // Order matters: fetchSales reads m_dayFilter, made in buildHeader, and showSales writes to
    // m_model, made in buildTable.
    buildHeader();
    buildTable();
    fetchSales(false);
    loadProfessionals();
}

SalesShow::~SalesShow() = default;

void SalesShow::buildHeader()
{
    auto *title = new QLabel(QStringLiteral("VENDAS"), this);
    title->setObjectName(QStringLiteral("salesShowTitle"));
    AppStyle::setText(title, 30, AppStyle::Weight::Bold);
    AppStyle::setTextColour(title, AppTheme::primary());

    m_salesmanFilter = new QComboBox(this);
    m_salesmanFilter->setObjectName(QStringLiteral("salesSalesmanFilter"));
    m_salesmanFilter->setAccessibleName(QStringLiteral("Profissional"));
    m_salesmanFilter->setPlaceholderText(QStringLiteral("Profissional"));
    m_salesmanFilter->setFixedWidth(230);
    // The data "none" is read by chooseSalesman as no id, which means all salesmen.
    m_salesmanFilter->addItem(QStringLiteral("Todos os Vendedores"), QStringLiteral("none"));
    // With a hint set the box chooses nothing by itself; it opens on all salesmen.
    m_salesmanFilter->setCurrentIndex(0);
    // activated fires only on a user's choice, so the entries added later by loadProfessionals
    // trigger no fetch.
    connect(m_salesmanFilter, &QComboBox::activated, this, &SalesShow::chooseSalesman);

    // Opens on today. Each day picked refetches as a filter change, so a failed answer empties the
    // table.
    m_dayFilter = new DayField::FilterDate(DayField::Look::salesList(), QStringLiteral("Data de Venda"),
                                           QDateTime::currentDateTime(), [this](QDateTime) { fetchSales(true); }, this);

    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch();
    header->addWidget(m_salesmanFilter, 0, Qt::AlignBottom);
    header->addSpacing(16);
    header->addWidget(m_dayFilter);

    m_newSale = new QPushButton(QStringLiteral("Nova"), this);
    m_newSale->setObjectName(QStringLiteral("salesNewSaleButton"));
    m_newSale->setAccessibleName(QStringLiteral("Nova venda"));
    m_newSale->setFixedSize(120, 40);
    m_newSale->setAutoDefault(false);
    AppStyle::setRole(m_newSale, QStringLiteral("outlinedAction"));
    // Pushes the home shell on section 0, the sales counter; nothing happens when there is no
    // navigator.
    connect(m_newSale, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = navigatorOf(this))
            navigator->push(Routes::home(0));
    });
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_newSale);
    actions->addStretch();

    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addLayout(header);
    layout->addLayout(actions);
}

void SalesShow::buildTable()
{
    m_model = new RecordTableModel<Sale>(salesColumns(), this);
    // A sale without id gets no actions. Details are always offered. Cancel needs a status other
    // than CANCELED, a register id equal to the session's open register, and no cancellation in
    // flight. For example, a sale of register 7 shows Cancel only while the session holds register
    // 7; the sale.cashierId test stops two missing ids from counting as equal. E-mail needs an
    // authorization XML.
    m_model->setRowActions([this](const Sale &sale) {
        QStringList actions;
        if (!sale.id)
            return actions;
        actions << kListDetailsAction;
        const std::optional<qint64> openRegister = Session::instance().cashierId();
        if (sale.status != kListCanceledStatus && sale.cashierId && openRegister == sale.cashierId
            && !m_cancelling.contains(*sale.id))
            actions << kListCancelAction;
        if (sale.authorizationXml)
            actions << kListEmailAction;
        return actions;
    });
    m_table = new PagedTable(salesRowActions(), QStringLiteral("sales"), this);
    m_table->setObjectName(QStringLiteral("salesList"));
    m_table->setModel(m_model);
    m_table->setRowHeight(kListRowHeight);
    QTableView *view = m_table->view();
    view->setObjectName(QStringLiteral("salesTable"));
    view->setAccessibleName(QStringLiteral("Vendas"));
    view->setShowGrid(false);
    AppStyle::setHeadingText(view->horizontalHeader(), 16);
    // Every column sizes to its contents first, then the per-section modes override that: customer
    // and salesman stretch, and the strip and actions columns are fixed at 8 and 130.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(kListCustomerColumn, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kListSalesmanColumn, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kListStatusColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kListStatusColumn, 8);
    view->horizontalHeader()->setSectionResizeMode(kListActionsColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kListActionsColumn, 130);
    // The view row is mapped to the model row through sourceRow; -1 gives an empty description,
    // otherwise a text such as "VENDA 42, Venda Balcão".
    m_table->table()->setRowDescription([this](int row) {
        const int source = m_table->sourceRow(row);
        if (source < 0)
            return QString();
        const Sale &sale = m_model->record(source);
        return QStringLiteral("VENDA ") + (sale.id ? QString::number(*sale.id) : QString()) + QStringLiteral(", ")
            + customerText(sale);
    });
    connect(m_table, &PagedTable::actionTriggered, this, &SalesShow::onAction);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("salesScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_table);
    layout()->addWidget(scroll);
}

void SalesShow::fetchSales(bool afterFilterChange)
{
    // The ticket is taken before the request, so any later fetch makes this answer stale.
    const LatestAnswer::Ticket ticket = m_latestSales.next();
    // Day and salesman are copied now, so the request matches the filters at the moment it was
    // asked, not when the answer arrives.
    const QDateTime day = m_dayFilter->selectedDate();
    const std::optional<qint64> salesmanId = m_salesmanId;
    startWithoutWaiting(m_controller, this, QStringLiteral("Sales list"),
                        [ticket, day, salesmanId, afterFilterChange](std::shared_ptr<SalesController> controller,
                                                                    QPointer<SalesShow> screen) -> QCoro::Task<> {
                            QList<Sale> sales;
                            try {
                                sales = co_await controller->salesOfDay(day, salesmanId);
                            } catch (...) {
                                // Old figures never stand under a new day's or salesman's label.
                                if (screen && afterFilterChange && screen->m_latestSales.isLatest(ticket))
                                    screen->showSales({});
                                // The error is rethrown after any clearing, so the failure still
                                // reaches startWithoutWaiting.
                                throw;
                            }
                            // screen is null once the list has been destroyed, and a stale ticket
                            // means a newer request has taken over; in either case the answer is
                            // dropped.
                            if (screen && screen->m_latestSales.isLatest(ticket))
                                screen->showSales(std::move(sales));
                        });
}

void SalesShow::showSales(QList<Sale> sales)
{
    m_filteredSales = std::move(sales);
    // m_filteredSales keeps the server's order and the model gets a reversed copy, so an answer of
    // ids 1, 2, 3 is shown as 3, 2, 1.
    QList<Sale> shown = m_filteredSales;
    std::reverse(shown.begin(), shown.end());
    m_model->setRecords(std::move(shown));
}

void SalesShow::loadProfessionals()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Salesmen of the sales list"),
                        [](std::shared_ptr<SalesController> controller, QPointer<SalesShow> screen) -> QCoro::Task<> {
                            QList<Professional> professionals = co_await controller->professionals();
                            if (!screen)
                                co_return;
                            screen->m_allprofessional = std::move(professionals);
                            for (const Professional &user : std::as_const(screen->m_allprofessional)) {
                                if (user.id)
                                    screen->m_salesmanFilter->addItem(user.name.value_or(QString()),
                                                                      QString::number(*user.id));
                            }
                        });
}

void SalesShow::chooseSalesman(int index)
{
    // The data of the entry picked is either "none" or an id written as text.
    const QString value = m_salesmanFilter->itemData(index).toString();
    // "none", all salesmen, reads as no id.
    m_salesmanId = WholeNumberText::read(value);
    fetchSales(true);
}

void SalesShow::onAction(const QString &actionId, int row)
{
    // Rows outside the model, and sales without id, are ignored, because every action needs the
    // id.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const Sale sale = m_model->record(row);
    if (!sale.id)
        return;
    if (actionId == kListDetailsAction) {
        showDetails(*sale.id);
    } else if (actionId == kListCancelAction) {
        askCancel(sale);
    } else if (actionId == kListEmailAction) {
        openOver(this, Routes::emailSendModal(*sale.id));
    }
}

void SalesShow::askCancel(const Sale &sale)
{
    // The dialog's callback keeps its own copy of the sale, so the cancellation still has the
    // record if the table is refilled meanwhile.
    openOver(this, Routes::cancelSaleDialog(this, [this, sale](QString reason) { cancel(sale, reason); }));
}

void SalesShow::cancel(const Sale &sale, const QString &reason)
{
    // A sale whose cancellation is already in flight is not sent a second time.
    if (!sale.id || m_cancelling.contains(*sale.id))
        return;
    m_cancelling.insert(*sale.id);
    // The same records are handed back so that the rows are evaluated again, and this sale loses
    // its Cancel action at once.
    m_model->updateRecords(m_model->records());
    // The cancellation outlives this screen and reports over the navigator.
    Navigator *navigator = navigatorOf(this);
    SaleOutcome::cancel(m_controller, navigator, sale, reason);
    // Returns to the first route, which closes the reason dialog and anything else stacked over
    // the list.
    if (navigator)
        navigator->popUntilFirst();
    refreshSales();
}

void SalesShow::refreshSales()
{
    // The timer is parented to this list, so it is dropped if the list is destroyed first. The
    // fetch counts as no filter change, so a failure keeps the rows already shown.
    QTimer::singleShot(kRefreshDelayMs, this, [this] {
        m_cancelling.clear();
        fetchSales(false);
    });
}

void SalesShow::showDetails(qint64 saleId)
{
    runAction(m_controller, this, QStringLiteral("Sale details"),
              [saleId](std::shared_ptr<SalesController> controller, QPointer<SalesShow> screen) -> QCoro::Task<> {
                  // The full sale is asked by id and opens in the sale info route, over this list.
                  Sale sale = co_await controller->saleShow(saleId);
                  openOver(screen, Routes::salesInfo(std::move(sale)));
              });
}
