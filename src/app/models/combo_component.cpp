/*
 * Reads one combo component. The nested catalogue entry under "item" is flattened into the item
 * fields, and a list reader is included.
 */
#include "app/models/combo_component.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"
#include "app/models/product.h"

ComboComponent ComboComponent::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "ComboComponent");
    ComboComponent component;
    // When no "item" map is read, every item field stays empty, but qty and subtotal are still
    // read from the outer map.
    if (const std::optional<Json> item = JsonReader::map(map, "item")) {
        component.itemId = JsonReader::integer(*item, "id");
        component.itemName = JsonReader::text(*item, "name");
        component.itemType = JsonReader::text(*item, "type");
        component.itemPrice = JsonReader::decimalText(*item, "price");
        // Availability goes through the product model's reader and gives a double, while the price
        // stays as decimal text.
        component.itemAvailable = Product::readAvailable(*item);
    }
    component.qty = JsonReader::decimalText(map, "qty");
    component.subtotal = JsonReader::decimalText(map, "subtotal");
    return component;
}

QList<ComboComponent> comboComponentsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<ComboComponent>(list);
}
