#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <memory>

#include "app/controllers/controller.h"
#include "app/models/payments_methods.h"
#include "app/models/sale_per_professional.h"

// The sales-per-professional report and the payment methods that name its
// breakdown.
class ReportController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<ReportController> create();

    // One line per professional over the days from start to end; raises the
    // request's error.
    QCoro::Task<QList<SalePerProfessional>> salesPerProfessional(QDateTime start, QDateTime end);
    // The unit's payment methods; raises the request's error.
    QCoro::Task<QList<Payment>> paymentMethods();

protected:
    using Controller::Controller;
};
