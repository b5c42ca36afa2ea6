#pragma once

#include <QList>
#include <QString>

#include <optional>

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

// The records of the list, in order; one bad element fails it.
QList<Credit> creditFromJsonArray(const Json &list);
