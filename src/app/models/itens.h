#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/models/combo_component.h"
#include "platform/json.h"

#include <nlohmann/json.hpp> // a member keeps a JSON value

// A sellable catalogue entry: a product, a service or a combo. The price stays text.
struct Item
{
    std::optional<qint64> id;
    std::optional<double> available;
    std::optional<QString> name;
    std::optional<QString> price;
    std::optional<qint64> originId;
    std::optional<QString> photos;
    std::optional<QString> ncm;
    std::optional<QString> cfop;
    std::optional<QString> unit;
    std::optional<QString> csosn;
    std::optional<QString> pis;
    std::optional<QString> cofins;
    std::optional<bool> weighed;
    std::optional<QString> type;   // "Product", "Service" or "Combo"
    std::optional<QList<ComboComponent>> items;   // a combo's components; none when "items" is absent

    static Item fromJson(const Json &map);

    bool operator==(const Item &) const = default;
};

QList<Item> itensFromJsonArray(const Json &list);
