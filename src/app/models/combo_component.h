#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A component of a combo: the catalogue entry under "item" (flattened), how many
// of it one combo holds and its share of the combo's price. Amounts stay text.
struct ComboComponent
{
    std::optional<qint64> itemId;          // "item" → "id"
    std::optional<QString> itemName;       // "item" → "name"
    std::optional<QString> itemType;       // "item" → "type"
    std::optional<QString> itemPrice;      // "item" → "price"
    std::optional<double> itemAvailable;   // "item" → "available"
    std::optional<QString> qty;
    std::optional<QString> subtotal;

    static ComboComponent fromJson(const Json &map);

    bool operator==(const ComboComponent &) const = default;
};

QList<ComboComponent> comboComponentsFromJsonArray(const Json &list);
