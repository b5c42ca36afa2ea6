/*
 * The calendar's controller: a factory and two reads, each awaiting one API service request and
 * passing its list, or its error, straight back.
 */
#include "app/controllers/schedule_controller.h"

#include "services/api_service.h"

// Built with new rather than std::make_shared, because the constructor is protected.
std::shared_ptr<ScheduleController> ScheduleController::create()
{
    return std::shared_ptr<ScheduleController>(new ScheduleController);
}

QCoro::Task<QList<AppoitmentModel>> ScheduleController::appointments()
{
    co_return co_await ApiService::getAppointments();
}

QCoro::Task<QList<Professional>> ScheduleController::users()
{
    co_return co_await ApiService::getProfessionals();
}
