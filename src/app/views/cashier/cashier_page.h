#pragma once

#include <QList>
#include <QWidget>

#include <memory>

#include "app/models/cashier.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/record_table_model.h"

class CashierController;
class PagedTable;

// The unit's register history as a paged table: per register its opening,
// closing and gross sales, its details, and on the first row the reopening
// when that register is not the one open here.
class Cashiers : public QWidget
{
    Q_OBJECT
public:
    explicit Cashiers(QWidget *parent = nullptr);
    ~Cashiers() override;

    PagedTable *table() const { return m_table; }
    RecordTableModel<Cashier> *model() const { return m_model; }

private:
    void buildTable();
    void fetchCashiers();
    void onAction(const QString &actionId, int row);
    void showDetails(qint64 cashierId);
    void askReopen();

    std::shared_ptr<CashierController> m_controller;
    LatestAnswer m_latestCashiers;
    RecordTableModel<Cashier> *m_model = nullptr;
    PagedTable *m_table = nullptr;
};
