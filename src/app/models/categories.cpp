/*
 * Reads a financial category of a register expense (its id and name) from a server map, and a JSON
 * list of categories.
 */
#include "app/models/categories.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Categorie Categorie::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Categorie");
    Categorie record;
    record.id = JsonReader::integer(map, "id");
    record.name = JsonReader::text(map, "name");
    return record;
}

QList<Categorie> categoriesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Categorie>(list);
}
