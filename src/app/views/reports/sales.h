#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <memory>

#include "app/models/sale_per_professional.h"
#include "app/widgets/latest_answer.h"

class ReportController;
class SaleProfessionalListView;

namespace Reports {
class FilterDate;
}

// The sales-per-professional report: for a range of days, one line per
// professional with the count of sales, the product and service totals, the
// average ticket and the overall total, then a total line. It opens on today;
// a new range loads again, and only the newest answer is shown. A failed load
// clears the lines.
class Sales : public QWidget
{
    Q_OBJECT
public:
    explicit Sales(QWidget *parent = nullptr);
    ~Sales() override;

    const QList<SalePerProfessional> &filteredItems() const { return m_filteredItems; }
    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }
    Reports::FilterDate *filterDate() const { return m_filterDate; }
    SaleProfessionalListView *listView() const { return m_listView; }

private:
    void fetchItems();
    void filterItemsByDate(QDateTime start, QDateTime end);
    void showItems(QList<SalePerProfessional> items);

    std::shared_ptr<ReportController> m_controller;
    QList<SalePerProfessional> m_filteredItems;
    QDateTime m_startDate;
    QDateTime m_endDate;
    LatestAnswer m_loads;
    Reports::FilterDate *m_filterDate = nullptr;
    SaleProfessionalListView *m_listView = nullptr;
};
