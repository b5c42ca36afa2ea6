/*
 * Reads one sale line from a server map. The quantity is a required decimal text, while price,
 * subtotal and discount default to zero. The line is then checked against the LineCents bounds.
 */
#include "app/models/sale_item.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"
#include "platform/line_cents.h"

namespace {

// A line holds at most a million units and R$ 10^9.
void checkLineBounds(const SaleItem &item)
{
    // Quantity times price must give a gross that LineCents accepts, and subtotal and discount
    // must each convert to cents. Any failure raises a single Parse error naming all four keys.
    const auto gross = LineCents::gross(item.quantity, item.price);
    if (!gross || !LineCents::cents(item.subtotal) || !LineCents::cents(item.discount))
        throw ModelError(ModelError::Kind::Parse, "\"qty\", \"price\", \"subtotal\", \"discount\": beyond the line bounds");
}

} // namespace

SaleItem SaleItem::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "SaleItem");
    SaleItem item;
    item.id = JsonReader::integer(map, "id");
    item.quantity = JsonReader::requiredText(map, "qty");
    item.itemType = JsonReader::sharedText(map, "item_type");
    item.itemName = JsonReader::text(map, "item_name");
    item.itemId = JsonReader::integer(map, "item_id");
    item.price = JsonReader::textOrZero(map, "price");
    item.subtotal = JsonReader::textOrZero(map, "subtotal");
    item.discount = JsonReader::textOrZero(map, "discount");
    item.usedPoints = JsonReader::integer(map, "used_points");
    item.discountReason = JsonReader::text(map, "discount_reason");
    item.measurementId = JsonReader::sharedText(map, "measurement_id");
    item.parentId = JsonReader::integer(map, "parent_id");
    // The bounds check comes last because it needs all four amounts already read.
    checkLineBounds(item);
    return item;
}

QList<SaleItem> saleItemsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<SaleItem>(list);
}
