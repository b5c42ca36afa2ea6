#pragma once

#include <QStringList>

#include "app/models/sale_rows.h"
#include "app/widgets/record_table_model.h"

// The rows of the sale in progress as table cells; with no rows, three empty
// rows, the middle one holding "Nenhum Item Adicionado" in bold under "Qtd.".
class SaleRowsModel final : public RecordTableModel<SaleRow>
{
public:
    enum Column { Code, Product, Price, Quantity, Discount, Subtotal, Actions };
    static constexpr int kEmptyRows = 3;

    static const QStringList &headers();
    // Whether two rows show the same cells and actions: a row added or
    // changed is one that does not.
    static bool showsTheSame(const SaleRow &a, const SaleRow &b);

    explicit SaleRowsModel(QObject *parent = nullptr);

    // Signals only the rows that were added, removed or changed; going from or
    // to the empty sale (its three empty rows are no records) starts afresh.
    // Returns the first row added or changed, else the new last row when rows
    // went from the end, else -1.
    int showRows(const SaleRows &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
