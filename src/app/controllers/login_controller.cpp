/*
 * Signs in through ApiService and logs any std::exception it raises. On failure it also signs out
 * before answering no value; on success it answers the session's stored companies.
 */
#include "app/controllers/login_controller.h"

#include "platform/log.h"
#include "services/api_service.h"
#include "services/session.h"

std::shared_ptr<LoginController> LoginController::create()
{
    return std::shared_ptr<LoginController>(new LoginController);
}

QCoro::Task<std::optional<QList<Company>>> LoginController::submit(QString user, QString password)
{
    bool signedIn = false;
    try {
        co_await ApiService::signin(user, password);
        signedIn = true;
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("Sign-in failed: %1").arg(QString::fromUtf8(error.what())));
    }
    // The sign-out happens outside the catch block because co_await cannot appear inside a
    // handler.
    if (!signedIn) {
        co_await ApiService::signout();
        co_return std::nullopt;
    }
    co_return Session::instance().companies();
}
