#include "app/controllers/credit_controller.h"

#include "platform/log.h"
#include "services/api_service.h"

std::shared_ptr<CreditController> CreditController::create()
{
    return std::shared_ptr<CreditController>(new CreditController);
}

QCoro::Task<QList<Credit>> CreditController::fetchCredit()
{
    try {
        co_return co_await ApiService::getCredit();
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Card brands failed: %1").arg(QString::fromUtf8(error.what())));
    }
    co_return QList<Credit>{};
}
