/*
 * Builds a two-column dialog, with detail labels on the left and a table of the customer's sales
 * on the right. Both are filled from one CostomerController::details request started in the
 * constructor. Until that answer arrives, a default-constructed CustomerDetails is shown. Each
 * sale row that has an id gets a search-icon action in column 3. Triggering it fetches that sale
 * and opens the sales-info route over this dialog. Both requests hold the dialog through a
 * QPointer.
 */
#include "app/views/customers/customer_info.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/costomer_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"
#include "app/widgets/record_table.h"
#include "platform/money_text.h"

namespace {

const QString kShowSale = QStringLiteral("ShowSale");
// Index 3 is the fourth column, the one with no header and no text. Its width is fixed at 60
// below, and its only content is the row action.
constexpr int kShowColumn = 3;
constexpr int kDetailsContentHeight = 500;

// The order matters: setDetails pairs these by index with name, tax id, email, birth date, phone
// and address. A label added here needs a value added there.
const QStringList kLabels = {QStringLiteral("Nome Completo:"), QStringLiteral("CPF:"),
                             QStringLiteral("E-mail"),          QStringLiteral("Data de Nascimento"),
                             QStringLiteral("Telefone"),        QStringLiteral("Endereço")};

// The day with the leading space the table has always shown; empty when unreadable.
QString customerInfoSaleDate(const CustomerInfo::SaleRow &sale)
{
    return sale.day ? QStringLiteral(" ") + sale.day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString customerInfoSaleValue(const CustomerInfo::SaleRow &sale)
{
    // "R$" is put directly in front of MoneyText::brl's text for the total, with no space between
    // them.
    return QStringLiteral("R$") + MoneyText::brl(sale.total);
}

QList<RecordColumn<CustomerInfo::SaleRow>> customerInfoColumns()
{
    using Column = RecordColumn<CustomerInfo::SaleRow>;
    using Row = CustomerInfo::SaleRow;
    // The last column has an empty header and no text getter, so only the row action fills it.
    return {
        Column(QStringLiteral("Data"), [](const Row &r) { return customerInfoSaleDate(r); }),
        Column(QStringLiteral("Profissional"), [](const Row &r) { return r.salesman; }),
        Column(QStringLiteral("Valor"), [](const Row &r) { return customerInfoSaleValue(r); }),
        Column(QString(), {}, Qt::AlignCenter),
    };
}

} // namespace

CustomerInfo::CustomerInfo(qint64 customerId, QWidget *parent)
    : ModalDialog(QStringLiteral("customerInfo"), QStringLiteral("Detalhes do Cliente"), parent)
    , m_customerId(customerId)
    , m_controller(bindController<CostomerController>(this))
{
    setPreferredSize(QSize(900, -1));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    columns->addWidget(buildDetailsColumn(), 1);
    columns->addWidget(buildSalesColumn(), 2);
    body()->addLayout(columns);
    // Caps the dialog's scroll area at 500 pixels high.
    scrollArea()->setMaximumHeight(kDetailsContentHeight);

    auto *close = addButton(QStringLiteral("customerInfoCloseButton"), QStringLiteral("FECHAR"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(close);
    // Fills labels and table from a default-constructed CustomerDetails until the fetch below
    // answers.
    setDetails(CustomerDetails());
    fetchDetails();
}

CustomerInfo::~CustomerInfo() = default;

QWidget *CustomerInfo::buildDetailsColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kLabels.size(); ++i) {
        auto *label = new QLabel(kLabels.at(i), column);
        label->setObjectName(QStringLiteral("customerInfoLabel%1").arg(i));
        AppStyle::setWeight(label, AppStyle::Weight::Bold);
        auto *value = PlainText::label(column);
        value->setObjectName(QStringLiteral("customerInfoValue%1").arg(i));
        value->setAccessibleName(kLabels.at(i));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(label);
        layout->addWidget(value);
        layout->addSpacing(8);
        // Each label text is kept with its value label, in kLabels order. setDetails relies on
        // that order, and valueOf relies on the label text.
        m_values.append({kLabels.at(i), value});
    }
    layout->addStretch();
    return column;
}

QWidget *CustomerInfo::buildSalesColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(QStringLiteral("ÚLTIMOS ATENDIMENTOS NA UNIDADE"), column);
    heading->setObjectName(QStringLiteral("customerInfoSalesHeading"));
    AppStyle::setWeight(heading, AppStyle::Weight::Bold);
    // The accent of the "Ú" rises above the font's ascent: room above keeps it whole.
    const QFontMetrics headingMetrics = heading->fontMetrics();
    // tightBoundingRect's top is negative above the baseline, so negating it gives the ink height
    // above the baseline. Subtracting the ascent leaves how far the glyphs rise past it. Example:
    // an ink top of -15 with an ascent of 13 gives a 2-pixel top margin. Ink that stays inside the
    // ascent gives zero or less, which max turns into 0.
    const int accentRoom = -headingMetrics.tightBoundingRect(heading->text()).top() - headingMetrics.ascent();
    heading->setContentsMargins(0, std::max(0, accentRoom), 0, 0);
    layout->addWidget(heading);

