/*
 * Sends the password-reminder request and turns its outcome into a bool. It answers true once the
 * call returns, and false after a std::exception, which is logged with its text.
 */
#include "app/controllers/forget_password_controller.h"

#include "platform/log.h"
#include "services/api_service.h"
#include "services/session.h"

std::shared_ptr<ForgetPasswordController> ForgetPasswordController::create()
{
    // The base is built on the session singleton.
    return std::shared_ptr<ForgetPasswordController>(new ForgetPasswordController(Session::instance()));
}

QCoro::Task<bool> ForgetPasswordController::submit(QString email)
{
    try {
        co_await ApiService::forgetPassword(email);
        co_return true;
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Password reminder failed: %1").arg(QString::fromUtf8(error.what())));
    }
    co_return false;
}
