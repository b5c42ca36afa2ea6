/*
 * Builds a modal dialog for one recorded sale: a title row with a status badge, a details column,
 * and beside it two read-only summary tables for the lines and the payments, each ending in a
 * large TOTAL row. The summary tables are RecordTables over a RecordTableModel of plain text rows,
 * each fixed to the height of all its rows so only the surrounding area scrolls. The buttons close
 * the dialog, issue or reprint the fiscal note and print a receipt through the SalesController;
 * both print actions close the dialog right after calling it. Everything reads sale(), the list's
 * first entry, which the constructor makes sure exists.
 */
#include "app/views/sales/sales_info.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controllers/controller_binding.h"
#include "app/controllers/sales_controller.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/plain_text.h"
#include "app/widgets/record_table.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/sale_text.h"
#include "app/widgets/status_badge.h"
#include "platform/real_text.h"
#include "services/session.h"

namespace {

// Height of every summary row, also used to fix each table's total height.
constexpr int kRowHeight = 35;
// Greatest height the dialog's scroll area may take.
constexpr int kContentHeight = 500;
// Wide enough for the details and the tables three times as wide; a smaller
// window gets less.
constexpr int kDialogWidth = 1100;
// Compared exactly with the method name; only this method's text gets parcels and NSU appended.
const QString kCreditCard = QStringLiteral("Cartão de Crédito");

// One row of the lines' or the payments' table: its cells' texts; the last
// row, the total, is written large.
struct SummaryRow {
    // Cell texts by column; a missing cell reads as empty through QStringList::value.
    QStringList cells;
    bool total = false;
};

using SummaryModel = RecordTableModel<SummaryRow>;

// One column per header: each reads its own cell by index, names left-aligned and amounts
// right-aligned, and gives a 20-point font only to a total row, bold in its first column.
SummaryModel *summaryModel(const QStringList &headers, QList<SummaryRow> rows, QObject *parent)
{
    QList<RecordColumn<SummaryRow>> columns;
    for (int column = 0; column < headers.size(); ++column) {
        // The first column holds names; the others amounts.
        const Qt::Alignment alignment = column == 0 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                    : (Qt::AlignRight | Qt::AlignVCenter);
        columns.append(RecordColumn<SummaryRow>(
            headers.at(column), [column](const SummaryRow &row) { return row.cells.value(column); }, alignment,
            [column](const SummaryRow &row, int role) -> QVariant {
                // Other roles and non-total rows get no value from this column.
                if (role != Qt::FontRole || !row.total)
                    return QVariant();
                return AppStyle::font(QFont(), 20, AppStyle::boldIf(column == 0));
            }));
    }
    // The model is parented to the given object and owns its rows from here.
    auto *model = new SummaryModel(columns, parent);
    model->setRecords(std::move(rows));
    return model;
}

RecordTable *summaryTable(const QString &name, SummaryModel *model, QWidget *parent)
{
    // No row actions: these tables only display.
    auto *table = new RecordTable({}, name, parent);
    table->setModel(model);
    QTableView *view = table->view();
    view->setObjectName(name);
    // The table is named after its first header for assistive tools, e.g. "Pagamentos".
    view->setAccessibleName(model->headerData(0, Qt::Horizontal).toString());
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The first column (names) takes the room the amounts leave.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Neither selectable nor focusable, so keyboard focus passes over these tables.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setShowGrid(false);
    // The surrounding column scrolls; each table shows all its rows.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header height plus every row plus both frame edges: three lines and the total give header +
    // 4 × 35 + 2 × frame, so no row is ever hidden.
    view->setFixedHeight(view->horizontalHeader()->sizeHint().height() + model->rowCount() * kRowHeight
                         + 2 * view->frameWidth());
    return table;
}

// The unit is cut to four letters, so "UNIDADE" shows as "UNID"; a missing unit or name becomes
// empty text while both spaces stay.
QString lineText(const SaleItem &item)
{
    const QString unit = item.measurementId.value_or(QString()).left(4);
    return RealText::plain(item.quantity) + QLatin1Char(' ') + unit + QLatin1Char(' ')
        + item.itemName.value_or(QString());
}

// Runs for the base class before the list is moved into m_saleList, so it reads the argument; an
// empty list or a sale without id gives "VENDA " alone.
QString saleTitle(const QList<Sale> &saleList)
{
    const std::optional<qint64> id = saleList.isEmpty() ? std::nullopt : saleList.first().id;
    return QStringLiteral("VENDA ") + (id ? QString::number(*id) : QString());
}

// A credit card payment reads e.g. "Cartão de Crédito  3x  NSU 123" for 3 parcels; any other
// method shows only its name.
QString paymentText(const SalePayment &payment)
{
    const QString name = payment.paymentMethodName().value_or(QString());
    if (name != kCreditCard)
        return name;
    return name + QStringLiteral("  ") + QString::number(payment.parcels) + QStringLiteral("x  NSU ") + payment.nsu;
}

} // namespace

