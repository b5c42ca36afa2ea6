#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A stock product. The price stays text, as the server sends it.
struct Product
{
    std::optional<qint64> id;
    std::optional<double> available;
    std::optional<QString> name;
    std::optional<QString> amount;
    std::optional<qint64> originId;
    std::optional<QString> photos;
    std::optional<QString> ncm;
    std::optional<QString> cfop;
    std::optional<QString> unit;
    std::optional<QString> csosn;
    std::optional<QString> pis;
    std::optional<QString> cofins;
    std::optional<bool> weighed;   // the quantity is a weight captured on the scale

    static Product fromJson(const Json &map);
    // The "available" reading shared with Item: a decimal text, an integer or a real.
    static std::optional<double> readAvailable(const Json &map);

    bool operator==(const Product &) const = default;
};

QList<Product> productsFromJsonArray(const Json &list);
