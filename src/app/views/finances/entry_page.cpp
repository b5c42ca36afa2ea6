/*
 * Lists one day's finance entries in a record table under a date filter that refetches whenever
 * the day changes. Each fetch takes a ticket from m_latestItems and only the newest ticket's
 * answer reaches showItems, so a slow answer for an earlier day cannot overwrite a newer one. Row
 * actions depend on the entry's kind: register entries of the open cashier can be deleted through
 * the delete dialog route, and sale entries open the sale's details, both from the actions column
 * and by clicking the "Relacionado" cell. The empty label shows whenever the model holds no rows.
 */
#include "app/views/finances/entry_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/entry_controller.h"
#include "app/controllers/sales_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/filter_month_page.h"
#include "app/widgets/icons.h"
#include "app/widgets/record_table.h"
#include "app/widgets/sale_text.h"
#include "platform/money_text.h"
#include "services/session.h"

namespace {

// Indexes into entriesColumns' list: 3 is "Relacionado" (0 date, 1 operation, 2 amount), and 7 is
// the untitled last column that holds the row actions.
constexpr int kEntryRelatedColumn = 3;
constexpr int kEntryActionsColumn = 7;
constexpr int kEntryRowHeight = 35;
// The "Caixa" badge's inner spacing and corner radius.
constexpr int kEntryBadgePadding = 8;
// These ids link the buttons of entriesRowActions, the strings returned by setRowActions and the
// comparisons in onAction, so all three must stay equal.
const QString kEntryDeleteAction = QStringLiteral("Delete");
const QString kEntryDetailsAction = QStringLiteral("Details");

// An entry without a payment method was made at a register.
bool isRegisterEntry(const Entries &entry)
{
    return entry.paymentMethodName() == QStringLiteral("NDA");
}

bool isMoneyIn(const Entries &entry)
{
    // Only "C" is money in; amountColour treats "D" as money out, while operationMark shows a
    // minus for any code other than "C".
    return entry.operation == QStringLiteral("C");
}

bool ofTheOpenRegister(const Entries &entry)
{
    // An entry without a cashier id never counts as the open register's, whatever the session
    // holds.
    return entry.cashierId && entry.cashierId == Session::instance().cashierId();
}

QString relatedText(const Entries &entry)
{
    if (isRegisterEntry(entry))
        return isMoneyIn(entry) ? QStringLiteral("Complemento") : QStringLiteral("Despesa");
    // E.g. relatableId 42 gives "VENDA 42"; a sale entry without one shows just "VENDA ".
    return QStringLiteral("VENDA ") + (entry.relatableId ? QString::number(*entry.relatableId) : QString());
}

QIcon minusIcon()
{
    // A 14×4 red bar centred in a transparent 20×20 square: 3 + 14 + 3 across, 8 + 4 + 8 down.
    QPixmap minus(20, 20);
    minus.fill(Qt::transparent);
    QPainter painter(&minus);
    painter.fillRect(QRect(3, 8, 14, 4), AppStyle::statusRed());
    return QIcon(minus);
}

// The operation column's title: a green plus over a red minus, 20 each.
QIcon operationsHeading()
{
    QPixmap heading(20, 40);
    heading.fill(Qt::transparent);
    QPainter painter(&heading);
    painter.drawPixmap(0, 0, Icons::pixmap(Icons::Glyph::Add, AppStyle::statusGreen(), 20));
    painter.drawPixmap(0, 20, minusIcon().pixmap(20, 20));
    // The painter is finished before the pixmap is copied into the icon.
    painter.end();
    return QIcon(heading);
}

QVariant operationMark(const Entries &entry, int role)
{
    // Icon and spoken or tooltip text both follow isMoneyIn, so every code other than "C" reads as
    // "Saída".
    if (role == Qt::DecorationRole)
        return isMoneyIn(entry) ? Icons::icon(Icons::Glyph::Add, AppStyle::statusGreen(), 20) : minusIcon();
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return isMoneyIn(entry) ? QStringLiteral("Entrada") : QStringLiteral("Saída");
    return QVariant();
}

QVariant amountColour(const Entries &entry, int role)
{
    if (role == RecordTableRole::KeepsLookWhenSelected)
        return true;
    if (role != Qt::ForegroundRole)
        return QVariant();
    if (isMoneyIn(entry))
        return AppStyle::statusGreen();
    if (entry.operation == QStringLiteral("D"))
        return AppStyle::statusRed();
    // Codes other than "C" and "D" keep the table's default text colour.
    return QVariant();
}

// "ABERTO" on green for the open register's entries, "FECHADO" on red for the others.
QVariant registerBadge(const Entries &entry, int role)
{
    switch (role) {
    case RecordTableRole::BadgeColour:
        return ofTheOpenRegister(entry) ? AppStyle::statusGreen() : AppStyle::statusRed();
    case RecordTableRole::BadgePadding:
        // Padding and corner radius share one value, 8 pixels each way.
        return QSize(kEntryBadgePadding, kEntryBadgePadding);
    case RecordTableRole::BadgeRadius:
        return kEntryBadgePadding;
    default:
        return QVariant();
    }
}

QList<RecordColumn<Entries>> entriesColumns()
{
    using Column = RecordColumn<Entries>;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // This column has no title text and no value function; its cells come only from operationMark,
    // and its header shows operationsHeading with "Entrada ou saída" as its name.
    Column operationColumn(QString(), {}, Qt::AlignCenter, operationMark);
    operationColumn.headerIcon = operationsHeading();
    operationColumn.headerName = QStringLiteral("Entrada ou saída");
    return {
        Column(QStringLiteral("Data/Hora"), [](const Entries &e) { return SaleText::dateTime(e.createdAt); }, left),
        operationColumn,
        Column(QStringLiteral("Valor"), [](const Entries &e) { return MoneyText::brlAfterSymbol(e.amount().value_or(0.0)); },
               left, amountColour),
        Column(QStringLiteral("Relacionado"), relatedText, left),
        Column(QStringLiteral("Caixa"),
               [](const Entries &e) { return ofTheOpenRegister(e) ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"); },
               Qt::AlignCenter, registerBadge),
        Column(QStringLiteral("Realizado Por"),
               [](const Entries &e) {
                   // A missing or null "name" in createdBy leaves the cell empty.
                   const QVariant name = e.createdBy.value(QStringLiteral("name"));
                   return name.isNull() ? QString() : name.toString();
               },
               left),
        Column(QStringLiteral("Descrição"), [](const Entries &e) { return e.description.value_or(QStringLiteral("-")); },
               left),
        Column(QString(), {}, left),
    };
}

QList<RowAction> entriesRowActions()
{
    // Both actions sit in column 7; which of them a row gets is decided by the setRowActions
    // callback in buildTable.
    return {
        RowAction::withIcon(kEntryDeleteAction, QStringLiteral("Excluir lançamento"), kEntryActionsColumn,
                            Icons::icon(Icons::Glyph::Close, AppStyle::statusRed())),
        RowAction::withIcon(kEntryDetailsAction, QStringLiteral("Detalhes da venda"), kEntryActionsColumn,
                            Icons::icon(Icons::Glyph::Search, AppTheme::iconGrey()), AppTheme::mutedGrey()),
    };
}

} // namespace

Entry::Entry(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<EntriesController>(this))
    , m_sales(bindController<SalesController>(this))
    , m_startDate(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("entryPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);

    auto *title = new QLabel(QStringLiteral("LANÇAMENTOS"), this);
    title->setObjectName(QStringLiteral("entryPageTitle"));
    AppStyle::setText(title, 30, AppStyle::Weight::Bold);
    AppStyle::setTextColour(title, AppTheme::primary());
    m_dayFilter = new FilterMonthPage::FilterDate(
        QStringLiteral("Data do Lançamento"), m_startDate,
        [this](QDateTime start, QDateTime end) { filterItemsByDate(std::move(start), std::move(end)); }, this);
    auto *top = new QHBoxLayout;
    top->addSpacing(20);
    top->addWidget(title, 1);
    top->addWidget(m_dayFilter);
    layout->addLayout(top);

    buildTable();
    // Passing false means a failed first load leaves the freshly built, empty table as it is.
    fetchItems(false);
}

Entry::~Entry() = default;

void Entry::buildTable()
{
    m_model = new RecordTableModel<Entries>(entriesColumns(), this);
    // Register entries get "Delete" only when they have an id and belong to the open register,
    // other entries get "Details" only when they carry a relatable id, and any other row gets no
    // action.
    m_model->setRowActions([](const Entries &entry) {
        QStringList actions;
        if (isRegisterEntry(entry)) {
            if (entry.id && ofTheOpenRegister(entry))
                actions << kEntryDeleteAction;
        } else if (entry.relatableId) {
            actions << kEntryDetailsAction;
        }
        return actions;
    });
    m_table = new RecordTable(entriesRowActions(), QStringLiteral("entries"), this);
    m_table->setObjectName(QStringLiteral("entriesList"));
    m_table->setModel(m_model);
    QTableView *view = m_table->view();
    view->setObjectName(QStringLiteral("entriesTable"));
    view->setAccessibleName(QStringLiteral("Lançamentos"));
    view->setShowGrid(false);
    view->verticalHeader()->setDefaultSectionSize(kEntryRowHeight);
    AppStyle::setHeadingText(view->horizontalHeader(), 16);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Bounds-checked because the description may be asked for a row the model no longer has; such
    // rows get an empty string.
    m_table->setRowDescription([this](int row) {
        return row >= 0 && row < m_model->rowCount() ? relatedText(m_model->record(row)) : QString();
    });
    connect(m_table, &RecordTable::actionTriggered, this, &Entry::onAction);
    connect(view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Clicking the "Relacionado" cell opens the sale as well; openSale itself ignores register
        // entries and entries without a sale id.
        if (index.column() == kEntryRelatedColumn && index.row() < m_model->rowCount())
            openSale(m_model->record(index.row()));
    });

    m_empty = new QLabel(QStringLiteral("Nenhum item encontrado"), this);
    m_empty->setObjectName(QStringLiteral("entriesEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    AppStyle::setText(m_empty, 20);

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_table);
    column->addWidget(m_empty);
    column->addStretch();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("entriesScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // layout() is the QVBoxLayout made in the constructor, so buildTable must run only after that
    // layout exists.
    layout()->addWidget(scroll);
}

void Entry::filterItemsByDate(QDateTime start, QDateTime end)
{
    Q_UNUSED(end);
    m_startDate = std::move(start);
    fetchItems(true);
}

void Entry::fetchItems(bool afterDayChange)
{
    // Every call takes a fresh ticket, which makes all earlier pending fetches stale, so only the
    // last requested day can be shown.
    const LatestAnswer::Ticket ticket = m_latestItems.next();
    // The coroutine gets copies of the ticket and day rather than this, since the page may be gone
    // when the answer arrives.
    const QDateTime day = m_startDate;
    startWithoutWaiting(m_controller, this, QStringLiteral("Finance entries"),
                        [ticket, day, afterDayChange](std::shared_ptr<EntriesController> controller,
                                                      QPointer<Entry> screen) -> QCoro::Task<> {
                            QList<Entries> items;
                            try {
                                items = co_await controller->entriesOfDay(day);
                            } catch (...) {
                                // Old figures never stand under a new day's label.
                                if (screen && afterDayChange && screen->m_latestItems.isLatest(ticket))
                                    screen->showItems({});
                                // The table is cleared first when needed, then the failure is
                                // rethrown so it still leaves the coroutine.
                                throw;
                            }
                            // screen is null if the page was destroyed during the await; stale
                            // tickets are dropped as well.
                            if (screen && screen->m_latestItems.isLatest(ticket))
                                screen->showItems(std::move(items));
                        });
}

void Entry::showItems(QList<Entries> items)
{
    m_model->setRecords(std::move(items));
    // The empty label is driven by the model's row count after the swap, not by the list passed
    // in.
    m_empty->setVisible(m_model->rowCount() == 0);
}

void Entry::onAction(const QString &actionId, int row)
{
    // The row may no longer exist if the model was refilled after the action was triggered.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const Entries entry = m_model->record(row);
    if (actionId == kEntryDetailsAction) {
        openSale(entry);
    } else if (actionId == kEntryDeleteAction && entry.id) {
        openOver(this, Routes::deleteEntryDialog(*entry.id));
    }
}

void Entry::openSale(const Entries &entry)
{
    // Register entries and entries without a relatable id have no sale to show.
    if (isRegisterEntry(entry) || !entry.relatableId)
        return;
    const qint64 saleId = *entry.relatableId;
    runAction(m_sales, this, QStringLiteral("Sale of a finance entry"),
              [saleId](std::shared_ptr<SalesController> controller, QPointer<Entry> screen) -> QCoro::Task<> {
                  // No try here: if saleShow throws, the coroutine ends before openOver is
                  // reached.
                  Sale sale = co_await controller->saleShow(saleId);
                  openOver(screen, Routes::salesInfo(std::move(sale)));
              });
}
