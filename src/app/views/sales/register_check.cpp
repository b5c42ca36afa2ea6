/*
 * Runs the open-register check as a coroutine through the counter controller, allowing one at a
 * time under m_checking. It then writes the first answer's id into the session. The coroutine
 * holds the controller by shared pointer and this object by QPointer, so an answer arriving after
 * this object is gone is dropped.
 */
#include "app/views/sales/register_check.h"

#include <QPointer>

#include "app/controllers/controller_action.h"
#include "app/controllers/counter_controller.h"
#include "services/session.h"

RegisterCheck::RegisterCheck(std::shared_ptr<CounterController> controller, QObject *parent)
    : QObject(parent)
    , m_controller(std::move(controller))
{
}

void RegisterCheck::ask()
{
    // A second ask while one runs is ignored, not queued.
    if (m_checking)
        return;
    m_checking = true;
    startWithoutWaiting(m_controller, this, QStringLiteral("Checking the open register"),
                        [](std::shared_ptr<CounterController> controller,
                           QPointer<RegisterCheck> registerCheck) -> QCoro::Task<> {
                            QList<CheckCashier> check;
                            try {
                                check = co_await controller->checkCashier();
                            } catch (...) {
                                if (registerCheck)
                                    registerCheck->m_checking = false;
                                throw;
                            }
                            if (registerCheck)
                                registerCheck->apply(std::move(check));
                        });
}

void RegisterCheck::apply(QList<CheckCashier> check)
{
    m_checking = false;
    m_answer = std::move(check);
    // An empty answer leaves the session's cashier id untouched and emits nothing.
    if (m_answer.isEmpty())
        return;
    // A missing id reads as -1. For example, id 7 sets cashier 7 with no signal, while no id emits
    // noOpenRegister and then sets -1. Receivers of the signal still see the old session value.
    const qint64 id = m_answer.first().id.value_or(-1);
    if (!hasOpenRegister())
        emit noOpenRegister();
    Session::instance().setCashierId(id);
}

bool RegisterCheck::hasOpenRegister() const
{
    return !m_answer.isEmpty() && m_answer.first().id.value_or(-1) >= 0;
}
