#pragma once

#include <QString>

#include <memory>

#include "app/models/appointments.h"

class AppointmentController;
class Navigator;

// Sends an appointment back with a new status and everything else as the
// server gave it, times as the UTC instants they name. The success card or
// the error dialog opens over navigator once the server answers, whatever
// dialog asked is gone by then.
class AppointmentStatusChange
{
public:
    // False, sending nothing, when the appointment has no id or its times
    // cannot be read.
    static bool send(std::shared_ptr<AppointmentController> controller, Navigator *navigator,
                     const AppoitmentModel &appointment, const QString &status);
    // Whether send would send.
    static bool canSend(const AppoitmentModel &appointment);
};
