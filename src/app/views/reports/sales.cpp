/*
 * Shows the sales-per-professional report page: a title, a date filter and the table. The
 * constructor starts the first load. Changing the filter stores the new range and starts a fresh
 * load. Each load takes a ticket, and only an answer whose ticket is still the latest reaches
 * showItems, which keeps the items and hands them to the table.
 */
#include "app/views/reports/sales.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/report_controller.h"
#include "app/views/reports/sale_professional_list_view.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/filter_date.h"

Sales::Sales(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<ReportController>(this))
    , m_startDate(QDateTime::currentDateTime())
    , m_endDate(m_startDate)
{
    setObjectName(QStringLiteral("salesReport"));
    auto *title = new QLabel(QStringLiteral("VENDAS POR PROFISSIONAL"), this);
    title->setObjectName(QStringLiteral("salesReportTitle"));
    AppStyle::setText(title, 30, AppStyle::Weight::Bold);
    AppStyle::setTextColour(title, AppTheme::primary());
    m_filterDate = new Reports::FilterDate(QStringLiteral("Data de Venda"), m_startDate, m_endDate,
                                           [this](QDateTime start, QDateTime end) {
                                               filterItemsByDate(std::move(start), std::move(end));
                                           },
                                           this);
    auto *header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(m_filterDate);
    m_listView = new SaleProfessionalListView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addLayout(header);
    layout->addWidget(m_listView, 1);
    fetchItems();
}

Sales::~Sales() = default;

// Loads overlap: only the newest answer is shown, and a failed newest load
// clears the lines.
void Sales::fetchItems()
{
    // Taking a ticket before the request starts marks every earlier pending load as stale.
    const LatestAnswer::Ticket ticket = m_loads.next();
    // The dates are captured by value, so a later filter change doesn't alter this request.
    startWithoutWaiting(m_controller, this, QStringLiteral("Sales per professional"),
                        [ticket, start = m_startDate, end = m_endDate](std::shared_ptr<ReportController> controller,
                                                                       QPointer<Sales> page) -> QCoro::Task<> {
                            QList<SalePerProfessional> items;
                            try {
                                items = co_await controller->salesPerProfessional(start, end);
                            } catch (...) {
                                // If the newest load fails, the table is emptied, which leaves a
                                // TOTAL row of zeros. The error is then rethrown so it still
                                // leaves the coroutine.
                                if (page && page->m_loads.isLatest(ticket))
                                    page->showItems({});
                                throw;
                            }
                            // An answer that is stale, or that arrives after the page is gone, is
                            // dropped.
                            if (page && page->m_loads.isLatest(ticket))
                                page->showItems(std::move(items));
                        });
}

void Sales::filterItemsByDate(QDateTime start, QDateTime end)
{
    m_startDate = std::move(start);
    m_endDate = std::move(end);
    fetchItems();
}

void Sales::showItems(QList<SalePerProfessional> items)
{
    m_filteredItems = std::move(items);
    // The table rebuilds all its lines, the total included, from the items kept here.
    m_listView->setItems(m_filteredItems);
}
