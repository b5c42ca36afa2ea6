/*
 * Builds a Mymaterial from one server record map. requireMap rejects anything that is not a map;
 * after that each key is read optionally, so an absent or null key leaves its field empty.
 */
#include "app/models/mymaterial.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Mymaterial Mymaterial::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Mymaterial");
    Mymaterial record;
    record.id = JsonReader::integer(map, "id");
    record.name = JsonReader::text(map, "name");
    record.available = JsonReader::integer(map, "available");
    record.minimumQuantity = JsonReader::integer(map, "minimum_quantity");
    return record;
}

QList<Mymaterial> mymaterialsFromJsonArray(const Json &list)
{
    // One element that fails fromJson fails the whole list.
    return JsonReader::listOf<Mymaterial>(list);
}
