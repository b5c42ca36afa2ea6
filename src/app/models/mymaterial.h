/*
 * Declares a material in stock whose four fields are all optional, filled by fromJson, and a
 * reader for a JSON list of such materials.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A material in stock.
struct Mymaterial
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> available;
    std::optional<qint64> minimumQuantity;

    static Mymaterial fromJson(const Json &map);

    // Defaulted equality compares all four optionals, so an absent field differs from any present
    // value.
    bool operator==(const Mymaterial &) const = default;
};

QList<Mymaterial> mymaterialsFromJsonArray(const Json &list);
