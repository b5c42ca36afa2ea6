#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A service offered by the unit. The price stays text.
struct Service
{
    std::optional<qint64> id;
    std::optional<qint64> available;
    std::optional<QString> name;
    std::optional<QString> amount;   // the price, as text
    std::optional<QString> originId; // text here, unlike Product
    std::optional<QString> photoUrl;
    std::optional<QString> ncm;
    std::optional<QString> cfop;
    std::optional<QString> measurementId;
    std::optional<QString> csosn;
    std::optional<QString> pis;
    std::optional<QString> cofins;
    std::optional<qint64> courtesyId;

    static Service fromJson(const Json &map);

    bool operator==(const Service &) const = default;
};

QList<Service> servicesFromJsonArray(const Json &list);
