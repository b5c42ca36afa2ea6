/*
 * Shows the sale in progress in a RecordTable backed by a SaleRowsModel, with five row actions
 * that RecordTable paints in cells and repeats in its action bar. Each action carries an id
 * string; RecordTable reports a triggered action by that id and row, and onAction turns it into
 * one of this table's request signals. setRows hands new rows to the model, keeps the current row
 * in range and scrolls to the row the model reports as added or changed.
 */
#include "app/views/sales/sale_table.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "app/views/sales/sale_rows_model.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/row_action_bar.h"

namespace {

// These ids build the actions, look up the combo button and dispatch in onAction, so all three
// uses must keep the same strings.
const QString kDecrease = QStringLiteral("Decrease");
const QString kIncrease = QStringLiteral("Increase");
const QString kDiscount = QStringLiteral("Discount");
const QString kCombo = QStringLiteral("Combo");
const QString kRemove = QStringLiteral("Remove");

// Minus and plus sit on either side of the quantity cell, discount and remove share the actions
// column, and combo sits in the product cell; only −, + and remove get keys, the others
// Qt::Key_unknown.
QList<RowAction> saleActions()
{
    using Side = RowAction::Side;
    return {
        {kDecrease, QStringLiteral("Diminuir quantidade"), SaleRowsModel::Quantity, Side::Leading, {},
         QStringLiteral("−"), {}, Qt::Key_Minus},
        {kIncrease, QStringLiteral("Aumentar quantidade"), SaleRowsModel::Quantity, Side::Trailing, {},
         QStringLiteral("+"), {}, Qt::Key_Plus},
        {kDiscount, QStringLiteral("Desconto"), SaleRowsModel::Actions, Side::Trailing,
         Icons::icon(Icons::Glyph::Money, Qt::white), {}, AppStyle::statusGreen(), Qt::Key_unknown},
        {kCombo, QStringLiteral("Itens do combo"), SaleRowsModel::Product, Side::Trailing,
         Icons::icon(Icons::Glyph::List, AppTheme::primary()), {}, {}, Qt::Key_unknown, true},
        {kRemove, QStringLiteral("Remover item"), SaleRowsModel::Actions, Side::Trailing,
         Icons::icon(Icons::Glyph::Delete, Qt::white), {}, AppStyle::statusRed(), Qt::Key_Delete},
    };
}

} // namespace

const QStringList &SaleTable::headers()
{
    return SaleRowsModel::headers();
}

SaleTable::SaleTable(QWidget *parent)
    : RecordTable(saleActions(), QStringLiteral("saleRow"), parent)
{
    setObjectName(QStringLiteral("saleTable"));
    // The model exists before setModel and before the label lambdas below, which read records
    // through m_model.
    m_model = new SaleRowsModel(this);
    QTableView *table = view();
    table->setObjectName(QStringLiteral("saleRowsTable"));
    table->setAccessibleName(QStringLiteral("Itens da venda"));
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setModel(m_model);
    // Each column as wide as what it shows (the quantity with its buttons); the
    // product's name takes the rest.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(SaleRowsModel::Product, QHeaderView::Stretch);
    setRowLabel([this](int row) { return QStringLiteral("Item selecionado: ") + m_model->record(row).name; });
    setRowDescription([this](int row) { return m_model->record(row).name; });
    connect(this, &RecordTable::actionTriggered, this, &SaleTable::onAction);
}

void SaleTable::setRows(const SaleRows &rows)
{
    // The current row is read before showRows replaces the rows, then clamped into the new count:
    // current 4 with 3 rows left becomes row 2. An empty sale leaves the current row untouched.
    const int current = currentRow();
    const int changed = m_model->showRows(rows);
    if (!rows.isEmpty())
        setCurrentRow(qBound(0, current, rows.count() - 1));
    // A negative result means nothing to bring into sight; the min keeps the scroll target within
    // the new rows.
    if (changed >= 0)
        scrollToRow(std::min(changed, rows.count() - 1));
}

QPushButton *SaleTable::comboButton() const
{
    return actionBar()->button(kCombo);
}

// An id that is none of the five emits nothing.
void SaleTable::onAction(const QString &actionId, int row)
{
    if (actionId == kDecrease)
        emit decreaseRequested(row);
    else if (actionId == kIncrease)
        emit increaseRequested(row);
    else if (actionId == kDiscount)
        emit discountRequested(row);
    else if (actionId == kCombo)
        emit comboDetailsRequested(row);
    else if (actionId == kRemove)
        emit removeRequested(row);
}
