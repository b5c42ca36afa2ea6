#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A register position's total for one payment method, as the server sent it:
// each value in its text form (a text itself, another kind its JSON text); an id
// that is not an integer is no id.
struct PositionPayment
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> total;

    static PositionPayment fromJson(const Json &map);

    bool operator==(const PositionPayment &) const = default;
};

QList<PositionPayment> positionPaymentsFromJsonArray(const Json &list);
