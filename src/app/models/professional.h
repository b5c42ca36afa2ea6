#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A user of the unit: an operator, a salesman or a professional who performs services.
struct Professional
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> profile;   // "PROFESSIONAL" marks a user who performs services
    std::optional<QString> avatarUrl;
    std::optional<QString> email;
    std::optional<QString> username;

    static Professional fromJson(const Json &map);
    Json toJson() const;

    bool operator==(const Professional &) const = default;
};

QList<Professional> professionalsFromJsonArray(const Json &list);
