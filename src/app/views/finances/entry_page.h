#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <memory>

#include "app/models/entries.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/record_table_model.h"

class EntriesController;
class QLabel;
class RecordTable;
class SalesController;

namespace FilterMonthPage {
class FilterDate;
}

// The unit's finance entries of one day: money in and out, what each came
// from, its register and who made it. An entry of a sale opens the sale; an
// expense or complement of the open register can be deleted.
class Entry : public QWidget
{
    Q_OBJECT
public:
    explicit Entry(QWidget *parent = nullptr);
    ~Entry() override;

    RecordTable *table() const { return m_table; }
    RecordTableModel<Entries> *model() const { return m_model; }
    FilterMonthPage::FilterDate *dayFilter() const { return m_dayFilter; }
    QLabel *emptyLabel() const { return m_empty; }
    QDateTime startDate() const { return m_startDate; }

private:
    void buildTable();
    void filterItemsByDate(QDateTime start, QDateTime end);
    // A failure after a change of day clears the rows, any other keeps them.
    void fetchItems(bool afterDayChange);
    void showItems(QList<Entries> items);
    void onAction(const QString &actionId, int row);
    void openSale(const Entries &entry);

    std::shared_ptr<EntriesController> m_controller;
    std::shared_ptr<SalesController> m_sales;
    QDateTime m_startDate;
    LatestAnswer m_latestItems;
    FilterMonthPage::FilterDate *m_dayFilter = nullptr;
    RecordTableModel<Entries> *m_model = nullptr;
    RecordTable *m_table = nullptr;
    QLabel *m_empty = nullptr;
};
