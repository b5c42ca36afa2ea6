/*
 * A password change is sent to the back office, and any thrown error is logged and reported as
 * false. The controller is built on the session through the inherited constructor.
 */
#include "app/controllers/change_password_controller.h"

#include "platform/log.h"
#include "services/api_service.h"
#include "services/session.h"

std::shared_ptr<ChangePasswordController> ChangePasswordController::create()
{
    return std::shared_ptr<ChangePasswordController>(new ChangePasswordController(Session::instance()));
}

QCoro::Task<bool> ChangePasswordController::submit(QString currentPassword, QString newPassword)
{
    try {
        co_await ApiService::changePassword(currentPassword, newPassword);
        co_return true;
    } catch (const std::exception &error) {
        // Only std::exception is caught here; anything else leaves the coroutine.
        Log::warning(QStringLiteral("Password change failed: %1").arg(QString::fromUtf8(error.what())));
    }
    co_return false;
}
