#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "app/controllers/controller.h"
#include "app/models/check_cashier.h"
#include "app/models/itens.h"
#include "app/models/position_cashier.h"
#include "app/models/product.h"
#include "app/models/professional.h"

// The back-office reads of the sales counter and its pickers: the catalogue,
// the professionals, a product by barcode and the open register. Each one
// raises the request's error; the screen that asked decides what it shows.
class CounterController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<CounterController> create();

    QCoro::Task<QList<Item>> fetchItems(std::optional<QString> search = std::nullopt);
    QCoro::Task<QList<Professional>> fetchProfessionals();
    QCoro::Task<QList<Product>> fetchProductBarCode(qint64 barcode);
    QCoro::Task<QList<CheckCashier>> checkCashier();
    QCoro::Task<QList<PositionCashier>> cashierPosition(qint64 cashierId);

    // The position of a register, asked after a fresh check: no value when the
    // register has closed since (the check answers no open register).
    struct RegisterPosition {
        QList<PositionCashier> position;
        QList<CheckCashier> check;
    };
    QCoro::Task<std::optional<RegisterPosition>> positionIfStillOpen(qint64 cashierId);

protected:
    using Controller::Controller;
};
