/*
 * Builds a Service from one JSON map through JsonReader. requireMap is called with the type's name
 * before any field is read, and each key then fills its own optional member. servicesFromJsonArray
 * applies the same conversion to each element of an array through listOf.
 */
#include "app/models/services.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Service Service::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Service");
    Service record;
    record.id = JsonReader::integer(map, "id");
    record.available = JsonReader::integer(map, "available");
    record.name = JsonReader::text(map, "name");
    // The price is read with decimalText and kept as text, not converted to a number.
    record.amount = JsonReader::decimalText(map, "amount");
    record.originId = JsonReader::text(map, "origin_id");
    record.photoUrl = JsonReader::text(map, "photo_url");
    record.ncm = JsonReader::text(map, "ncm");
    record.cfop = JsonReader::text(map, "cfop");
    record.measurementId = JsonReader::text(map, "measurement_id");
    record.csosn = JsonReader::text(map, "csosn_id");
    record.pis = JsonReader::text(map, "pis_id");
    record.cofins = JsonReader::text(map, "cofins_id");
    record.courtesyId = JsonReader::integer(map, "courtesy_id");
    return record;
}

QList<Service> servicesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Service>(list);
}
