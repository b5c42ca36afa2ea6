#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include "app/controllers/controller.h"

// Signs the operator in and opens what comes next: the company selection
// when the answer lists companies, else the home shell.
class LoginController : public Controller, public std::enable_shared_from_this<LoginController>
{
    Q_OBJECT
public:
    bool isLoading() const { return m_loading; }

    // Does nothing while a sign-in is already under way.
    QCoro::Task<> submit(QString user, QString password);
    void goToForgetPassword();

private:
    bool m_loading = false;
};