SalesInfo::SalesInfo(QList<Sale> saleList, QWidget *parent)
    : ModalDialog(QStringLiteral("salesInfo"), saleTitle(saleList), parent)
    , m_saleList(std::move(saleList))
    , m_controller(bindController<SalesController>(this))
{
    // An empty list gets a default Sale so that sale(), which takes first(), always has an
    // element; the title was already made from the empty list.
    if (m_saleList.isEmpty())
        m_saleList.append(Sale{});
    setPreferredSize(QSize(kDialogWidth, -1));
    buildTitle();

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("salesInfoContent"));
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(16, 16, 16, 16);
    columns->setSpacing(16);
    // Details and tables share the width one to three.
    columns->addWidget(buildDetails(), 1);
    columns->addWidget(buildTables(), 3);
    body()->addWidget(content, 1);
    scrollArea()->setMaximumHeight(kContentHeight);

    addButtons(buttonRow());
}

SalesInfo::~SalesInfo() = default;

QString SalesInfo::getCanceledByName() const
{
    const std::optional<QList<Professional>> professionals = Session::instance().professionals();
    // Empty when the session holds no professional list or the sale names no canceller; otherwise
    // the first professional whose id matches.
    if (!professionals || !sale().canceledBy)
        return QString();
    for (const Professional &professional : *professionals) {
        if (professional.id == sale().canceledBy)
            return professional.name.value_or(QString());
    }
    return QString();
}

// The title centred, with the sale's status beside it.
void SalesInfo::buildTitle()
{
    // The title label is taken out of the dialog's vertical layout, placed between two stretches
    // beside the badge, and that row is put back at index 0; this relies on the dialog's layout
    // being a QVBoxLayout.
    QLabel *title = titleLabel();
    title->setFont(AppStyle::font(title->font(), 25, AppStyle::Weight::Normal));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->removeWidget(title);
    row->addWidget(title);
    // When forSale returns null only the title is centred, with no badge.
    if (StatusBadge *badge = StatusBadge::forSale(sale().status, QStringLiteral("REALIZADO"), this)) {
        badge->setObjectName(QStringLiteral("salesInfoStatus"));
        row->addWidget(badge);
    }
    row->addStretch();
    layout->insertLayout(0, row);
}

QWidget *SalesInfo::buildDetails()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("salesInfoDetails"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(16);
    // Each detail is followed by 16 pixels; the access key appears only when the sale has one.
    addDetail(column, QStringLiteral("Customer"), QStringLiteral("Cliente:"), SaleText::customer(sale()));
    column->addSpacing(16);
    if (sale().accessKey) {
        addDetail(column, QStringLiteral("AccessKey"), QStringLiteral("Chave de acesso:"), *sale().accessKey);
        column->addSpacing(16);
    }
    addDetail(column, QStringLiteral("Salesman"), QStringLiteral("Vendedor:"), SaleText::salesman(sale()));
    column->addSpacing(16);
    addDetail(column, QStringLiteral("CreatedAt"), QStringLiteral("Realizada em:"),
              SaleText::dateTime(sale().createdAt));
    column->addSpacing(16);
    // The three cancellation details appear only for status "CANCELED" and are stacked with no
    // spacing between them.
    if (sale().status == QStringLiteral("CANCELED")) {
        addDetail(column, QStringLiteral("CanceledBy"), QStringLiteral("Cancelado Por:"), getCanceledByName());
        addDetail(column, QStringLiteral("CanceledAt"), QStringLiteral("Cancelada em:"),
                  SaleText::dateTime(sale().canceledAt));
        addDetail(column, QStringLiteral("Reason"), QStringLiteral("Motivo:"),
                  sale().reasonForCancel.value_or(QString()));
    }
    column->addStretch();
    return panel;
}

void SalesInfo::addDetail(QVBoxLayout *column, const QString &name, const QString &label, const QString &value)
{
    // Caption and value are parented to the column's widget, so the column must already be
    // installed on one; names come out as e.g. salesInfoCustomerLabel and salesInfoCustomer.
    QWidget *panel = column->parentWidget();
    auto *caption = new QLabel(label, panel);
    caption->setObjectName(QStringLiteral("salesInfo") + name + QStringLiteral("Label"));
    caption->setFont(AppStyle::font(caption->font(), 16, AppStyle::Weight::Bold));
    auto *text = PlainText::label(value, panel);
    text->setObjectName(QStringLiteral("salesInfo") + name);
    // The value is named after its caption for assistive tools.
    AccessibleLabel::nameAfterCaption(text, label);
    text->setFont(AppStyle::font(text->font(), 15, AppStyle::Weight::Normal));
    text->setWordWrap(true);
    // Mouse selection lets the text, such as the access key, be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(caption);
    column->addWidget(text);
}

