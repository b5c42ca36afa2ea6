/*
 * Reads a channel, the way a customer came to know the unit, with its id and name, and a JSON list
 * of channels in order.
 */
#include "app/models/channels.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Channel Channel::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Channel");
    Channel record;
    record.id = JsonReader::integer(map, "id");
    record.name = JsonReader::text(map, "name");
    return record;
}

QList<Channel> channelsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Channel>(list);
}
