#pragma once

#include "app/models/sale_rows.h"
#include "app/widgets/record_table.h"

class QPushButton;
class SaleRowsModel;

// The rows of the sale in progress as a table, with the row actions (−, +,
// discount, delete, combo details) painted in the cells for the mouse and
// again in a bar of named buttons that act on the current row, for the
// keyboard and assistive tools. On the table, "-", "+" and Delete act on the
// current row. A row added or changed is brought into sight.
class SaleTable : public RecordTable
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static const QStringList &headers();

    explicit SaleTable(QWidget *parent = nullptr);

    void setRows(const SaleRows &rows);
    QTableView *table() const { return view(); }
    // Asked before a key acts on the current row; false swallows the key.
    void setRowKeysAllowed(std::function<bool()> allowed) { setActionKeysAllowed(std::move(allowed)); }

    QPushButton *comboButton() const;

signals:
    void decreaseRequested(int row);
    void increaseRequested(int row);
    void discountRequested(int row);
    void removeRequested(int row);
    void comboDetailsRequested(int row);

private:
    void onAction(const QString &actionId, int row);

    SaleRowsModel *m_model = nullptr;
};
