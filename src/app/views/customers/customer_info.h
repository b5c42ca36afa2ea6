#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "app/widgets/modal_dialog.h"
#include "app/widgets/record_table_model.h"
#include "platform/json.h"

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
    // One of the customer's last sales as the table shows it.
    struct SaleRow {
        std::optional<qint64> id;
        QString date;
        QString salesman;
        QString value;
    };

    explicit CustomerInfo(qint64 customerId, QWidget *parent = nullptr);
    ~CustomerInfo() override;

    qint64 customerId() const { return m_customerId; }
    // The value shown under a label ("Nome Completo:", "E-mail"...).
    QString valueOf(const QString &label) const;
    const QList<SaleRow> &sales() const { return m_model->records(); }
    RecordTable *salesTable() const { return m_table; }

    // The readings of the details answer, as the dialog shows them.
    static QString textOf(const Json &details, const char *key);
    static QString firstOf(const Json &details, const char *list, const char *key);
    static QString birthDateText(const Json &details);
    static QString addressText(const Json &details);
    static QList<SaleRow> salesOf(const Json &details);

private:
    void fetchDetails();
    void setDetails(const Json &details);
    QWidget *buildDetailsColumn();
    QWidget *buildSalesColumn();
    void showSale(int row);

    qint64 m_customerId;
    std::shared_ptr<CostomerController> m_controller;
    QList<std::pair<QString, QLabel *>> m_values;
    RecordTableModel<SaleRow> *m_model = nullptr;
    RecordTable *m_table = nullptr;
};
