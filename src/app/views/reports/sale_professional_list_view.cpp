/*
 * Shows sales per professional as a table. linesOf turns each received item into a line with its
 * average ticket and appends a TOTAL line that sums them; setItems loads those lines into the
 * model. Each column's look function gives the total line a grey background and a bold font, and
 * the total line lists no actions. The seventh column holds only the magnifier action. Triggering
 * it on a professional's line opens the payment-method details over this view, with that line's
 * payments and name.
 */
#include "app/views/reports/sale_professional_list_view.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/record_table.h"
#include "platform/log.h"
#include "platform/money_text.h"

namespace {

using Line = SaleProfessionalListView::Line;

// This id ties together the row action, each row's action list and onAction.
const QString kDetailsAction = QStringLiteral("Details");
// Index of the blank-headed last column, where the magnifier sits; it must match that column's
// position in reportColumns.
constexpr int kDetailsColumn = 6;

// Totals are shown as their two-decimal text reads back.
double toTwoDecimals(double value)
{
    // Converts to whole cents and back, so the value is the two-decimal amount its text shows.
    return MoneyText::fromCents(MoneyText::toCents(value));
}

double ticket(double overall, qint64 count)
{
    // Overall divided by count, or 0 when there are no sales; e.g. 300 over 4 sales gives 75, and
    // 0 sales gives 0 instead of a division by zero.
    return count != 0 ? overall / double(count) : 0;
}

// The value, or 0 with one console line naming the key.
template<typename T>
T readOrZero(const std::optional<T> &value, const char *key)
{
    if (value)
        return *value;
    // The message names the key the caller passed, e.g. "sales_count", and 0 takes the missing
    // value's place.
    Log::warning(QStringLiteral("Parsing error occurred: \"%1\" cannot be read").arg(QLatin1String(key)));
    return T(0);
}

QVariant lineLook(const Line &line, int role, int pixelSize)
{
    // Professional lines return an empty QVariant for every role, keeping the table's default
    // look.
    if (!line.isTotal)
        return QVariant();
    if (role == Qt::BackgroundRole)
        return AppTheme::lightGrey();
    if (role == Qt::FontRole)
        return AppStyle::font(QFont(), pixelSize, AppStyle::Weight::Bold);
    return QVariant();
}

RecordColumn<Line> column(const QString &header, RecordColumn<Line>::Display display, int totalSize = 17)
{
    // totalSize is the total row's bold font size in this column; the look function ignores
    // professional rows.
    return RecordColumn<Line>(header, std::move(display), Qt::AlignLeft | Qt::AlignVCenter,
                              [totalSize](const Line &line, int role) { return lineLook(line, role, totalSize); });
}

QList<RecordColumn<Line>> reportColumns()
{
    // This order fixes the column indices; the seventh column, with a blank header and no display,
    // is kDetailsColumn.
    return {
        column(QStringLiteral("Profissional"), [](const Line &l) { return l.professional; }, 20),
        column(QStringLiteral("Vendas"), [](const Line &l) { return QString::number(l.salesCount); }),
        column(QStringLiteral("Total de Produtos"),
               [](const Line &l) { return MoneyText::brlAfterSymbol(l.productsTotal); }),
        column(QStringLiteral("Total de Serviços"),
               [](const Line &l) { return MoneyText::brlAfterSymbol(l.servicesTotal); }),
        column(QStringLiteral("Ticket Médio"),
               [](const Line &l) { return MoneyText::brlAfterSymbol(l.averageTicket); }),
        column(QStringLiteral("Total de Vendas"),
               [](const Line &l) { return MoneyText::brlAfterSymbol(l.overallTotal); }),
        column(QStringLiteral(" "), {}),
    };
}

QList<RowAction> reportActions()
{
    // A single action, drawn as a dark-grey search icon in kDetailsColumn.
    return {RowAction::withIcon(kDetailsAction, QStringLiteral("Ver métodos de pagamento"), kDetailsColumn,
                                Icons::icon(Icons::Glyph::Search, AppTheme::darkGrey()))};
}

} // namespace

