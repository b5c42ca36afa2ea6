#include "app/models/sale_item.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

SaleItem SaleItem::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "SaleItem");
    SaleItem item;
    item.id = JsonReader::integer(map, "id");
    item.quantity = JsonReader::requiredText(map, "qty");
    item.itemType = JsonReader::text(map, "item_type");
    item.itemName = JsonReader::text(map, "item_name");
    item.itemId = JsonReader::integer(map, "item_id");
    item.price = JsonReader::textOrZero(map, "price");
    item.subtotal = JsonReader::textOrZero(map, "subtotal");
    item.discount = JsonReader::textOrZero(map, "discount");
    item.usedPoints = JsonReader::integer(map, "used_points");
    item.discountReason = JsonReader::text(map, "discount_reason");
    item.measurementId = JsonReader::text(map, "measurement_id");
    item.parentId = JsonReader::integer(map, "parent_id");
    return item;
}

QList<SaleItem> saleItemsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<SaleItem>(list);
}
