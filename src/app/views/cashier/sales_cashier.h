#pragma once

#include <QList>

#include <memory>

#include "app/models/sale.h"
#include "app/widgets/modal_dialog.h"
#include "app/widgets/record_table_model.h"

class RecordTable;
class SalesController;

// The sales of the open register, newest first, each with its state and its
// actions: cancel with a reason, the details and, for a sale with a fiscal
// document, sending it by e-mail. It shows the list it was given and never
// asks the server again.
class SalesCashier : public ModalDialog
{
    Q_OBJECT
public:
    // sales: in the server's order.
    explicit SalesCashier(QList<Sale> sales, QWidget *parent = nullptr);
    ~SalesCashier() override;

    RecordTable *table() const { return m_table; }
    RecordTableModel<Sale> *model() const { return m_model; }
    const QList<Sale> &sales() const { return m_sales; }

private:
    RecordTable *buildTable();
    void rebuild();
    void onAction(const QString &actionId, int row);
    // The position in the given list of the sale shown in row.
    int indexOfRow(int row) const { return int(m_sales.size()) - 1 - row; }
    void askCancel(int index);
    void cancel(int index, const QString &reason);
    void showDetails(int index);
    void sendEmail(int index);

    QList<Sale> m_sales;
    std::shared_ptr<SalesController> m_controller;
    RecordTableModel<Sale> *m_model = nullptr;
    RecordTable *m_table = nullptr;
};
