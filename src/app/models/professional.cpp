#include "app/models/professional.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

Json orNull(const std::optional<QString> &value)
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
    map["id"] = id ? Json(*id) : Json();
    map["name"] = orNull(name);
    map["profile"] = orNull(profile);
    map["avatar_url"] = orNull(avatarUrl);
    map["email"] = orNull(email);
    map["username"] = orNull(username);
    return map;
}

QList<Professional> professionalsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Professional>(list);
}
