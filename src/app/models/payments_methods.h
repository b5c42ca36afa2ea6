#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A payment method of the payment dialog.
struct Payment
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static Payment fromJson(const Json &map);

    bool operator==(const Payment &) const = default;
};

// The records of the list, in order; one bad element fails it.
QList<Payment> paymentFromJsonArray(const Json &list);
