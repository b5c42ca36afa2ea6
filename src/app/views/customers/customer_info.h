#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "app/models/customer_details.h"
#include "app/widgets/modal_dialog.h"
#include "app/widgets/record_table_model.h"

class CostomerController;
class QGridLayout;
class QLabel;
class RecordTable;

// "Detalhes do Cliente": one customer's details and last sales, read when the
// dialog opens. A sale's search icon opens that sale's details over it.
class CustomerInfo : public ModalDialog
{
    Q_OBJECT
public:
    using SaleRow = CustomerDetails::Sale;

    explicit CustomerInfo(qint64 customerId, QWidget *parent = nullptr);
    ~CustomerInfo() override;

    qint64 customerId() const { return m_customerId; }
    // The value shown under a label ("Nome Completo:", "E-mail"...).
    QString valueOf(const QString &label) const;
    const QList<SaleRow> &sales() const { return m_model->records(); }
    RecordTable *salesTable() const { return m_table; }

private:
    void fetchDetails();
    void setDetails(const CustomerDetails &details);
    QWidget *buildDetailsColumn();
    QWidget *buildSalesColumn();
    void showSale(int row);

    qint64 m_customerId;
    std::shared_ptr<CostomerController> m_controller;
    QList<std::pair<QString, QLabel *>> m_values;
    RecordTableModel<SaleRow> *m_model = nullptr;
    RecordTable *m_table = nullptr;
};
