#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/appointments.h"
#include "app/models/professional.h"
#include "app/models/services.h"

// Creates appointments, changes them (status changes included) and reads what
// the appointment dialogs show. It keeps no data between actions.
class AppointmentController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<AppointmentController> create();

    // Whether the server recorded the new appointment ("SCHEDULED"); a
    // failure is logged.
    QCoro::Task<bool> create(std::optional<qint64> professionalId, QString note, std::optional<qint64> customerId,
                             std::optional<qint64> serviceId, QDateTime start, QDateTime end);
    // Whether the server recorded the change of the appointment whose id is
    // appointmentId (decimal text); a failure is logged.
    QCoro::Task<bool> updateAppointment(QString appointmentId, std::optional<qint64> professionalId,
                                        std::optional<QString> note, std::optional<qint64> customerId,
                                        QString status, std::optional<qint64> serviceId, QDateTime start,
                                        QDateTime end);

    // The reads; each raises the request's error, the screen decides.
    QCoro::Task<QList<AppoitmentModel>> appointments();
    QCoro::Task<QList<Professional>> professionals();
    QCoro::Task<QList<Service>> services();
    QCoro::Task<QList<AppoitmentModel>> history(qint64 appointmentId);

protected:
    using Controller::Controller;
};
