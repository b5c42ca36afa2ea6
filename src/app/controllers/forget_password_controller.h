#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include "app/controllers/application_controller.h"

// Asks the back office to e-mail the operator how to set a new password.
class ForgetPasswordController : public ApplicationController, public std::enable_shared_from_this<ForgetPasswordController>
{
    Q_OBJECT
public:
    bool isLoading() const { return m_loading; }

    QCoro::Task<> submit(QString email);
    void goToLogin();

private:
    bool m_loading = false;
};
