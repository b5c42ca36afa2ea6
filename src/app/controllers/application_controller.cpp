/*
 * Sign-in values are read from the session once and kept in optional caches; an empty outer
 * optional means not read yet, so a read that found nothing stays cached too. Changing company
 * goes to the server, notifies the views around the request, and reports the outcome by signal and
 * result.
 */
#include "app/controllers/application_controller.h"

#include <QPointer>

#include "app/models/model_error.h"
#include "platform/log.h"
#include "services/api_service.h"
#include "services/session.h"

std::shared_ptr<ApplicationController> ApplicationController::create()
{
    return std::shared_ptr<ApplicationController>(new ApplicationController(Session::instance()));
}

ApplicationController::ApplicationController(Session &session)
    : m_session(session)
{
}

QList<Company> ApplicationController::getCompanies()
{
    // The first call fills the cache; later calls never consult the session again.
    if (!m_companies)
        m_companies = m_session.companies();
    return *m_companies;
}

std::optional<qint64> ApplicationController::getCompanyId()
{
    if (!m_companyId)
        m_companyId = m_session.companyId();
    return *m_companyId;
}

void ApplicationController::setCompanyId(qint64 id)
{
    m_session.setCompanyId(id);
    // The session is written first and then the cache, so a later getCompanyId returns the new id
    // without rereading.
    m_companyId = std::optional<qint64>(id);
}

std::optional<QList<Professional>> ApplicationController::getOperators()
{
    if (!m_operators)
        m_operators = m_session.professionals();
    return *m_operators;
}

std::optional<qint64> ApplicationController::getOperatorId()
{
    if (!m_operatorId)
        m_operatorId = m_session.operatorId();
    return *m_operatorId;
}

QCoro::Task<bool> ApplicationController::changeCompany(qint64 id)
{
    // The shared pointer keeps this controller alive across the co_await even if its screen is
    // gone.
    const std::shared_ptr<Controller> self = shared_from_this();
    update();
    bool changed = false;
    try {
        changed = co_await ApiService::postChangeCompany(id);
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Company change failed: %1").arg(QString::fromUtf8(error.what())));
    }
    if (changed)
        emit companyChanged();
    else
        emit companyChangeFailed();
    update();
    co_return changed;
}
