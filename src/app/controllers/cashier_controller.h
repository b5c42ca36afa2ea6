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
// office. Each of these returns at once; its outcome opens over the main
// window (a success card, then the home shell afresh, or the error dialog)
// and the views are notified before and after the request. The register's
// own lists are read through it as well.
class CashierController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<CashierController> create();

    void create(double startAmount);
    void newStartAmount(qint64 cashierId, double startAmount);
    // The store says that no register is open only once the server has
    // confirmed the close.
    void closeCashier(double deposit, double endAmount);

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

private:
    std::shared_ptr<CashierController> self();
};
