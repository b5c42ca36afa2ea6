#pragma once

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/cashier.h"
#include "app/models/check_cashier.h"
#include "app/models/position_cashier.h"
#include "app/models/sale.h"

// Opens a register, changes its start amount and closes it on the back
// office, and reads the register's own lists. Each change tells whether the
// server confirmed it (a failure is logged); the screen that asked shows the
// outcome.
class CashierController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<CashierController> create();

    QCoro::Task<bool> create(double startAmount);
    QCoro::Task<bool> newStartAmount(qint64 cashierId, double startAmount);
    // The store says that no register is open only once the server has
    // confirmed the close.
    QCoro::Task<bool> closeCashier(double deposit, double endAmount);

    // A fresh open-register check. Raises the request's error, as every
    // read of a controller does; the screen that asked decides what it shows.
    QCoro::Task<QList<CheckCashier>> checkCashier();
    // The sales of a register; raises the request's error.
    QCoro::Task<QList<Sale>> salesOfCashier(qint64 cashierId);
    // The unit's registers, in the server's order; raises the request's error.
    QCoro::Task<QList<Cashier>> cashiers();
    // The position of a register; raises the request's error.
    QCoro::Task<QList<PositionCashier>> position(qint64 cashierId);
    // Reopens the last closed register; false or the request's error when it could not.
    QCoro::Task<bool> reopen();

protected:
    using Controller::Controller;
};
