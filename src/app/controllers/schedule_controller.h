#pragma once

#include <QCoroTask>
#include <QList>

#include <memory>

#include "app/controllers/controller.h"
#include "app/models/appointments.h"
#include "app/models/professional.h"

// What the appointments calendar reads: the unit's appointments and its users.
class ScheduleController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<ScheduleController> create();

    // Both raise the request's error.
    QCoro::Task<QList<AppoitmentModel>> appointments();
    QCoro::Task<QList<Professional>> users();

protected:
    using Controller::Controller;
};