QWidget *SalesInfo::buildTables()
{
    auto *inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("salesInfoTables"));
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Both tables, and their models, are parented to the inner widget.
    m_items = itemsTableOf(inner);
    auto *rule = new QFrame(inner);
    rule->setObjectName(QStringLiteral("salesInfoRule"));
    rule->setFrameShape(QFrame::HLine);
    AppStyle::setRole(rule, QStringLiteral("greyRule"));
    m_payments = paymentsTableOf(inner);

    column->addWidget(m_items);
    column->addWidget(rule);
    column->addSpacing(16);
    column->addWidget(m_payments);
    column->addStretch();
    return inner;
}

QTableView *SalesInfo::itemsTable() const
{
    return m_items->view();
}

QTableView *SalesInfo::paymentsTable() const
{
    return m_payments->view();
}

RecordTable *SalesInfo::itemsTableOf(QWidget *parent) const
{
    QList<SummaryRow> rows;
    // Cells follow the header order: line text, discount, unit price, subtotal.
    for (const SaleItem &item : sale().saleItems) {
        rows.append({{lineText(item), SaleText::money(item.discount), SaleText::money(item.price),
                      SaleText::money(item.subtotal)}});
    }
    // The total row takes the sale's own discount and total rather than summing the lines, and
    // leaves the unit price empty.
    rows.append({{QStringLiteral("TOTAL"), SaleText::money(sale().discount), QString(), SaleText::money(sale().total)},
                 true});
    const QStringList headers{QStringLiteral("Produtos / Serviços"), QStringLiteral("Desconto"),
                              QStringLiteral("Valor UN"), QStringLiteral("Subtotal")};
    return summaryTable(QStringLiteral("salesInfoItemsTable"), summaryModel(headers, rows, parent), parent);
}

RecordTable *SalesInfo::paymentsTableOf(QWidget *parent) const
{
    QList<SummaryRow> rows;
    // The total row shows the sale's total, not a sum of the payments.
    for (const SalePayment &payment : sale().salePayments)
        rows.append({{paymentText(payment), SaleText::money(payment.amount())}});
    rows.append({{QStringLiteral("TOTAL"), SaleText::money(sale().total)}, true});
    const QStringList headers{QStringLiteral("Pagamentos"), QStringLiteral("Valor")};
    return summaryTable(QStringLiteral("salesInfoPaymentsTable"), summaryModel(headers, rows, parent), parent);
}

QPushButton *SalesInfo::addButton(QLayout *row, const QString &name, const QString &text, QSize size)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    // The accessible name is trimmed because the fiscal texts end in a space.
    button->setAccessibleName(text.trimmed());
    // No button is auto-default, so none is pressed by Return on its own.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(size);
    // The palette before the role, whose polish would otherwise put back the one it found.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, AppTheme::primary());
    button->setPalette(palette);
    AppStyle::setRole(button, QStringLiteral("outlined"));
    row->addWidget(button);
    return button;
}

void SalesInfo::addButtons(QLayout *row)
{
    // Close comes first, then the fiscal button when offered, then the receipt.
    QPushButton *close = addButton(row, QStringLiteral("salesInfoCloseButton"), QStringLiteral("FECHAR"), {135, 38});
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    // Return presses nothing: a scanner's Enter must not issue the NF-e.
    setReturnPressesButtons(false);
    // The fiscal button is offered only for a sale not cancelled that has products; m_fiscal stays
    // null otherwise.
    if (sale().status != QStringLiteral("CANCELED") && sale().hasProducts()) {
        // "IMPRIMIR NFE " when the sale has an access key, else "EMITIR NFE ".
        const QString text = sale().accessKey ? QStringLiteral("IMPRIMIR NFE ") : QStringLiteral("EMITIR NFE ");
        m_fiscal = addButton(row, QStringLiteral("salesInfoFiscalButton"), text, {165, 40});
        connect(m_fiscal, &QPushButton::clicked, this, &SalesInfo::issueOrReprint);
    }
    QPushButton *receipt =
        addButton(row, QStringLiteral("salesInfoReceiptButton"), QStringLiteral("IMPRIMIR RECIBO"), {170, 40});
    connect(receipt, &QPushButton::clicked, this, &SalesInfo::printReceipt);
}

void SalesInfo::issueOrReprint()
{
    // With an access key the sale is printed through printCfe; else with an id the NF-e is
    // emitted; with neither nothing is called, and the dialog closes in every case.
    if (sale().accessKey)
        m_controller->printCfe(sale());
    else if (sale().id)
        m_controller->emitNfe(*sale().id);
    closeDialog();
}

void SalesInfo::printReceipt()
{
    // Without an id the dialog just closes.
    if (sale().id)
        m_controller->printCupom(*sale().id);
    closeDialog();
}
