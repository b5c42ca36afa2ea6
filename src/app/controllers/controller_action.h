#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "app/controllers/controller.h"

// The one way to start a controller action. The action's body is a coroutine
// taking the controller and the asking screen:
//
//     runAction(m_controller, this, QStringLiteral("Sign-in"),
//               [](std::shared_ptr<LoginController> controller, QPointer<LoginPage> page) -> QCoro::Task<> {
//                   const auto outcome = co_await controller->submit(...);
//                   if (isOnScreen(page))
//                       page->openNext(outcome);
//               });
//
// The helper holds the controller until the body ends, and logs anything the
// body throws with what was being done, so that no failure after a co_await
// goes unseen. The body gets the screen as a QPointer: it is null once the
// screen is gone, and must be checked after every co_await before the screen
// is touched. The body object lives until the action ends, so its captures
// may be used across co_await.
namespace ControllerAction {

// The failure as the console shows it: the server's message of an ApiError,
// else what the exception says.
QString describeFailure(std::exception_ptr error);

// Writes the failure of the action "what" to the console.
void logFailure(const QString &what, std::exception_ptr error);

// What attempt() gives for a request of T: whether it was done for a request
// of nothing or of a confirmation, else its value or none.
template<typename T>
using Attempted = std::conditional_t<std::is_void_v<T> || std::is_same_v<T, bool>, bool, std::optional<T>>;

// A write whose failure the caller only needs to know of: awaits request;
// anything it raises is logged as the failure of "what" and given as false
// (or no value).
template<typename T>
QCoro::Task<Attempted<T>> attempt(QCoro::Task<T> request, QString what)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(request);
            co_return true;
        } else {
            co_return co_await std::move(request);
        }
    } catch (...) {
        logFailure(what, std::current_exception());
    }
    co_return Attempted<T>{};
}

template<typename C, typename Screen, typename Body>
QCoro::Task<> drive(std::shared_ptr<C> controller, QPointer<Screen> screen, QString what, Body body, bool busy)
{
    if (busy)
        controller->setLoading(true);
    try {
        co_await body(controller, screen);
    } catch (...) {
        logFailure(what, std::current_exception());
    }
    if (busy)
        controller->setLoading(false);
}

} // namespace ControllerAction

// Starts an action that sets the controller's loading flag (notifying the
// views) until it ends, however it ends.
template<typename C, typename Screen, typename Body>
void runAction(std::shared_ptr<C> controller, Screen *screen, const QString &what, Body body)
{
    static_assert(std::is_base_of_v<Controller, C>);
    ControllerAction::drive(std::move(controller), QPointer<Screen>(screen), what, std::move(body), true);
}

// Starts work that nobody waits for: the same as runAction without the
// loading flag.
template<typename C, typename Screen, typename Body>
void startWithoutWaiting(std::shared_ptr<C> controller, Screen *screen, const QString &what, Body body)
{
    static_assert(std::is_base_of_v<Controller, C>);
    ControllerAction::drive(std::move(controller), QPointer<Screen>(screen), what, std::move(body), false);
}
