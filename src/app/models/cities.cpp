/*
 * Reads a city of an address (its id and name) from a server map, and a JSON list of cities in
 * order.
 */
#include "app/models/cities.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

City City::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "City");
    City record;
    record.id = JsonReader::integer(map, "id");
    record.name = JsonReader::text(map, "name");
    return record;
}

QList<City> citiesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<City>(list);
}
