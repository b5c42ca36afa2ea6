#pragma once

#include <memory>

#include "app/controllers/controller.h"
#include "services/api_service.h"

// Creates and updates customers on the back office. Each operation returns at
// once; its outcome opens over the main window (the success card, or the error
// dialog), and the views are notified before and after the request.
class CostomerController : public Controller
{
    Q_OBJECT
public:
    using Values = ApiService::CustomerValues;

    static std::shared_ptr<CostomerController> create();

    void create(Values values);
    void updateCustomer(qint64 customerId, Values values);
    void showSuccessDialog();

protected:
    using Controller::Controller;

private:
    std::shared_ptr<CostomerController> self();
    void send(QCoro::Task<bool> request, const QString &what);
};