SaleProfessionalListView::SaleProfessionalListView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleProfessionalListView"));
    m_model = new RecordTableModel<Line>(reportColumns(), this);
    // Only professional lines list the details action, so the total row has no magnifier.
    m_model->setRowActions([](const Line &line) { return line.isTotal ? QStringList() : QStringList{kDetailsAction}; });
    m_table = new RecordTable(reportActions(), QStringLiteral("report"), this);
    m_table->setObjectName(QStringLiteral("reportTable"));
    m_table->setModel(m_model);
    QTableView *view = m_table->view();
    view->setObjectName(QStringLiteral("reportTableView"));
    view->setAccessibleName(QStringLiteral("Vendas por profissional"));
    view->setShowGrid(false);
    AppStyle::setHeadingText(view->horizontalHeader(), 16);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every column stretches except the action column, which is fixed at 60 pixels.
    view->horizontalHeader()->setSectionResizeMode(kDetailsColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kDetailsColumn, 60);
    // A row is described by its professional's name; an index outside the model gives an empty
    // string.
    m_table->setRowDescription([this](int row) {
        return row >= 0 && row < m_model->rowCount() ? m_model->record(row).professional : QString();
    });
    connect(m_table, &RecordTable::actionTriggered, this, &SaleProfessionalListView::onAction);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    // Starts from an empty list, which still shows a TOTAL row of zeros.
    setItems({});
}

void SaleProfessionalListView::setItems(const QList<SalePerProfessional> &items)
{
    m_model->updateRecords(linesOf(items));
}

QList<Line> SaleProfessionalListView::linesOf(const QList<SalePerProfessional> &items)
{
    QList<Line> lines;
    // The total line starts at zero and gathers each sum as the items are read.
    Line total;
    total.professional = QStringLiteral("TOTAL");
    total.isTotal = true;
    for (const SalePerProfessional &item : items) {
        Line line;
        // A missing name shows as empty and, unlike the numbers, logs nothing.
        line.professional = item.professionalName.value_or(QString());
        line.salesCount = readOrZero(item.salesCount, "sales_count");
        line.productsTotal = readOrZero(item.productsTotal, "products_total");
        line.servicesTotal = readOrZero(item.servicesTotal, "services_total");
        line.overallTotal = readOrZero(item.productsServicesTotal, "products_services_total");
        // A professional's ticket is left unrounded; only the total line is brought to two
        // decimals.
        line.averageTicket = ticket(line.overallTotal, line.salesCount);
        line.payments = item.payments;
        // The sums use the values already read, with 0 for a missing one, so an absent field drops
        // out only of its own sum.
        total.salesCount += line.salesCount;
        total.productsTotal += line.productsTotal;
        total.servicesTotal += line.servicesTotal;
        total.overallTotal += line.overallTotal;
        lines.append(std::move(line));
    }
    // The total ticket is computed from the unrounded sums before they are rounded; e.g. 100.004
    // over 2 sales gives 50.002, which is then brought to two decimals. The sales count needs no
    // rounding.
    total.averageTicket = toTwoDecimals(ticket(total.overallTotal, total.salesCount));
    total.productsTotal = toTwoDecimals(total.productsTotal);
    total.servicesTotal = toTwoDecimals(total.servicesTotal);
    total.overallTotal = toTwoDecimals(total.overallTotal);
    // Appended last, so it follows every professional line.
    lines.append(std::move(total));
    return lines;
}

void SaleProfessionalListView::onAction(const QString &actionId, int row)
{
    // Other action ids and rows outside the model are ignored.
    if (actionId != kDetailsAction || row < 0 || row >= m_model->rowCount())
        return;
    const Line &line = m_model->record(row);
    // The total line offers no action, and it is still never opened here if the action reaches it.
    if (!line.isTotal)
        openOver(this, Routes::detailsModal(line.payments, line.professional));
}
