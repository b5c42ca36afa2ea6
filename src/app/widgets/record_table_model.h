#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <utility>

// The roles a record table answers beside Qt's own, read by RowActionsDelegate.
namespace RecordTableRole {
enum : int {
    // The ids of the row actions a row offers (QStringList), on every cell of the row.
    Actions = Qt::UserRole + 1,
    // The fill of a cell whose text is shown as a badge (QColor); none for plain text.
    BadgeColour,
};
} // namespace RecordTableRole

// One column of a RecordTableModel: its header, the text of a record's cell
// and, optionally, its alignment and any other role.
template<typename Record>
struct RecordColumn {
    using Display = std::function<QVariant(const Record &)>;
    // Any other role (tool tip, colours, sort keys...); an invalid value when it has none.
    using Role = std::function<QVariant(const Record &, int role)>;

    RecordColumn(QString columnHeader, Display displayOf, Qt::Alignment columnAlignment = Qt::AlignLeft | Qt::AlignVCenter,
                 Role otherRole = {})
        : header(std::move(columnHeader))
        , display(std::move(displayOf))
        , alignment(columnAlignment)
        , role(std::move(otherRole))
    {
    }

    QString header;
    Display display;
    Qt::Alignment alignment;
    Role role;
};

// A read-only table over a list of records: one row per record, one column
// per descriptor. The counter's rows, the lists and the paged tables show
// their records through it.
template<typename Record>
class RecordTableModel : public QAbstractTableModel
{
public:
    using Column = RecordColumn<Record>;
    // The ids of the row actions that a record offers.
    using RowActions = std::function<QStringList(const Record &)>;

    explicit RecordTableModel(QList<Column> columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent)
        , m_columns(std::move(columns))
    {
    }

    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    // Replaces the records in place: rows that stay are reported changed,
    // rows past the new end removed and new ones appended, so a view keeps
    // its selection and the widgets of the rows that stay.
    void updateRecords(QList<Record> records)
    {
        const int oldCount = int(m_records.size());
        const int newCount = int(records.size());
        if (newCount < oldCount) {
            beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
            m_records.resize(newCount);
            endRemoveRows();
        }
        const int kept = std::min(oldCount, newCount);
        for (int row = 0; row < kept; ++row)
            m_records[row] = std::move(records[row]);
        if (kept > 0 && !m_columns.isEmpty())
            emit dataChanged(index(0, 0), index(kept - 1, int(m_columns.size()) - 1));
        if (newCount > oldCount) {
            beginInsertRows(QModelIndex(), oldCount, newCount - 1);
            for (int row = oldCount; row < newCount; ++row)
                m_records.append(std::move(records[row]));
            endInsertRows();
        }
    }

    // Adds records after the last row (the next page of a paged table).
    void appendRecords(const QList<Record> &records)
    {
        if (records.isEmpty())
            return;
        const int first = int(m_records.size());
        beginInsertRows(QModelIndex(), first, first + int(records.size()) - 1);
        m_records.append(records);
        endInsertRows();
    }

    void setRowActions(RowActions rowActions) { m_rowActions = std::move(rowActions); }

    const QList<Record> &records() const { return m_records; }
    const Record &record(int row) const { return m_records.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return QVariant();
        const Column &column = m_columns.at(index.column());
        const Record &record = m_records.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return column.display ? column.display(record) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(int(column.alignment));
        case RecordTableRole::Actions:
            return m_rowActions ? QVariant(m_rowActions(record)) : QVariant();
        default:
            return column.role ? column.role(record, role) : QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return m_columns.at(section).header;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(int(m_columns.at(section).alignment));
        return QVariant();
    }

private:
    QList<Column> m_columns;
    QList<Record> m_records;
    RowActions m_rowActions;
};
