/*
 * Stock adjustments and the product list go straight to the API service with nothing caught, so
 * each request's error reaches the screen that asked.
 */
#include "app/controllers/adjust_controller.h"

#include "services/api_service.h"

std::shared_ptr<AdjustController> AdjustController::create()
{
    return std::shared_ptr<AdjustController>(new AdjustController);
}

QCoro::Task<> AdjustController::create(qint64 itemId, QString reason, QString operation, qint64 quantity)
{
    co_await ApiService::postAdjusts(itemId, std::move(reason), std::move(operation), quantity);
}

QCoro::Task<QList<Product>> AdjustController::products()
{
    co_return co_await ApiService::getProducts();
}
