#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

#include "app/controllers/controller.h"
#include "app/models/product.h"

// The unit's stock: its products, and adjustments of a whole quantity of one
// item that enters or leaves the stock, with a reason.
class AdjustController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<AdjustController> create();

    // Sends the adjustment of itemId; operation is "true" for an entry and
    // "false" for an exit. Raises the request's error; the screen that asked
    // opens the outcome.
    QCoro::Task<> create(qint64 itemId, QString reason, QString operation, qint64 quantity);
    // The stock products; raises the request's error.
    QCoro::Task<QList<Product>> products();

protected:
    using Controller::Controller;
};
