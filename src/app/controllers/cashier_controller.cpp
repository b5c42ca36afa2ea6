/*
 * Register writes go through ControllerAction::attempt, which logs any failure and gives false.
 * Closing also clears the session's open register, and only when the server confirmed it. The
 * reads and the reopen forward straight to the API service, with errors passed on.
 */
#include "app/controllers/cashier_controller.h"

#include "app/controllers/controller_action.h"
#include "services/api_service.h"
#include "services/session.h"

std::shared_ptr<CashierController> CashierController::create()
{
    return std::shared_ptr<CashierController>(new CashierController);
}

QCoro::Task<bool> CashierController::create(double startAmount)
{
    co_return co_await ControllerAction::attempt(ApiService::postNewCashier(startAmount),
                                                 QStringLiteral("Register opening"));
}

QCoro::Task<bool> CashierController::newStartAmount(qint64 cashierId, double startAmount)
{
    co_return co_await ControllerAction::attempt(ApiService::postNewStartAmount(cashierId, startAmount),
                                                 QStringLiteral("Start amount change"));
}

QCoro::Task<bool> CashierController::closeCashier(double deposit, double endAmount)
{
    const bool closed = co_await ControllerAction::attempt(ApiService::postCloseCashier(deposit, endAmount),
                                                           QStringLiteral("Register closing"));
    // -1 in the session means no register is open; a failed close leaves the session's register as
    // it was.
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
    // Not wrapped in attempt, so a request error reaches the caller instead of becoming false.
    co_return co_await ApiService::postReopenCashier();
}
