/*
 * Declares the city record with its single-map and list readers; its equality compares both
 * fields.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A city of an address.
struct City
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static City fromJson(const Json &map);

    bool operator==(const City &) const = default;
};

QList<City> citiesFromJsonArray(const Json &list);
