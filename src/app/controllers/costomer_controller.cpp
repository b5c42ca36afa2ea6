#include "app/controllers/costomer_controller.h"

#include "app/controllers/controller_action.h"
#include "app/routes/navigator.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"

namespace {

const QString kSaved = QStringLiteral("Cadastro concluído com sucesso!");
const QString kFailed = QStringLiteral("Não foi possível realizar o cadastro!");

} // namespace

std::shared_ptr<CostomerController> CostomerController::create()
{
    return std::shared_ptr<CostomerController>(new CostomerController);
}

std::shared_ptr<CostomerController> CostomerController::self()
{
    return std::static_pointer_cast<CostomerController>(shared_from_this());
}

void CostomerController::create(Values values)
{
    send(ApiService::postCustumers(std::move(values)), QStringLiteral("Customer creation"));
}

void CostomerController::updateCustomer(qint64 customerId, Values values)
{
    send(ApiService::updateCustomers(customerId, std::move(values)), QStringLiteral("Customer update"));
}

void CostomerController::showSuccessDialog()
{
    SuccessCard::open(kSaved, 2000);
}

// The outcome opens over whatever the main window shows by then, and not at
// all once the main window is gone.
void CostomerController::send(QCoro::Task<bool> request, const QString &what)
{
    runAction(self(), Navigator::instance(), what,
              [request = std::move(request), what](std::shared_ptr<CostomerController> controller,
                                                   QPointer<Navigator> navigator) mutable -> QCoro::Task<> {
                  bool saved = false;
                  try {
                      saved = co_await std::move(request);
                  } catch (...) {
                      ControllerAction::logFailure(what, std::current_exception());
                  }
                  if (!navigator)
                      co_return;
                  if (saved)
                      controller->showSuccessDialog();
                  else
                      ErrorDialog::open(kFailed);
              });
}
