#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "app/models/payments_methods.h"
#include "app/models/report_payment.h"
#include "app/widgets/modal_dialog.h"
#include "app/widgets/record_table_model.h"

class QTableView;
class ReportController;

// One professional's takings by payment method. The line's payments hold a
// leading element and then one amount per payment method, in the order of
// the unit's methods, which the dialog loads when it opens; until they come
// (or when they fail) the names are empty.
class DetailsModal : public ModalDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString method;
        double amount = 0;
    };

    DetailsModal(QList<ReportPayment> payments, QString professionalName, QWidget *parent = nullptr);
    ~DetailsModal() override;

    const QList<Payment> &paymentMethods() const { return m_paymentMethods; }
    QTableView *table() const { return m_view; }

    // Element 0 is left out; element i is named by method i - 1, "" when
    // there is none or it has no name. An amount that is no number is 0.
    static QList<Row> pair(const QList<ReportPayment> &payments, const QList<Payment> &methods);

private:
    void fetchPaymentMethods();
    void rebuild();

    QList<ReportPayment> m_payments;
    QList<Payment> m_paymentMethods;
    std::shared_ptr<ReportController> m_controller;
    RecordTableModel<Row> *m_model = nullptr;
    QTableView *m_view = nullptr;
};
