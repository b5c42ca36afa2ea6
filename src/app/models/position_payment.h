#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A register position's total for one payment method. The total stays text.
struct PositionPayment
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> total;

    static PositionPayment fromJson(const Json &map);

    bool operator==(const PositionPayment &) const = default;
};

QList<PositionPayment> positionPaymentsFromJsonArray(const Json &list);
