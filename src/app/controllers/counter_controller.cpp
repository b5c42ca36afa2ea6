#include "app/controllers/counter_controller.h"

#include "services/api_service.h"

std::shared_ptr<CounterController> CounterController::create()
{
    return std::shared_ptr<CounterController>(new CounterController);
}

QCoro::Task<QList<Item>> CounterController::fetchItems(std::optional<QString> search)
{
    co_return co_await ApiService::getItens(std::move(search));
}

QCoro::Task<QList<Professional>> CounterController::fetchProfessionals()
{
    co_return co_await ApiService::getProfessionals();
}

QCoro::Task<QList<Product>> CounterController::fetchProductBarCode(qint64 barcode)
{
    co_return co_await ApiService::getProductBarCode(barcode);
}

QCoro::Task<QList<CheckCashier>> CounterController::checkCashier()
{
    co_return co_await ApiService::checkCashier();
}

QCoro::Task<QList<PositionCashier>> CounterController::cashierPosition(qint64 cashierId)
{
    co_return co_await ApiService::getCashierPosition(cashierId);
}
