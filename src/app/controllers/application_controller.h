#pragma once

#include <QList>
#include <QCoroTask>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/company.h"
#include "app/models/professional.h"

// Reads the sign-in data of the local store, each value cached on its first
// read for the life of this controller.
class ApplicationController : public Controller
{
    Q_OBJECT
public:
    explicit ApplicationController(QObject *parent = nullptr);

    QList<Company> getCompanies();
    std::optional<qint64> getCompanyId();
    void setCompanyId(qint64 id);
    std::optional<QList<Professional>> getOperators();
    std::optional<qint64> getOperatorId();

    // Asks the server to switch the signed-in operator to the company (whose
    // id the caller has already set). Ends with companyChanged() or
    // companyChangeFailed(); the views are notified before and after.
    QCoro::Task<bool> changeCompany(qint64 id);

signals:
    void companyChanged();
    void companyChangeFailed();

private:
    std::optional<QList<Company>> m_companies;
    std::optional<std::optional<QList<Professional>>> m_operators;
    std::optional<std::optional<qint64>> m_companyId;
    std::optional<std::optional<qint64>> m_operatorId;
};
