#pragma once

#include <QTest>
#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "services/api_error.h"

// Runs a coroutine to its end inside a test and keeps what it gave: the
// value, or the ApiError (or other exception) that it raised.
template<typename T>
struct TaskOutcome {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    bool finished = false;
    std::optional<Value> value;
    std::optional<ApiError> error;
    std::exception_ptr otherError;

    bool succeeded() const { return finished && value.has_value(); }
};

namespace detail {

template<typename T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (const ApiError &error) {
        outcome->error = error;
    } catch (...) {
        outcome->otherError = std::current_exception();
    }
    outcome->finished = true;
}

} // namespace detail

template<typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 15000)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    auto driver = detail::driveTask<T>(std::move(task), outcome);
    if (!QTest::qWaitFor([&] { return outcome->finished; }, timeoutMs))
        qWarning("runTask: the coroutine did not finish in time");
    return *outcome;
}
