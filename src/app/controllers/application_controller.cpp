#include "app/controllers/application_controller.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include "app/models/model_error.h"
#include "platform/local_store.h"
#include "platform/log.h"
#include "services/api_error.h"
#include "services/api_service.h"
#include "services/store_policy.h"

namespace {

std::optional<qint64> storedInteger(const QString &key)
{
    const Json value = StorePolicy::store().read(key);
    if (value.is_number_integer())
        return value.get<qint64>();
    return std::nullopt;
}

} // namespace

ApplicationController::ApplicationController(QObject *parent)
    : Controller(parent)
{
}

QList<Company> ApplicationController::getCompanies()
{
    if (m_companies)
        return *m_companies;
    const Json stored = StorePolicy::store().read(QStringLiteral("companies"));
    if (!stored.is_array()) {
        Log::warning(QStringLiteral("The stored companies are not a list"));
        return {};
    }
    try {
        m_companies = companiesFromJsonArray(stored);
    } catch (const ModelError &error) {
        Log::warning(QStringLiteral("The stored companies cannot be read: %1").arg(QString::fromStdString(error.what())));
        return {};
    }
    return *m_companies;
}

std::optional<qint64> ApplicationController::getCompanyId()
{
    if (!m_companyId)
        m_companyId = storedInteger(QStringLiteral("companyId"));
    return *m_companyId;
}

void ApplicationController::setCompanyId(qint64 id)
{
    StorePolicy::store().write(QStringLiteral("companyId"), id);
    m_companyId = std::optional<qint64>(id);
}

std::optional<QList<Professional>> ApplicationController::getOperators()
{
    if (m_operators)
        return *m_operators;
    const Json stored = StorePolicy::store().read(QStringLiteral("professionals"));
    std::optional<QList<Professional>> operators;
    if (stored.is_array()) {
        try {
            operators = professionalsFromJsonArray(stored);
        } catch (const ModelError &error) {
            Log::warning(QStringLiteral("The stored professionals cannot be read: %1")
                             .arg(QString::fromStdString(error.what())));
        }
    }
    m_operators = operators;
    return operators;
}

std::optional<qint64> ApplicationController::getOperatorId()
{
    if (!m_operatorId)
        m_operatorId = storedInteger(QStringLiteral("operatorId"));
    return *m_operatorId;
}

QCoro::Task<bool> ApplicationController::changeCompany(qint64 id)
{
    QPointer<ApplicationController> self(this);
    update();
    bool changed = false;
    try {
        changed = co_await ApiService::postChangeCompany(id);
    } catch (const ApiError &error) {
        Log::warning(QStringLiteral("Company change failed: %1").arg(error.message()));
    }
    if (!self)
        co_return changed;
    if (changed)
        emit companyChanged();
    else
        emit companyChangeFailed();
    if (self)
        update();
    co_return changed;
}
