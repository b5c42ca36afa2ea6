/*
 * Sends a status change for an appointment by resending all its fields unchanged apart from the
 * status, through a shared outcome handler holding a success and a failure message. canSend is the
 * precondition, and send checks it itself before building anything.
 */
#include "app/views/appointments/appointment_status_change.h"

#include "app/controllers/appointment_controller.h"
#include "app/views/appointments/appointment_clock.h"
#include "app/views/change_outcome.h"

bool AppointmentStatusChange::canSend(const AppoitmentModel &appointment)
{
    return appointment.id && AppointmentClock::instant(appointment.startedAt)
        && AppointmentClock::instant(appointment.endedAt);
}

bool AppointmentStatusChange::send(std::shared_ptr<AppointmentController> controller, Navigator *navigator,
                                   const AppoitmentModel &appointment, const QString &status)
{
    if (!canSend(appointment))
        return false;
    // Both instants exist here because canSend passed; they are converted to UTC before sending.
    const QDateTime start = AppointmentClock::instant(appointment.startedAt)->toUTC();
    const QDateTime end = AppointmentClock::instant(appointment.endedAt)->toUTC();
    // The lambda captures the appointment, status and both instants by value, so the request it
    // builds does not depend on this call's arguments once send returns.
    ChangeOutcome{QStringLiteral("Agendamento concluído com sucesso!"),
                  QStringLiteral("Não foi possível realizar o cadastro!"), std::nullopt}
        .send(std::move(controller), navigator, QStringLiteral("Appointment status change"),
              [appointment, status, start, end](AppointmentController &appointments) {
                  return appointments.updateAppointment(QString::number(*appointment.id),
                                                        appointment.professionalId, appointment.note,
                                                        appointment.customerId, status, appointment.serviceId,
                                                        start, end);
              });
    return true;
}
