/*
 * Hands the server's card brands from ApiService to the caller, letting any request error pass
 * through.
 */
#include "app/controllers/credit_controller.h"

#include "services/api_service.h"

std::shared_ptr<CreditController> CreditController::create()
{
    return std::shared_ptr<CreditController>(new CreditController);
}

QCoro::Task<QList<Credit>> CreditController::fetchCredit()
{
    co_return co_await ApiService::getCredit();
}
