#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <QCoroTask>

#include "platform/json.h"

// A payment method of the payment dialog.
struct Payment
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static Payment fromJson(const Json &map);

    bool operator==(const Payment &) const = default;
};

// Completes with the list; one bad element fails it.
QCoro::Task<QList<Payment>> paymentFromJsonArray(Json list);
