#include "app/controllers/costomer_controller.h"

std::shared_ptr<CostomerController> CostomerController::create()
{
    return std::shared_ptr<CostomerController>(new CostomerController);
}

QCoro::Task<> CostomerController::create(Values values)
{
    co_await ApiService::postCustumers(std::move(values));
}

QCoro::Task<> CostomerController::updateCustomer(qint64 customerId, Values values)
{
    co_await ApiService::updateCustomers(customerId, std::move(values));
}

QCoro::Task<QList<Customer>> CostomerController::search(QString text)
{
    co_return co_await ApiService::getCustomers(std::move(text));
}

QCoro::Task<CustomerDetails> CostomerController::details(qint64 customerId)
{
    co_return co_await ApiService::getCustomerById(customerId);
}

QCoro::Task<Sale> CostomerController::sale(qint64 saleId)
{
    co_return co_await ApiService::saleShow(saleId);
}
