#include "app/controllers/entry_controller.h"

#include "app/controllers/controller_action.h"
#include "app/routes/navigator.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"
#include "platform/log.h"
#include "services/api_service.h"

std::shared_ptr<EntriesController> EntriesController::create()
{
    return std::shared_ptr<EntriesController>(new EntriesController);
}

std::shared_ptr<EntriesController> EntriesController::self()
{
    return std::static_pointer_cast<EntriesController>(shared_from_this());
}

void EntriesController::create(std::optional<qint64> categoryId, const QString &description, double amount,
                               const QString &operation)
{
    runAction(self(), Navigator::instance(), QStringLiteral("Register entry"),
              [categoryId, description, amount, operation](std::shared_ptr<EntriesController>,
                                                           QPointer<Navigator> navigator) -> QCoro::Task<> {
                  bool done = false;
                  try {
                      done = co_await ApiService::postEntries(categoryId, description, amount, operation);
                  } catch (const std::exception &error) {
                      Log::warning(QStringLiteral("Register entry failed: %1").arg(QString::fromUtf8(error.what())));
                  }
                  if (!navigator)
                      co_return;
                  if (done)
                      SuccessCard::open(QStringLiteral("Realizado com sucesso!"), 2000);
                  else
                      ErrorDialog::open(QStringLiteral("Não foi possivel realizar! Tente novamente!"));
              });
}

QCoro::Task<QList<EntriesCashier>> EntriesController::entriesOf(qint64 cashierId)
{
    co_return co_await ApiService::getEntries(cashierId);
}

QCoro::Task<QList<Categorie>> EntriesController::categories()
{
    co_return co_await ApiService::getCategories();
}

QCoro::Task<QList<Entries>> EntriesController::entriesOfDay(QDateTime day)
{
    co_return co_await ApiService::getEntriesIndex(std::move(day));
}

QCoro::Task<bool> EntriesController::cancelEntry(qint64 entryId)
{
    co_return co_await ApiService::cancelEntry(entryId);
}
