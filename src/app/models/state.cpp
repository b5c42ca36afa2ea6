/*
 * Fills a Statie's id and two names from a JSON map through JsonReader, and converts a whole array
 * element by element with listOf.
 */
#include "app/models/state.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Statie Statie::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Statie");
    Statie record;
    record.id = JsonReader::integer(map, "id");
    record.shortName = JsonReader::text(map, "short_name");
    record.fullName = JsonReader::text(map, "full_name");
    return record;
}

QList<Statie> statesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Statie>(list);
}
