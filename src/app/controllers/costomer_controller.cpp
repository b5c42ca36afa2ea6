/*
 * Forwards each customer-screen and customer-dialog request to ApiService, and the postal-code
 * lookup to CepService. Each method hands back the awaited result unchanged and lets any error
 * reach the caller. The static create builds the controller through the protected constructor and
 * hands it to a shared_ptr.
 */
#include "app/controllers/costomer_controller.h"

#include "services/cep_service.h"

std::shared_ptr<CostomerController> CostomerController::create()
{
    return std::shared_ptr<CostomerController>(new CostomerController);
}

// An overload of the static factory create: this one posts the customer values to the server
// instead of making a controller.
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
    // The search text is moved into the request; an empty text is passed on as it is.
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

QCoro::Task<QList<Statie>> CostomerController::states()
{
    co_return co_await ApiService::getState();
}

QCoro::Task<QList<Channel>> CostomerController::channels()
{
    co_return co_await ApiService::getChannels();
}

QCoro::Task<QList<City>> CostomerController::cities(qint64 stateId)
{
    co_return co_await ApiService::getCity(stateId);
}

QCoro::Task<std::optional<CepAddress>> CostomerController::buscarCep(QString cep)
{
    // The optional comes from CepService as is: no value means that service found no such code.
    co_return co_await CepService::buscarCep(std::move(cep));
}
