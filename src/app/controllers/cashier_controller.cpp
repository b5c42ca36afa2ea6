#include "app/controllers/cashier_controller.h"

#include "platform/log.h"
#include "services/api_service.h"
#include "services/session.h"

namespace {

// Whether the server confirmed the request; a failure is logged as "what".
QCoro::Task<bool> confirmed(QCoro::Task<bool> request, QString what)
{
    bool done = false;
    try {
        done = co_await std::move(request);
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("%1 failed: %2").arg(what, QString::fromUtf8(error.what())));
    }
    co_return done;
}

} // namespace

std::shared_ptr<CashierController> CashierController::create()
{
    return std::shared_ptr<CashierController>(new CashierController);
}

QCoro::Task<bool> CashierController::create(double startAmount)
{
    co_return co_await confirmed(ApiService::postNewCashier(startAmount), QStringLiteral("Register opening"));
}

QCoro::Task<bool> CashierController::newStartAmount(qint64 cashierId, double startAmount)
{
    co_return co_await confirmed(ApiService::postNewStartAmount(cashierId, startAmount),
                                 QStringLiteral("Start amount change"));
}

QCoro::Task<bool> CashierController::closeCashier(double deposit, double endAmount)
{
    const bool closed =
        co_await confirmed(ApiService::postCloseCashier(deposit, endAmount), QStringLiteral("Register closing"));
    if (closed)
        Session::instance().setCashierId(-1);
    co_return closed;
}

QCoro::Task<QList<CheckCashier>> CashierController::checkCashier()
{
    co_return co_await ApiService::checkCashier();
}

QCoro::Task<QList<Sale>> CashierController::salesOfCashier(qint64 cashierId)
{
    co_return co_await ApiService::getSaleByCashier(cashierId);
}

QCoro::Task<QList<Cashier>> CashierController::cashiers()
{
    co_return co_await ApiService::getCashiers();
}

QCoro::Task<QList<PositionCashier>> CashierController::position(qint64 cashierId)
{
    co_return co_await ApiService::getCashierPosition(cashierId);
}

QCoro::Task<bool> CashierController::reopen()
{
    co_return co_await ApiService::postReopenCashier();
}
