#pragma once

#include <memory>

#include "app/controllers/controller.h"
#include "services/api_service.h"

// Creates and updates customers on the back office. Each operation tells
// whether the server saved the customer (a failure is logged); the screen
// that asked shows the outcome.
class CostomerController : public Controller
{
    Q_OBJECT
public:
    using Values = ApiService::CustomerValues;

    static std::shared_ptr<CostomerController> create();

    QCoro::Task<bool> create(Values values);
    QCoro::Task<bool> updateCustomer(qint64 customerId, Values values);

protected:
    using Controller::Controller;
};
