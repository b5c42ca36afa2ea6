#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "app/widgets/row_action.h"

class QAbstractItemModel;
class QModelIndex;
class QTableView;
class RowActionBar;
class RowActionsDelegate;

// A table of records with row actions: a QTableView whose cells paint the
// actions each row offers (RowActionsDelegate), and under it a bar of named
// buttons acting on the current row (RowActionBar). Tab reaches the table,
// the arrows choose a row, Tab again its buttons; an action's key on the
// table presses its button. A row whose cells are not selectable (a
// placeholder) is no record: it has no actions and is never current.
class RecordTable : public QWidget
{
    Q_OBJECT
public:
    // namePrefix names the bar's buttons (prefix + action id) and its label.
    explicit RecordTable(QList<RowAction> actions, const QString &namePrefix, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    QTableView *view() const { return m_view; }
    RowActionsDelegate *delegate() const { return m_delegate; }
    RowActionBar *actionBar() const { return m_bar; }

    // The current row, -1 when it holds no record.
    int currentRow() const;
    void setCurrentRow(int row);
    // Brings row into sight without making it current.
    void scrollToRow(int row);

    // Asked before an action's key acts; false swallows the key.
    void setActionKeysAllowed(std::function<bool()> allowed) { m_keysAllowed = std::move(allowed); }
    // The bar's label for the current row; none hides the label.
    void setRowLabel(std::function<QString(int row)> label);
    // The accessible description of the bar's buttons for the current row.
    void setRowDescription(std::function<QString(int row)> description);
    // What the current row is called, said after each bar button's name
    // ("AJUSTE Café"), so that a button tells which record it acts on.
    void setRowName(std::function<QString(int row)> name);

signals:
    void actionTriggered(const QString &actionId, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isRecordRow(int row) const;
    void refreshBar();
    void triggerOnRow(const QString &actionId, int row);

    QList<RowAction> m_actions;
    QTableView *m_view = nullptr;
    RowActionsDelegate *m_delegate = nullptr;
    RowActionBar *m_bar = nullptr;
    std::function<bool()> m_keysAllowed;
    std::function<QString(int)> m_rowLabel;
    std::function<QString(int)> m_rowDescription;
    std::function<QString(int)> m_rowName;
};
