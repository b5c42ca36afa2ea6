#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <utility>

#include "app/widgets/row_action.h"

// The roles a record table answers beside Qt's own, read by RowActionsDelegate.
namespace RecordTableRole {
enum : int {
    // The ids of the row actions a row offers (QStringList), on every cell of the row.
    Actions = Qt::UserRole + 1,
    // The fill of a cell whose text is shown as a badge (QColor); none for plain text.
    BadgeColour,
    // The badge's inner spacing across and down (QSize) and its corner radius
    // (int); the delegate's own when none.
    BadgePadding,
    BadgeRadius,
    // Icons painted after the cell's text, each at its own size (QVariantList of QIcon).
    TrailingIcons,
    // Whether the cell keeps its fill and text colour when its row is selected
    // (bool): a status told by colour stays visible on the selected row.
    KeepsLookWhenSelected,
};
} // namespace RecordTableRole

// A model whose cells paint row actions and give their names to assistive
// tools, so that a cell holding only buttons is not read as empty. The
// record tables hand their actions to such a model.
class RowActionCells
{
public:
    virtual ~RowActionCells() = default;
    virtual void setRowActionNames(const QList<RowAction> &actions) = 0;

    // Hands actions to model when it is such a model; any other model is left as it is.
    static void name(QAbstractItemModel *model, const QList<RowAction> &actions)
    {
        if (auto *cells = dynamic_cast<RowActionCells *>(model))
            cells->setRowActionNames(actions);
    }
};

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
    // A picture shown as the column's title (QIcon), with its name for assistive tools.
    QVariant headerIcon;
    QString headerName;
};

// A read-only table over a list of records: one row per record, one column
// per descriptor. The counter's rows, the lists and the paged tables show
// their records through it.
template<typename Record>
class RecordTableModel : public QAbstractTableModel, public RowActionCells
{
public:
    using Column = RecordColumn<Record>;
    // The ids of the row actions that a record offers.
    using RowActions = std::function<QStringList(const Record &)>;
    // Whether two records show the same cells and actions.
    using ShowsTheSame = std::function<bool(const Record &, const Record &)>;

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

    // Replaces the records in place. Only the stretch between the rows that
    // stay alike at the start and at the end is signalled: changed where old
    // and new rows face each other, then removed or inserted for the rest. A
    // view keeps its selection and the rows that stay; without a likeness
    // (setShowsTheSame) every row that stays is reported changed. The rows
    // are copied into the model's own list, so the caller's list stays
    // unshared. Returns the first row added or changed, else the new last row
    // when rows went from the end, else -1.
    int updateRecords(QList<Record> records)
    {
        const int oldCount = int(m_records.size());
        const int newCount = int(records.size());
        const auto alike = [this, &records](int oldRow, int newRow) {
            return m_showsTheSame && m_showsTheSame(std::as_const(m_records).at(oldRow), records.at(newRow));
        };
        int head = 0;
        while (head < oldCount && head < newCount && alike(head, head))
            ++head;
        int tail = 0;
        while (tail < oldCount - head && tail < newCount - head && alike(oldCount - 1 - tail, newCount - 1 - tail))
            ++tail;
        const int oldEnd = oldCount - tail;
        const int newEnd = newCount - tail;
        const int facing = std::min(oldEnd, newEnd) - head;
        if (oldEnd > newEnd) {
            beginRemoveRows(QModelIndex(), head + facing, oldEnd - 1);
            m_records.remove(head + facing, oldEnd - newEnd);
            endRemoveRows();
        } else if (newEnd > oldEnd) {
            beginInsertRows(QModelIndex(), head + facing, newEnd - 1);
            // Room made of copies of the first new row (a default record would be
            // a temporary that GCC cannot follow); every one is assigned below.
            m_records.insert(head + facing, newEnd - oldEnd, records.at(head + facing));
            for (int row = head + facing; row < newEnd; ++row)
                m_records[row] = records.at(row);
            endInsertRows();
        }
        for (int row = head; row < head + facing; ++row)
            m_records[row] = records.at(row);
        if (facing > 0 && !m_columns.isEmpty())
            emit dataChanged(index(head, 0), index(head + facing - 1, int(m_columns.size()) - 1));
        if (head < newCount)
            return head;
        return newCount < oldCount ? newCount - 1 : -1;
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
    void setRowActionNames(const QList<RowAction> &actions) override
    {
        m_actionNames.clear();
        for (const RowAction &action : actions)
            m_actionNames.append({action.column, action.id, action.name});
    }
    void setShowsTheSame(ShowsTheSame showsTheSame) { m_showsTheSame = std::move(showsTheSame); }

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
        case Qt::AccessibleTextRole:
            return accessibleText(column, record, index.column());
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
        if (role == Qt::DecorationRole)
            return m_columns.at(section).headerIcon;
        if ((role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) && !m_columns.at(section).headerName.isEmpty())
            return m_columns.at(section).headerName;
        return QVariant();
    }

private:
    struct ActionName {
        int column;
        QString id;
        QString name;
    };

    // What a cell is read as: its own accessible text, else its text,
    // followed by the names of the actions it offers.
    QVariant accessibleText(const Column &column, const Record &record, int columnIndex) const
    {
        QStringList parts;
        QString own = column.role ? column.role(record, Qt::AccessibleTextRole).toString() : QString();
        if (own.isEmpty() && column.display)
            own = column.display(record).toString();
        if (!own.isEmpty())
            parts.append(own);
        if (m_rowActions && !m_actionNames.isEmpty()) {
            const QStringList offered = m_rowActions(record);
            for (const ActionName &action : m_actionNames) {
                if (action.column == columnIndex && offered.contains(action.id))
                    parts.append(action.name);
            }
        }
        return parts.isEmpty() ? QVariant() : QVariant(parts.join(QStringLiteral(", ")));
    }

    QList<Column> m_columns;
    QList<Record> m_records;
    RowActions m_rowActions;
    ShowsTheSame m_showsTheSame;
    QList<ActionName> m_actionNames;
};
