/*
 * Shows a fixed-size window of rows from a source table model. rowCount is always pageSize, and
 * sourceRow maps each place to source row page×pageSize+place, or −1 past the source's end.
 * Structural changes in the source trigger resetToSource, which resets this model and pulls the
 * page back into range. Data changes are translated to the page's places, or dropped when they
 * fall outside the page. Each reset is followed by pageChanged so controls can refresh their range
 * text and buttons.
 */
#include "app/widgets/page_rows_model.h"

#include <algorithm>

PageRowsModel::PageRowsModel(int pageSize, QObject *parent)
    : QAbstractTableModel(parent)
    , m_pageSize(std::max(1, pageSize))
{
}

void PageRowsModel::setSourceModel(QAbstractItemModel *source)
{
    // The old source is disconnected inside the reset, and the page goes back to 0 for the new
    // source. A null source leaves a page of blank places with no columns.
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_page = 0;
    if (m_source) {
        // Whatever moves rows of the source may move them across pages: the page is laid out afresh.
        connect(m_source, &QAbstractItemModel::modelReset, this, &PageRowsModel::resetToSource);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &PageRowsModel::resetToSource);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &PageRowsModel::resetToSource);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &PageRowsModel::resetToSource);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &PageRowsModel::resetToSource);
        connect(m_source, &QAbstractItemModel::columnsInserted, this, &PageRowsModel::resetToSource);
        connect(m_source, &QAbstractItemModel::columnsRemoved, this, &PageRowsModel::resetToSource);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &PageRowsModel::onSourceDataChanged);
        // Header changes are forwarded unchanged: columns match the source one to one, unlike
        // rows.
        connect(m_source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    endResetModel();
    emit pageChanged();
}

int PageRowsModel::sourceCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

int PageRowsModel::pageCount() const
{
    // Ceiling division with a floor of one page: 25 rows at 10 a page give 3 pages, and 0 rows
    // give 1.
    return std::max(1, (sourceCount() + m_pageSize - 1) / m_pageSize);
}

void PageRowsModel::setPage(int page)
{
    // Requests out of range land on the first or last page. Asking for the page already shown does
    // nothing and emits nothing.
    const int bounded = std::clamp(page, 0, pageCount() - 1);
    if (bounded == m_page)
        return;
    beginResetModel();
    m_page = bounded;
    endResetModel();
    emit pageChanged();
}

int PageRowsModel::sourceRow(int row) const
{
    if (row < 0 || row >= m_pageSize)
        return -1;
    // On page 2 with a page size of 10, place 3 shows source row 23; if the source has only 21
    // rows, that place is blank.
    const int source = m_page * m_pageSize + row;
    return source < sourceCount() ? source : -1;
}

void PageRowsModel::resetToSource()
{
    beginResetModel();
    // When the source shrank, the page drops to the last one that still exists. On page 4 with 31
    // rows left at 10 a page, the page becomes 3.
    m_page = std::min(m_page, pageCount() - 1);
    endResetModel();
    emit pageChanged();
}

void PageRowsModel::onSourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                        const QList<int> &roles)
{
    // The changed source range is clipped to the page. On page 1 with a page size of 10, source
    // rows 8–14 become places 0–4. A range wholly before or after the page gives top > bottom and
    // is dropped.
    const int first = m_page * m_pageSize;
    const int top = std::max(topLeft.row(), first) - first;
    const int bottom = std::min(bottomRight.row(), first + m_pageSize - 1) - first;
    if (top > bottom || columnCount() == 0)
        return;
    emit dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()), roles);
}

int PageRowsModel::rowCount(const QModelIndex &parent) const
{
    // Every page has pageSize places, the last one included; places past the source's end are
    // blank.
    return parent.isValid() ? 0 : m_pageSize;
}

int PageRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->columnCount();
}

QVariant PageRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int source = sourceRow(index.row());
    // Blank places answer no data for any role.
    if (source < 0)
        return QVariant();
    return m_source->index(source, index.column()).data(role);
}

QVariant PageRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_source)
        return m_source->headerData(section, orientation, role);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PageRowsModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    const int source = sourceRow(index.row());
    // A blank place is enabled but not selectable, which is how RecordTable::isRecordRow tells it
    // apart from a record.
    if (source < 0)
        return Qt::ItemIsEnabled;
    return m_source->flags(m_source->index(source, index.column()));
}
