#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/record_table_model.h"

class PagedTable;
class QComboBox;
class QPushButton;
class SalesController;

namespace DayField {
class FilterDate;
}

// The recorded sales of one day, of one salesman or of all, newest first in
// a paged table with a status strip per sale, and per sale its details, its
// cancellation with a reason and the NF-e by e-mail. "Nova" starts a sale.
class SalesShow : public QWidget
{
    Q_OBJECT
public:
    // Seconds after a cancellation before the list is asked again.
    static constexpr int kRefreshDelayMs = 4000;

    explicit SalesShow(QWidget *parent = nullptr);
    ~SalesShow() override;

    PagedTable *table() const { return m_table; }
    RecordTableModel<Sale> *model() const { return m_model; }
    QComboBox *salesmanFilter() const { return m_salesmanFilter; }
    DayField::FilterDate *dayFilter() const { return m_dayFilter; }

private:
    void buildHeader();
    void buildTable();
    // Asks the day the field shows and the chosen salesman; a failure after a
    // change of filter clears the rows, any other keeps them.
    void fetchSales(bool afterFilterChange);
    void loadProfessionals();
    void showSales(QList<Sale> sales);
    void chooseSalesman(int index);
    void onAction(const QString &actionId, int row);
    void askCancel(const Sale &sale);
    void cancel(const Sale &sale, const QString &reason);
    void showDetails(qint64 saleId);
    void refreshSales();

    std::shared_ptr<SalesController> m_controller;
    QList<Sale> m_filteredSales;
    QList<Professional> m_allprofessional;
    std::optional<qint64> m_salesmanId;
    // Sales whose cancellation was sent and not yet seen in a later list.
    QSet<qint64> m_cancelling;
    LatestAnswer m_latestSales;
    QComboBox *m_salesmanFilter = nullptr;
    DayField::FilterDate *m_dayFilter = nullptr;
    QPushButton *m_newSale = nullptr;
    RecordTableModel<Sale> *m_model = nullptr;
    PagedTable *m_table = nullptr;
};
