#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include "app/controllers/application_controller.h"

// Asks the back office to e-mail the operator how to set a new password.
class ForgetPasswordController : public ApplicationController
{
    Q_OBJECT
public:
    static std::shared_ptr<ForgetPasswordController> create();

    // Whether the back office took the request.
    QCoro::Task<bool> submit(QString email);

protected:
    using ApplicationController::ApplicationController;
};
