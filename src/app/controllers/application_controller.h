#pragma once

#include <QList>
#include <QCoroTask>

#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/company.h"
#include "app/models/professional.h"

class Session;

// Reads the sign-in data through the session, each value cached on its first
// read for the life of this controller.
class ApplicationController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<ApplicationController> create();

    QList<Company> getCompanies();
    std::optional<qint64> getCompanyId();
    void setCompanyId(qint64 id);
    std::optional<QList<Professional>> getOperators();
    std::optional<qint64> getOperatorId();

    // Asks the server to switch the signed-in operator to the company (whose
    // id the caller has already set); true when it agreed. Ends with
    // companyChanged() or companyChangeFailed(); the views are notified
    // before and after. Keeps this controller alive until it ends.
    QCoro::Task<bool> changeCompany(qint64 id);

signals:
    void companyChanged();
    void companyChangeFailed();

protected:
    explicit ApplicationController(Session &session);

private:
    Session &m_session;
    std::optional<QList<Company>> m_companies;
    std::optional<std::optional<QList<Professional>>> m_operators;
    std::optional<std::optional<qint64>> m_companyId;
    std::optional<std::optional<qint64>> m_operatorId;
};
