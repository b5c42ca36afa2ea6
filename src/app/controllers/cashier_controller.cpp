#include "app/controllers/cashier_controller.h"

#include <functional>

#include "app/controllers/controller_action.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/log.h"
#include "services/api_service.h"
#include "services/session.h"

namespace {

constexpr int kSalesCounter = 0;
constexpr int kSalesList = 1;

struct Outcome {
    QString success;
    QString failure;
    QString what;
    int section;                       // of the home shell shown after the card
    std::function<void()> onConfirmed; // runs as soon as the server confirmed
};

// Runs the request and shows its outcome over whatever the main window shows
// by then; nothing is shown once the main window is gone.
QCoro::Task<> sendAndShow(QCoro::Task<bool> request, QPointer<Navigator> navigator, Outcome outcome)
{
    bool done = false;
    try {
        done = co_await std::move(request);
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("%1 failed: %2").arg(outcome.what, QString::fromUtf8(error.what())));
    }
    if (done && outcome.onConfirmed)
        outcome.onConfirmed();
    if (!navigator)
        co_return;
    if (!done) {
        ErrorDialog::open(outcome.failure);
        co_return;
    }
    const int section = outcome.section;
    SuccessCard::open(outcome.success, 2000, navigator.data(), [navigator, section] {
        if (navigator)
            navigator->replaceAll(Routes::home(section));
    });
}

} // namespace

std::shared_ptr<CashierController> CashierController::create()
{
    return std::shared_ptr<CashierController>(new CashierController);
}

std::shared_ptr<CashierController> CashierController::self()
{
    return std::static_pointer_cast<CashierController>(shared_from_this());
}

void CashierController::create(double startAmount)
{
    runAction(self(), Navigator::instance(), QStringLiteral("Register opening"),
              [startAmount](std::shared_ptr<CashierController>, QPointer<Navigator> navigator) -> QCoro::Task<> {
                  co_await sendAndShow(ApiService::postNewCashier(startAmount), navigator,
                                       {QStringLiteral("Caixa aberto com sucesso!"),
                                        QStringLiteral("Não foi possivel abrir o caixa! Tente novamente!"),
                                        QStringLiteral("Register opening"), kSalesCounter, {}});
              });
}

void CashierController::newStartAmount(qint64 cashierId, double startAmount)
{
    runAction(self(), Navigator::instance(), QStringLiteral("Start amount change"),
              [cashierId, startAmount](std::shared_ptr<CashierController>,
                                       QPointer<Navigator> navigator) -> QCoro::Task<> {
                  co_await sendAndShow(ApiService::postNewStartAmount(cashierId, startAmount), navigator,
                                       {QStringLiteral("Valor de abertura alterado com sucesso!"),
                                        QStringLiteral("Não foi possivel alterar o valor de abertura! Tente "
                                                       "novamente!"),
                                        QStringLiteral("Start amount change"), kSalesCounter, {}});
              });
}

void CashierController::closeCashier(double deposit, double endAmount)
{
    runAction(self(), Navigator::instance(), QStringLiteral("Register closing"),
              [deposit, endAmount](std::shared_ptr<CashierController>,
                                   QPointer<Navigator> navigator) -> QCoro::Task<> {
                  co_await sendAndShow(ApiService::postCloseCashier(deposit, endAmount), navigator,
                                       {QStringLiteral("Caixa fechado com sucesso!"),
                                        QStringLiteral("Não foi possivel fechar o caixa! Tente novamente!"),
                                        QStringLiteral("Register closing"), kSalesList,
                                        [] { Session::instance().setCashierId(-1); }});
              });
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
