#pragma once

#include <QList>

#include <optional>

#include "platform/json.h"

// One amount of a report row's "payments" list. The element is a bare number or
// decimal text, not a map; anything that is not a number gives no amount and
// fails nothing.
struct ReportPayment
{
    std::optional<double> amount;

    static ReportPayment fromJson(const Json &value);

    bool operator==(const ReportPayment &) const = default;
};

QList<ReportPayment> reportPaymentsFromJsonArray(const Json &list);
