#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/company.h"

// Signs the operator in. The sign-in screen opens what comes next from the
// outcome: the company selection when it lists companies, else the home
// shell.
class LoginController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<LoginController> create();

    // The stored companies to choose from (possibly none) once signed in; no
    // value when the sign-in failed, the users list included.
    QCoro::Task<std::optional<QList<Company>>> submit(QString user, QString password);

protected:
    LoginController() = default;
};
