#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// The way a customer came to know the unit.
struct Channel
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static Channel fromJson(const Json &map);

    bool operator==(const Channel &) const = default;
};

QList<Channel> channelsFromJsonArray(const Json &list);
