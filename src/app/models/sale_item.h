#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A line of a recorded sale.
struct SaleItem
{
    std::optional<qint64> id;
    double quantity = 0.0;                 // "qty", required
    std::optional<QString> itemType;       // "Product" marks a stock product
    std::optional<QString> itemName;
    std::optional<qint64> itemId;
    double price = 0.0;
    double subtotal = 0.0;
    double discount = 0.0;
    std::optional<qint64> usedPoints;
    std::optional<QString> discountReason;
    std::optional<QString> measurementId;
    std::optional<qint64> parentId;        // the combo line of a component

    double amount() const { return price; }

    static SaleItem fromJson(const Json &map);

    bool operator==(const SaleItem &) const = default;
};

QList<SaleItem> saleItemsFromJsonArray(const Json &list);
