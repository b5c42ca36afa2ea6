/*
 * Reads a card brand offered for instalments (its id, name and image URL) from a server map, and a
 * JSON list of brands in order.
 */
#include "app/models/credit.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Credit Credit::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Credit");
    Credit record;
    record.id = JsonReader::integer(map, "id");
    record.name = JsonReader::text(map, "name");
    record.imageUrl = JsonReader::text(map, "image_url");
    return record;
}

QList<Credit> creditFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Credit>(list);
}
