#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include "app/controllers/application_controller.h"

// Changes the signed-in operator's password and shows the outcome.
class ChangePasswordController : public ApplicationController, public std::enable_shared_from_this<ChangePasswordController>
{
    Q_OBJECT
public:
    QCoro::Task<> submit(QString currentPassword, QString newPassword);
};
