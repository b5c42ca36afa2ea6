#pragma once

#include <QWidget>

#include <functional>

#include "app/models/sale_rows.h"

class QLabel;
class QPushButton;
class QTableView;
class SaleRowsModel;

// The rows of the sale in progress as a table, with the row actions (−, +,
// discount, delete, combo details) in the cells for the mouse and again in
// a bar of named buttons that act on the current row, for the keyboard and
// assistive tools. On the table, "-", "+" and Delete act on the current row.
class SaleTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static const QStringList &headers();

    explicit SaleTable(QWidget *parent = nullptr);

    void setRows(const SaleRows &rows);
    QTableView *table() const { return m_table; }
    // The buttons shown in a cell, if any.
    QWidget *cellWidget(int row, int column) const;
    int currentRow() const;
    void setCurrentRow(int row);
    // Asked before a key acts on the current row; false swallows the key.
    void setRowKeysAllowed(std::function<bool()> allowed) { m_rowKeysAllowed = std::move(allowed); }

    QPushButton *decreaseButton() const { return m_decrease; }
    QPushButton *increaseButton() const { return m_increase; }
    QPushButton *discountButton() const { return m_discount; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *comboButton() const { return m_combo; }

signals:
    void decreaseRequested(int row);
    void increaseRequested(int row);
    void discountRequested(int row);
    void removeRequested(int row);
    void comboDetailsRequested(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRowWidgets(int row, const SaleRow &saleRow);
    QWidget *productCell(int row);
    QWidget *quantityCell(int row);
    QWidget *actionsCell(int row, const SaleRow &saleRow);
    QPushButton *cellButton(const QString &objectName, const QString &accessibleName, const QString &text,
                            const char *role = "iconButton");
    QPushButton *barButton(const QString &objectName, const QString &text);
    void refreshActions();
    void showSelectedName();
    void act(void (SaleTable::*signal)(int));

    std::function<bool()> m_rowKeysAllowed;
    SaleRowsModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_selected = nullptr;
    QString m_selectedName;
    QPushButton *m_decrease = nullptr;
    QPushButton *m_increase = nullptr;
    QPushButton *m_discount = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_combo = nullptr;
};
