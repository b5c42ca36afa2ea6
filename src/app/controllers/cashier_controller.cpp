#include "app/controllers/cashier_controller.h"

#include "app/controllers/controller_action.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/widgets/result_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/log.h"
#include "services/api_service.h"

namespace {

constexpr int kSalesCounter = 0;

// Runs the request and shows its outcome over whatever the main window shows
// by then; nothing is shown once the main window is gone.
QCoro::Task<> sendAndShow(QCoro::Task<bool> request, QPointer<Navigator> navigator, QString success,
                          QString failure, QString what)
{
    bool done = false;
    try {
        done = co_await std::move(request);
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("%1 failed: %2").arg(what, QString::fromUtf8(error.what())));
    }
    if (!navigator)
        co_return;
    if (!done) {
        ResultDialog::showError(failure);
        co_return;
    }
    SuccessCard::open(success, 2000, navigator.data(), [navigator] {
        if (navigator)
            navigator->replaceAll(Routes::home(kSalesCounter));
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
                                       QStringLiteral("Caixa aberto com sucesso!"),
                                       QStringLiteral("Não foi possivel abrir o caixa! Tente novamente!"),
                                       QStringLiteral("Register opening"));
              });
}

void CashierController::newStartAmount(qint64 cashierId, double startAmount)
{
    runAction(self(), Navigator::instance(), QStringLiteral("Start amount change"),
              [cashierId, startAmount](std::shared_ptr<CashierController>,
                                       QPointer<Navigator> navigator) -> QCoro::Task<> {
                  co_await sendAndShow(ApiService::postNewStartAmount(cashierId, startAmount), navigator,
                                       QStringLiteral("Valor de abertura alterado com sucesso!"),
                                       QStringLiteral("Não foi possivel alterar o valor de abertura! Tente "
                                                      "novamente!"),
                                       QStringLiteral("Start amount change"));
              });
}
