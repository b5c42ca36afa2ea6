/*
 * Converts a professional between the server map and the struct. fromJson reads each field
 * optionally, and toJson writes the same six keys back, with null for each empty field, so the key
 * set survives a round trip.
 */
#include "app/models/professional.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

// An empty optional becomes a JSON null instead of an absent key.
Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

} // namespace

Professional Professional::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Professional");
    Professional professional;
    professional.id = JsonReader::integer(map, "id");
    professional.name = JsonReader::text(map, "name");
    professional.profile = JsonReader::text(map, "profile");
    professional.avatarUrl = JsonReader::text(map, "avatar_url");
    professional.email = JsonReader::text(map, "email");
    professional.username = JsonReader::text(map, "username");
    return professional;
}

Json Professional::toJson() const
{
    Json map = Json::object();
    // The id key is always written, as null when id is empty.
    map["id"] = id ? Json(*id) : Json();
    map["name"] = textOrNull(name);
    map["profile"] = textOrNull(profile);
    map["avatar_url"] = textOrNull(avatarUrl);
    map["email"] = textOrNull(email);
    map["username"] = textOrNull(username);
    return map;
}

QList<Professional> professionalsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Professional>(list);
}
