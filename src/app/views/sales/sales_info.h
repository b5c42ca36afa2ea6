#pragma once

#include <QList>

#include <memory>

#include "app/models/sale.h"
#include "app/widgets/modal_dialog.h"

class QPushButton;
class QTableView;
class QVBoxLayout;
class RecordTable;
class SalesController;

// The details of one recorded sale: customer, access key, salesman, dates,
// the cancellation, its lines and payments. Its buttons issue or reprint the
// fiscal receipt and print the receipt without fiscal value; each starts a
// controller of its own that reports after this dialog has closed.
class SalesInfo : public ModalDialog
{
    Q_OBJECT
public:
    // saleList holds the one sale shown.
    explicit SalesInfo(QList<Sale> saleList, QWidget *parent = nullptr);
    ~SalesInfo() override;

    const Sale &sale() const { return m_saleList.first(); }
    QTableView *itemsTable() const;
    QTableView *paymentsTable() const;
    // Null when the sale offers no fiscal button.

    // The name of the stored professional who cancelled the sale; empty when none matches.
    QString getCanceledByName() const;

private:
    void buildTitle();
    QWidget *buildDetails();
    QWidget *buildTables();
    void addDetail(QVBoxLayout *column, const QString &name, const QString &label, const QString &value);
    RecordTable *itemsTableOf(QWidget *parent) const;
    RecordTable *paymentsTableOf(QWidget *parent) const;
    void addButtons(QLayout *row);
    QPushButton *addButton(QLayout *row, const QString &name, const QString &text, QSize size);
    void issueOrReprint();
    void printReceipt();

    QList<Sale> m_saleList;
    std::shared_ptr<SalesController> m_controller;
    RecordTable *m_items = nullptr;
    RecordTable *m_payments = nullptr;
    QPushButton *m_fiscal = nullptr;
};
