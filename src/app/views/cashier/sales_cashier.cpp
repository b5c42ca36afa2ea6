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
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/icons.h"
#include "app/widgets/sale_text.h"
#include "app/widgets/status_badge.h"

namespace {

constexpr int kStatusColumn = 2;
constexpr int kCustomerColumn = 3;
constexpr int kSalesmanColumn = 4;
constexpr int kActionsColumn = 7;
constexpr int kRowHeight = 40;
constexpr int kContentHeight = 600;
// Wide enough for every column whole; a smaller window gets less.
constexpr int kDialogWidth = 1000;
const QString kCanceled = QStringLiteral("CANCELED");
const QColor kGrey500(0x9e, 0x9e, 0x9e);
const QString kSalesCashierTitle = QStringLiteral("VENDAS DO CAIXA ATUAL");
const QColor kGrey700(0x61, 0x61, 0x61);
const QColor kCancelRed(0xf4, 0x43, 0x36);

QList<RecordColumn<Sale>> columns()
{
    using Column = RecordColumn<Sale>;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        Column(QStringLiteral("Data"), [](const Sale &s) { return SaleText::dayMonth(s.createdAt); }, left),
        Column(QStringLiteral("Horário"), [](const Sale &s) { return SaleText::hourMinute(s.createdAt); }, left),
        Column(QStringLiteral("Status"), {}, Qt::AlignCenter),
        Column(QStringLiteral("Cliente"), [](const Sale &s) { return SaleText::customer(s); }, left),
        Column(QStringLiteral("Profissional/Vendedor"), [](const Sale &s) { return SaleText::salesman(s); }, left),
        Column(QStringLiteral("Desconto"), [](const Sale &s) { return SaleText::plainMoney(s.discount); }, left),
        Column(QStringLiteral("Total"),
               [](const Sale &s) { return s.totalRead ? SaleText::plainMoney(s.total) : QStringLiteral("-"); }, left),
        Column(QStringLiteral("Ações"), {}, Qt::AlignCenter),
    };
}

Navigator *navigatorFor(const QWidget *widget)
{
    Navigator *navigator = navigatorOf(widget);
    return navigator ? navigator : Navigator::instance();
}

} // namespace

SalesCashier::SalesCashier(QList<Sale> sales, QWidget *parent)
    : ModalDialog(QStringLiteral("salesCashier"), kSalesCashierTitle, parent)
    , m_sales(std::move(sales))
    , m_controller(bindController<SalesController>(this))
{
    const QString title = kSalesCashierTitle;
    setPreferredSize(QSize(kDialogWidth, -1));
    titleLabel()->setAlignment(Qt::AlignCenter);
    layout()->setContentsMargins(16, 16, 16, 16);

    m_model = new RecordTableModel<Sale>(columns(), this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("salesCashierTable"));
    m_table->setAccessibleName(title);
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Names take the room left by the columns that fit their content.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(kCustomerColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(kSalesmanColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(kActionsColumn, QHeaderView::Fixed);
    m_table->horizontalHeader()->resizeSection(kActionsColumn, 130);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);

    auto *close = addButton(QStringLiteral("salesCashierCloseButton"), QStringLiteral("FECHAR"), kGrey500);
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(close);

    // Return on a row is the table's own.
    keepEnter(m_table);
    body()->addWidget(m_table, 1);
    scrollArea()->setMaximumHeight(kContentHeight);
    rebuild();
}

SalesCashier::~SalesCashier() = default;

void SalesCashier::rebuild()
{
    QList<Sale> shown = m_sales;
    std::reverse(shown.begin(), shown.end());
    m_model->setRecords(shown);
    for (int row = 0; row < shown.size(); ++row) {
        const Sale &sale = shown.at(row);
        m_table->setIndexWidget(m_model->index(row, kStatusColumn), statusCell(sale));
        m_table->setIndexWidget(m_model->index(row, kActionsColumn), actionsCell(row, sale));
    }
}

QWidget *SalesCashier::statusCell(const Sale &sale)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    if (StatusBadge *badge = StatusBadge::forSale(sale.status, QStringLiteral("REALIZADA"), cell))
        layout->addWidget(badge, 0, Qt::AlignCenter);
    return cell;
}

QPushButton *SalesCashier::actionButton(QWidget *parent, const QString &name, const QString &accessibleName,
                                        const QIcon &icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget *SalesCashier::actionsCell(int row, const Sale &sale)
{
    const int index = indexOfRow(row);
    const QString number = QString::number(row);
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("salesCashierActions") + number);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    if (sale.status != kCanceled) {
        QPushButton *cancelButton = actionButton(cell, QStringLiteral("salesCashierCancelButton") + number,
                                                 QStringLiteral("Cancelar venda"),
                                                 Icons::icon(Icons::Glyph::Close, kCancelRed));
        connect(cancelButton, &QPushButton::clicked, this, [this, index] { askCancel(index); });
        layout->addWidget(cancelButton);
    }
    QPushButton *details = actionButton(cell, QStringLiteral("salesCashierDetailsButton") + number,
                                        QStringLiteral("Detalhes da venda"),
                                        Icons::icon(Icons::Glyph::Search, kGrey700));
    connect(details, &QPushButton::clicked, this, [this, index] { showDetails(index); });
    layout->addWidget(details);
    if (sale.authorizationXml && sale.id) {
        QPushButton *email = actionButton(cell, QStringLiteral("salesCashierEmailButton") + number,
                                          QStringLiteral("Enviar NF-e por e-mail"),
                                          Icons::icon(Icons::Glyph::OutgoingMail, kGrey700));
        connect(email, &QPushButton::clicked, this, [this, index] { sendEmail(index); });
        layout->addWidget(email);
    }
    return cell;
}

void SalesCashier::askCancel(int index)
{
    Navigator *navigator = navigatorFor(this);
    if (!navigator || !isOnScreen(this))
        return;
    QPointer<SalesCashier> self(this);
    navigator->showDialog(Routes::cancelSaleDialog([self, index](QString reason) {
        if (self)
            self->cancel(index, reason);
    }));
}

void SalesCashier::cancel(int index, const QString &reason)
{
    if (index < 0 || index >= m_sales.size())
        return;
    m_sales[index].status = kCanceled;
    rebuild();
    // The cancellation outlives this dialog: the controller's action holds it.
    std::shared_ptr<SalesController> controller = m_controller;
    controller->cancelSale(m_sales.at(index), reason);
    if (Navigator *navigator = navigatorFor(this))
        navigator->popUntilFirst();
}

void SalesCashier::showDetails(int index)
{
    Navigator *navigator = navigatorFor(this);
    if (navigator && isOnScreen(this))
        navigator->showDialog(Routes::salesInfo(m_sales.at(index)));
}

void SalesCashier::sendEmail(int index)
{
    Navigator *navigator = navigatorFor(this);
    const std::optional<qint64> id = m_sales.at(index).id;
    if (navigator && id && isOnScreen(this))
        navigator->showDialog(Routes::emailSendModal(*id));
}
