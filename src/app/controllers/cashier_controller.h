#pragma once

#include <memory>

#include "app/controllers/controller.h"

// Opens a register and changes its start amount on the back office. Each
// operation returns at once; its outcome opens over the main window (a
// success card, then the sales counter afresh, or the error dialog) and the
// views are notified before and after the request.
class CashierController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<CashierController> create();

    void create(double startAmount);
    void newStartAmount(qint64 cashierId, double startAmount);

protected:
    using Controller::Controller;

private:
    std::shared_ptr<CashierController> self();
};
