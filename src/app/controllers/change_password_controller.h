#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include "app/controllers/application_controller.h"

// Changes the signed-in operator's password.
class ChangePasswordController : public ApplicationController
{
    Q_OBJECT
public:
    static std::shared_ptr<ChangePasswordController> create();

    // Whether the back office took the new password.
    QCoro::Task<bool> submit(QString currentPassword, QString newPassword);

protected:
    using ApplicationController::ApplicationController;
};
