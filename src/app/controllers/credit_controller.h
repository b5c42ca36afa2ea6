#pragma once

#include <QCoroTask>
#include <QList>

#include <memory>

#include "app/controllers/controller.h"
#include "app/models/credit.h"

// The card brands offered for instalments.
class CreditController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<CreditController> create();

    // The server's brands; an empty list when the request fails (the failure
    // goes to the console).
    QCoro::Task<QList<Credit>> fetchCredit();

protected:
    using Controller::Controller;
};
