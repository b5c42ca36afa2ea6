#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <QCoroTask>

#include "platform/json.h"

// A card brand offered for instalments.
struct Credit
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> imageUrl;

    static Credit fromJson(const Json &map);

    bool operator==(const Credit &) const = default;
};

// Completes with the list; one bad element fails it.
QCoro::Task<QList<Credit>> creditFromJsonArray(Json list);
