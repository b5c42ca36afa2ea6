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

    explicit SaleRowsModel(QObject *parent = nullptr);

    // Rows that stay in their place are reported changed, not replaced.
    void showRows(const SaleRows &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
