/*
 * Adapts sale rows to RecordTableModel with seven columns: code, name, price, quantity, discount,
 * subtotal and a textless actions column. It adds a row-equality rule and a per-row action list.
 * With no records the model still reports kEmptyRows rows that can't be selected, and only row 1
 * of the quantity column carries "Nenhum Item Adicionado". showRows picks between an in-place
 * update and a full reset depending on whether either side is empty.
 */
#include "app/views/sales/sale_rows_model.h"

#include <QFont>

#include "app/widgets/app_style.h"
#include "platform/money_text.h"

namespace {

QList<RecordColumn<SaleRow>> saleColumns()
{
    using SaleColumn = RecordColumn<SaleRow>;
    // Headers are fetched by the model's column enum, so the columns below must stay in that
    // order.
    const QStringList &names = SaleRowsModel::headers();
    return {
        SaleColumn(names.at(SaleRowsModel::Code), [](const SaleRow &r) { return QString::number(r.itemId); },
                   Qt::AlignCenter),
        SaleColumn(names.at(SaleRowsModel::Product), [](const SaleRow &r) { return r.name; },
                   Qt::AlignLeft | Qt::AlignVCenter),
        SaleColumn(names.at(SaleRowsModel::Price), [](const SaleRow &r) { return MoneyText::brlAfterSymbol(r.amount); },
                   Qt::AlignCenter),
        SaleColumn(names.at(SaleRowsModel::Quantity), [](const SaleRow &r) { return MoneyText::plainNumber(r.quantity); },
                   Qt::AlignCenter),
        SaleColumn(names.at(SaleRowsModel::Discount),
                   [](const SaleRow &r) { return MoneyText::brlAfterSymbol(r.discount); }, Qt::AlignCenter),
        SaleColumn(names.at(SaleRowsModel::Subtotal),
                   [](const SaleRow &r) { return MoneyText::brlAfterSymbol(r.subtotal); }, Qt::AlignCenter),
        SaleColumn(names.at(SaleRowsModel::Actions), {}, Qt::AlignRight | Qt::AlignVCenter),
    };
}

} // namespace

const QStringList &SaleRowsModel::headers()
{
    // A function-local static is built once, so the returned reference stays valid.
    static const QStringList names{QStringLiteral("Cód"),  QStringLiteral("Produto/Serviço"),
                                   QStringLiteral("Preço"), QStringLiteral("Qtd."),
                                   QStringLiteral("Desc."), QStringLiteral("Subtotal"),
                                   QString()};
    return names;
}

bool SaleRowsModel::showsTheSame(const SaleRow &a, const SaleRow &b)
{
    // Every displayed field is compared, plus isWeighed, which also changes the row's buttons.
    // This is the rule passed to setShowsTheSame.
    return a.itemId == b.itemId && a.name == b.name && a.itemType == b.itemType && a.quantity == b.quantity
        && a.amount == b.amount && a.discount == b.discount && a.subtotal == b.subtotal
        && a.isWeighed() == b.isWeighed();
}

SaleRowsModel::SaleRowsModel(QObject *parent)
    : RecordTableModel<SaleRow>(saleColumns(), parent)
{
    setShowsTheSame(&SaleRowsModel::showsTheSame);
    // For example, a weighed combo row gets Combo and Remove, while a plain row gets Decrease,
    // Increase, Discount and Remove.
    setRowActions([](const SaleRow &row) {
        QStringList actions;
        if (!row.isWeighed())
            actions << QStringLiteral("Decrease") << QStringLiteral("Increase");
        if (row.isCombo())
            actions << QStringLiteral("Combo");
        else
            actions << QStringLiteral("Discount");
        actions << QStringLiteral("Remove");
        return actions;
    });
}

int SaleRowsModel::showRows(const SaleRows &rows)
{
    // The empty rows are not records: going from or to them starts afresh.
    if (!records().isEmpty() && !rows.isEmpty())
        return updateRecords(rows.rows());
    // Only when both sides hold rows does the update path run; any change from or to empty resets.
    // For example, empty to three rows returns 0, three rows to empty returns -1, and empty to
    // empty returns -1.
    const bool wasEmpty = records().isEmpty();
    setRecords(rows.rows());
    if (wasEmpty)
        return rows.isEmpty() ? -1 : 0;
    return -1;
}

int SaleRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With no records a view still gets kEmptyRows rows to draw, while one record gives exactly
    // one row.
    return records().isEmpty() ? kEmptyRows : int(records().size());
}

Qt::ItemFlags SaleRowsModel::flags(const QModelIndex &index) const
{
    // The empty rows are no records: shown, but nothing to select or act on.
    return records().isEmpty() ? Qt::ItemIsEnabled : RecordTableModel<SaleRow>::flags(index);
}

QVariant SaleRowsModel::data(const QModelIndex &index, int role) const
{
    if (!records().isEmpty())
        return RecordTableModel<SaleRow>::data(index, role);
    // Without records, only index (1, Quantity) has data; every other cell and any invalid index
    // is empty.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || index.row() != 1 || index.column() != Quantity)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("Nenhum Item Adicionado");
    case Qt::TextAlignmentRole:
        // The alignment flag is wrapped as an int in the variant.
        return QVariant::fromValue(int(Qt::AlignCenter));
    case Qt::FontRole: {
        return AppStyle::font(QFont(), AppStyle::Weight::Bold);
    }
    default:
        return QVariant();
    }
}
