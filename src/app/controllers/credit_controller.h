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

    // The server's brands. Raises the request's error, as every read of a
    // controller does; the screen that asked decides what it shows.
    QCoro::Task<QList<Credit>> fetchCredit();

protected:
    using Controller::Controller;
};
