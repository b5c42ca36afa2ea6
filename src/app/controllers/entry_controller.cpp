/*
 * Routes entry requests to ApiService. Only create catches errors: it logs a failure's text and
 * answers false. The reads and cancelEntry let their errors reach the caller.
 */
#include "app/controllers/entry_controller.h"

#include "platform/log.h"
#include "services/api_service.h"

std::shared_ptr<EntriesController> EntriesController::create()
{
    return std::shared_ptr<EntriesController>(new EntriesController);
}

QCoro::Task<bool> EntriesController::create(std::optional<qint64> categoryId, QString description, double amount,
                                            QString operation)
{
    // done starts false, so a request that throws yields false once the failure is logged.
    bool done = false;
    try {
        done = co_await ApiService::postEntries(categoryId, description, amount, operation);
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Register entry failed: %1").arg(QString::fromUtf8(error.what())));
    }
    co_return done;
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
    // The bool is the service's own answer; a failed request throws instead of returning false.
    co_return co_await ApiService::cancelEntry(entryId);
}
