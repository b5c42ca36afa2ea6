#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/json.h"

// The answer of the open-register check. The back-office client builds the record
// with id -1 when no register is open; it is never read from JSON.
struct CheckCashier
{
    std::optional<qint64> id;
    std::optional<QDateTime> createdAt;
    std::optional<QString> startAmount;

    static CheckCashier fromJson(const Json &map);

    bool operator==(const CheckCashier &) const = default;
};
