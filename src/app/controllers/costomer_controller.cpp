#include "app/controllers/costomer_controller.h"

#include "app/controllers/controller_action.h"

namespace {

QCoro::Task<bool> saved(QCoro::Task<bool> request, QString what)
{
    bool done = false;
    try {
        done = co_await std::move(request);
    } catch (...) {
        ControllerAction::logFailure(what, std::current_exception());
    }
    co_return done;
}

} // namespace

std::shared_ptr<CostomerController> CostomerController::create()
{
    return std::shared_ptr<CostomerController>(new CostomerController);
}

QCoro::Task<bool> CostomerController::create(Values values)
{
    co_return co_await saved(ApiService::postCustumers(std::move(values)), QStringLiteral("Customer creation"));
}

QCoro::Task<bool> CostomerController::updateCustomer(qint64 customerId, Values values)
{
    co_return co_await saved(ApiService::updateCustomers(customerId, std::move(values)),
                             QStringLiteral("Customer update"));
}
