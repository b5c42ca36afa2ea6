/*
 * Declares Statie, whose members are all optional, and the helper that turns a JSON array into a
 * list of them.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A federative unit of an address.
struct Statie
{
    std::optional<qint64> id;
    std::optional<QString> shortName; // UF
    std::optional<QString> fullName;

    static Statie fromJson(const Json &map);

    bool operator==(const Statie &) const = default;
};

QList<Statie> statesFromJsonArray(const Json &list);
