/*
 * Forwards the report reads to ApiService, passing the dates of the sales-per-professional request
 * in the order the service takes them; errors reach the caller.
 */
#include "app/controllers/report_controller.h"

#include "services/api_service.h"

std::shared_ptr<ReportController> ReportController::create()
{
    return std::shared_ptr<ReportController>(new ReportController);
}

QCoro::Task<QList<SalePerProfessional>> ReportController::salesPerProfessional(QDateTime start, QDateTime end)
{
    // The service takes the end first.
    co_return co_await ApiService::getSalesPerProfessional(std::move(end), std::move(start));
}

QCoro::Task<QList<Payment>> ReportController::paymentMethods()
{
    co_return co_await ApiService::getPayment();
}
