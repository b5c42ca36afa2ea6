#include "app/controllers/appointment_controller.h"

#include "platform/log.h"
#include "platform/whole_number_text.h"
#include "services/api_service.h"

namespace {

void logFailure(const char *what, const std::exception &error)
{
    Log::warning(QStringLiteral("%1 failed: %2").arg(QString::fromLatin1(what), QString::fromUtf8(error.what())));
}

} // namespace

std::shared_ptr<AppointmentController> AppointmentController::create()
{
    return std::shared_ptr<AppointmentController>(new AppointmentController);
}

QCoro::Task<bool> AppointmentController::create(std::optional<qint64> professionalId, QString note,
                                                std::optional<qint64> customerId, std::optional<qint64> serviceId,
                                                QDateTime start, QDateTime end)
{
    update();
    bool done = false;
    try {
        done = co_await ApiService::postAppointment(professionalId, note, customerId, serviceId, start, end);
    } catch (const std::exception &error) {
        logFailure("Appointment creation", error);
    }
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
    const std::optional<qint64> id = WholeNumberText::read(appointmentId);
    if (!id) {
        Log::warning(QStringLiteral("Appointment change failed: the id is not a number"));
        update();
        co_return false;
    }
    bool done = false;
    try {
        done = co_await ApiService::updateAppointment(*id, professionalId, note, customerId, status, serviceId,
                                                      start, end);
    } catch (const std::exception &error) {
        logFailure("Appointment change", error);
    }
    update();
    co_return done;
}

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
