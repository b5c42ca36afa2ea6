/*
 * Appointment writes notify the views before and after each request and turn any failure into a
 * logged false through ControllerAction::attempt. The reads forward to the API service, and their
 * errors pass through to the caller.
 */
#include "app/controllers/appointment_controller.h"

#include "app/controllers/controller_action.h"
#include "platform/log.h"
#include "platform/whole_number_text.h"
#include "services/api_service.h"

std::shared_ptr<AppointmentController> AppointmentController::create()
{
    return std::shared_ptr<AppointmentController>(new AppointmentController);
}

QCoro::Task<bool> AppointmentController::create(std::optional<qint64> professionalId, QString note,
                                                std::optional<qint64> customerId, std::optional<qint64> serviceId,
                                                QDateTime start, QDateTime end)
{
    // The first update lets the views refresh when the request starts, and the second when it
    // ends.
    update();
    const bool done = co_await ControllerAction::attempt(
        ApiService::postAppointment(professionalId, note, customerId, serviceId, start, end),
        QStringLiteral("Appointment creation"));
    update();
    co_return done;
}

QCoro::Task<bool> AppointmentController::updateAppointment(QString appointmentId,
                                                           std::optional<qint64> professionalId,
                                                           std::optional<QString> note,
                                                           std::optional<qint64> customerId, QString status,
                                                           std::optional<qint64> serviceId, QDateTime start,
                                                           QDateTime end)
{
    update();
    // The id arrives as text and must read as a whole number before any request is made.
    const std::optional<qint64> id = WholeNumberText::read(appointmentId);
    if (!id) {
        Log::warning(QStringLiteral("Appointment change failed: the id is not a number"));
        // The early return also sends the closing update, so the views never miss the end of the
        // action.
        update();
        co_return false;
    }
    // attempt logs anything the request throws as "Appointment change failed" and gives false.
    const bool done = co_await ControllerAction::attempt(
        ApiService::updateAppointment(*id, professionalId, note, customerId, status, serviceId, start, end),
        QStringLiteral("Appointment change"));
    update();
    co_return done;
}

// Unlike the writes, the reads catch nothing.
QCoro::Task<QList<AppoitmentModel>> AppointmentController::appointments()
{
    co_return co_await ApiService::getAppointments();
}

QCoro::Task<QList<Professional>> AppointmentController::professionals()
{
    co_return co_await ApiService::getProfessionals();
}

QCoro::Task<QList<Service>> AppointmentController::services()
{
    co_return co_await ApiService::getServices();
}

QCoro::Task<QList<AppoitmentModel>> AppointmentController::history(qint64 appointmentId)
{
    co_return co_await ApiService::getHistoryAppointment(appointmentId);
}