    const RowAction show = RowAction::withIcon(kShowSale, QStringLiteral("Detalhes da venda"), kShowColumn,
                                               Icons::icon(Icons::Glyph::Search, AppTheme::iconGrey()));
    m_model = new RecordTableModel<SaleRow>(customerInfoColumns(), this);
    // Rows without an id get no action, so their icon never appears and showSale is never asked
    // for them.
    m_model->setRowActions([](const SaleRow &row) { return row.id ? QStringList{kShowSale} : QStringList(); });
    m_table = new RecordTable({show}, QStringLiteral("customerInfoSale"), column);
    m_table->setObjectName(QStringLiteral("customerInfoSales"));
    m_table->setModel(m_model);
    QTableView *view = m_table->view();
    view->setObjectName(QStringLiteral("customerInfoSalesTable"));
    view->setAccessibleName(QStringLiteral("Últimos atendimentos na unidade"));
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every column stretches except the action column, which is fixed at 60 pixels.
    view->horizontalHeader()->setSectionResizeMode(kShowColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kShowColumn, 60);
    view->setMinimumHeight(240);
    // Joins date, salesman and value with commas, dropping the date's leading space. An unreadable
    // date leaves the text starting with ", ".
    m_table->setRowDescription([this](int row) {
        const SaleRow &sale = m_model->record(row);
        return customerInfoSaleDate(sale).trimmed() + QStringLiteral(", ") + sale.salesman + QStringLiteral(", ")
               + customerInfoSaleValue(sale);
    });
    keepEnter(m_table);
    // The action name is ignored, since the show action is the only one the table gets.
    connect(m_table, &RecordTable::actionTriggered, this, [this](const QString &, int row) { showSale(row); });
    layout->addWidget(m_table, 1);
    return column;
}

QString CustomerInfo::valueOf(const QString &label) const
{
    // A linear search in which the first pair whose label matches wins. An unknown label gives an
    // empty string.
    for (const auto &[name, value] : m_values) {
        if (name == label)
            return value->text();
    }
    return QString();
}

void CustomerInfo::fetchDetails()
{
    // A failed load leaves the dialog as it is.
    startWithoutWaiting(m_controller, this, QStringLiteral("Customer details"),
                        [id = m_customerId](std::shared_ptr<CostomerController> controller,
                                            QPointer<CustomerInfo> dialog) -> QCoro::Task<> {
                            const CustomerDetails details = co_await controller->details(id);
                            // The controller is kept alive by its shared_ptr across the await, but
                            // the dialog may have been destroyed, so it is checked first.
                            if (dialog)
                                dialog->setDetails(details);
                        });
}

void CustomerInfo::setDetails(const CustomerDetails &details)
{
    const QStringList values = {details.name,  details.federalTaxId, details.email,
                                details.birthDate, details.phone,    details.address};
    // Both lists hold six entries in the same order, so index i pairs each text with its label.
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i).second->setText(values.at(i));
    // Replaces every row; the rows shown before are dropped.
    m_model->setRecords(details.sales);
}

void CustomerInfo::showSale(int row)
{
    // Keeps record(row) in range and skips rows without an id. In either case nothing is
    // requested.
    if (row < 0 || row >= m_model->records().size() || !m_model->record(row).id)
        return;
    startWithoutWaiting(m_controller, this, QStringLiteral("Sale of a customer"),
                        [id = *m_model->record(row).id](std::shared_ptr<CostomerController> controller,
                                                        QPointer<CustomerInfo> dialog) -> QCoro::Task<> {
                            Sale sale = co_await controller->sale(id);
                            openOver(dialog, Routes::salesInfo(std::move(sale)));
                        });
}
