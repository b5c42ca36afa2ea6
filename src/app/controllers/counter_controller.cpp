/*
 * Wraps the counter's back-office reads, one ApiService call per method. positionIfStillOpen
 * chains two of them: it checks the register first and asks for its position only when the check
 * still shows it open.
 */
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

QCoro::Task<std::optional<CounterController::RegisterPosition>> CounterController::positionIfStillOpen(qint64 cashierId)
{
    QList<CheckCashier> check = co_await checkCashier();
    // The register counts as closed when the check is empty, or when its first entry has no id or
    // a negative one. For example, an absent id gives value_or(-1) = -1, so the result is nullopt
    // and the position request is never sent.
    if (check.isEmpty() || check.first().id.value_or(-1) < 0)
        co_return std::nullopt;
    QList<PositionCashier> position = co_await cashierPosition(cashierId);
    // The check is returned alongside the position, so the caller gets the same answer the
    // decision was based on.
    co_return RegisterPosition{std::move(position), std::move(check)};
}
