/*
 * Decodes a catalogue item from a server map and a list of items. The price keeps its text form,
 * and a combo's components are decoded only when the map carries them.
 */
#include "app/models/itens.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"
#include "app/models/product.h"

namespace {

// A numeric "amount" is taken in its text form; otherwise "price" when given, else "amount".
std::optional<QString> readPrice(const Json &map)
{
    // For example "amount": 12.5 gives "12.5" even when a "price" is present. With "amount":
    // "12.50" and "price": "10", the price "10" wins. With no price, a text or absent amount is
    // used.
    if (JsonReader::value(map, "amount").is_number())
        return JsonReader::decimalText(map, "amount");
    if (JsonReader::hasValue(map, "price"))
        return JsonReader::decimalText(map, "price");
    return JsonReader::decimalText(map, "amount");
}

} // namespace

Item Item::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Item");
    Item item;
    item.id = JsonReader::integer(map, "id");
    item.available = Product::readAvailable(map);
    item.name = JsonReader::text(map, "name");
    item.price = readPrice(map);
    item.originId = JsonReader::integer(map, "origin_id");
    item.photos = JsonReader::text(map, "photos");
    item.ncm = JsonReader::text(map, "ncm_id");
    item.cfop = JsonReader::text(map, "cfop");
    item.unit = JsonReader::text(map, "unit_id");
    item.csosn = JsonReader::text(map, "csosn_id");
    item.pis = JsonReader::text(map, "pis_id");
    item.cofins = JsonReader::text(map, "cofins_id");
    item.weighed = JsonReader::boolean(map, "capture_weight_on_scale");
    item.type = JsonReader::text(map, "type");
    // Absent or null "items" leaves items as none, not an empty list.
    if (JsonReader::hasValue(map, "items"))
        item.items = JsonReader::recordList<ComboComponent>(map, "items");
    return item;
}

QList<Item> itensFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Item>(list);
}
