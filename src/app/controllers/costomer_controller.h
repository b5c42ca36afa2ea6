#pragma once

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/cep_address.h"
#include "app/models/channels.h"
#include "app/models/cities.h"
#include "app/models/customer_details.h"
#include "app/models/customers.h"
#include "app/models/sale.h"
#include "app/models/state.h"
#include "services/api_service.h"

// Creates, updates and finds customers on the back office.
class CostomerController : public Controller
{
    Q_OBJECT
public:
    using Values = ApiService::CustomerValues;

    static std::shared_ptr<CostomerController> create();

    // Each raises the request's error; the dialog that asked opens the outcome.
    QCoro::Task<> create(Values values);
    QCoro::Task<> updateCustomer(qint64 customerId, Values values);

    // The reads of the customers screen. Each raises the request's error; the
    // screen that asked decides what it shows.
    QCoro::Task<QList<Customer>> search(QString text);
    // One customer with its last sales.
    QCoro::Task<CustomerDetails> details(qint64 customerId);
    QCoro::Task<Sale> sale(qint64 saleId);

    // The reads of the customer dialog: its choices and the postal-code
    // lookup (no address when the service has no such code). Each raises the
    // request's error.
    QCoro::Task<QList<Statie>> states();
    QCoro::Task<QList<Channel>> channels();
    QCoro::Task<QList<City>> cities(qint64 stateId);
    QCoro::Task<std::optional<CepAddress>> buscarCep(QString cep);

protected:
    using Controller::Controller;
};
