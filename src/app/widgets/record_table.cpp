/*
 * Combines a QTableView, a delegate that draws action cells in each row, and a RowActionBar that
 * acts on the current row. Actions reach actionTriggered by three paths. A click on a row's cell
 * first makes that row current; a click on the bar uses the current row; a bound key clicks the
 * bar's button. refreshBar keeps the bar's actions, label and accessible names in step with the
 * current row, and runs whenever the selection or the model changes. Only selectable rows count as
 * records, so a paging model's blank places are never reported as current.
 */
#include "app/widgets/record_table.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/record_header_view.h"
#include "app/widgets/record_table_model.h"
#include "app/widgets/row_action_bar.h"
#include "app/widgets/row_actions_delegate.h"

RecordTable::RecordTable(QList<RowAction> actions, const QString &namePrefix, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    m_view = new QTableView(this);
    m_view->setHorizontalHeader(new RecordHeaderView(m_view));
    AppStyle::setRole(m_view, "recordTable");
    m_view->verticalHeader()->hide();
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for its bar; the arrows move between rows.
    m_view->setTabKeyNavigation(false);
    // The view's key presses are filtered so that action keys reach the bar before the view
    // handles them.
    m_view->installEventFilter(this);
    // A header cut by a narrow column ends in an ellipsis and tells its whole text as a tip.
    m_view->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    // Tool tip events for the header arrive at its viewport, so the filter is installed there.
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    m_delegate = new RowActionsDelegate(m_actions, m_view);
    m_view->setItemDelegate(m_delegate);
    connect(m_delegate, &RowActionsDelegate::triggered, this, &RecordTable::triggerOnRow);

    m_bar = new RowActionBar(m_actions, namePrefix, this);
    m_bar->setVisible(!m_actions.isEmpty());
    // A bar action with no current record is dropped.
    connect(m_bar, &RowActionBar::triggered, this, [this](const QString &actionId) {
        const int row = currentRow();
        if (row >= 0)
            emit actionTriggered(actionId, row);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_bar);
}

void RecordTable::setModel(QAbstractItemModel *model)
{
    RowActionCells::name(model, m_actions);
    m_view->setModel(model);
    // The view has a selection model only after setModel, so this connection has to come after it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RecordTable::refreshBar);
    connect(model, &QAbstractItemModel::modelReset, this, &RecordTable::refreshBar);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RecordTable::refreshBar);
    connect(model, &QAbstractItemModel::dataChanged, this, &RecordTable::refreshBar);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RecordTable::refreshBar);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordTable::refreshBar);
    refreshBar();
}

bool RecordTable::isRecordRow(int row) const
{
    const QAbstractItemModel *model = m_view->model();
    // A row counts as a record only if its first cell is selectable.
    return model && row >= 0 && row < model->rowCount()
        && (model->flags(model->index(row, 0)) & Qt::ItemIsSelectable);
}

int RecordTable::currentRow() const
{
    const int row = m_view->currentIndex().row();
    return isRecordRow(row) ? row : -1;
}

void RecordTable::setCurrentRow(int row)
{
    // A blank or out-of-range row clears the selection instead, and the bar then shows no row.
    if (isRecordRow(row))
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
    else if (m_view->selectionModel())
        m_view->selectionModel()->clear();
    refreshBar();
}

void RecordTable::scrollToRow(int row)
{
    if (!m_view->model() || row < 0 || row >= m_view->model()->rowCount())
        return;
    // Rows just inserted are laid out later; the scroll range must know them now.
    m_view->doItemsLayout();
    m_view->scrollTo(m_view->model()->index(row, 0));
}

void RecordTable::setRowLabel(std::function<QString(int)> label)
{
    m_rowLabel = std::move(label);
    // The bar shows its label area only while a label function is set.
    m_bar->setLabelShown(bool(m_rowLabel));
    refreshBar();
}

void RecordTable::setRowDescription(std::function<QString(int)> description)
{
    m_rowDescription = std::move(description);
    refreshBar();
}

void RecordTable::setRowName(std::function<QString(int)> name)
{
    m_rowName = std::move(name);
    refreshBar();
}

void RecordTable::refreshBar()
{
    const int row = currentRow();
    if (m_rowName) {
        // Each button's accessible name gets the row's name appended, with whitespace collapsed,
        // e.g. "Edit" becomes "Edit Box 12". With no current row or an empty name, the button
        // keeps the plain action name.
        const QString rowName = row < 0 ? QString() : m_rowName(row).simplified();
        for (const RowAction &action : std::as_const(m_actions)) {
            if (QPushButton *button = m_bar->button(action.id))
                button->setAccessibleName(rowName.isEmpty() ? action.name
                                                            : action.name + QLatin1Char(' ') + rowName);
        }
    }
    if (row < 0) {
        // An empty action list tells the bar that no row is current and no action is offered.
        m_bar->showRow({}, QString(), QString());
        return;
    }
    const QModelIndex index = m_view->model()->index(row, 0);
    // The current row's allowed action ids come from the Actions role of its first cell. Label and
    // description stay empty when their functions are not set.
    m_bar->showRow(index.data(RecordTableRole::Actions).toStringList(), m_rowLabel ? m_rowLabel(row) : QString(),
                   m_rowDescription ? m_rowDescription(row) : QString());
}

void RecordTable::triggerOnRow(const QString &actionId, int row)
{
    // The row clicked becomes the one the bar acts on.
    setCurrentRow(row);
    emit actionTriggered(actionId, row);
}

bool RecordTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        for (const RowAction &action : std::as_const(m_actions)) {
            // Actions without a key are skipped, and the first action whose key matches the
            // pressed key wins.
            if (action.key == Qt::Key_unknown || action.key != key->key())
                continue;
            // A disabled button does nothing on click: the row does not offer it.
            if (!m_keysAllowed || m_keysAllowed())
                m_bar->button(action.id)->click();
            // The key is consumed even when m_keysAllowed refuses it, so the view never acts on an
            // action key itself.
            return true;
        }
    }
    QHeaderView *header = m_view->horizontalHeader();
    if (watched == header->viewport() && event->type() == QEvent::ToolTip && m_view->model()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The tip shows the section's whole title whatever its width. An empty title, or a point
        // outside every section, hides any tip. The event is consumed in both cases, so the header
        // shows no tip of its own.
        const int section = header->logicalIndexAt(help->pos());
        const QString text = section < 0 ? QString()
                                         : m_view->model()->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, header);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
