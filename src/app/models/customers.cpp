/*
 * Builds a Customer from one server map, and a list of customers, on top of JsonReader's getters,
 * which raise ModelError on a wrong kind. The helpers flatten nested values: city and state become
 * ids, country a name, e-mails and phones their first entry, and channel an id or 0. Absent or
 * null keys leave the optional fields empty.
 */
#include "app/models/customers.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

// The id of the nested map under key, or the value under key itself; an integer either way.
std::optional<qint64> nestedId(const Json &map, const char *key)
{
    const Json &value = JsonReader::value(map, key);
    // For example "city": {"id": 5} and "city": 5 both give 5; a nested map without "id" gives
    // none, and a text raises ModelError.
    return value.is_object() ? JsonReader::integer(value, "id") : JsonReader::integer(map, key);
}

// The text under field of the first element of a non-empty list; "" otherwise.
std::optional<QString> firstOf(const Json &map, const char *key, const char *field)
{
    const Json &list = JsonReader::value(map, key);
    // An absent key, a non-list or an empty list gives "" rather than none, matching the struct's
    // defaults.
    if (!list.is_array() || list.empty())
        return QStringLiteral("");
    const Json &first = list.front();
    JsonReader::requireMap(first, key);
    return JsonReader::text(first, field);
}

// A map under "country" gives its "name"; otherwise "country" itself must be text or absent.
std::optional<QString> readCountry(const Json &map)
{
    const Json &country = JsonReader::value(map, "country");
    return country.is_object() ? JsonReader::text(country, "name") : JsonReader::text(map, "country");
}

std::optional<qint64> readChannel(const Json &map)
{
    const Json &channel = JsonReader::value(map, "channel");
    // Only a non-empty map is read; any other value, including an empty map, yields 0.
    if (channel.is_object() && !channel.empty())
        return JsonReader::integer(channel, "id");
    return 0;
}

} // namespace

Customer Customer::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Customer");
    Customer record;
    record.id = JsonReader::integer(map, "id");
    record.shortName = JsonReader::text(map, "short_name");
    record.zip = JsonReader::text(map, "zip");
    record.address = JsonReader::text(map, "address");
    record.addressNumber = JsonReader::text(map, "address_number");
    record.neighborhood = JsonReader::text(map, "neighborhood");
    record.complement = JsonReader::text(map, "complement");
    record.cityId = nestedId(map, "city");
    record.stateId = nestedId(map, "state");
    record.country = readCountry(map);
    record.email = firstOf(map, "emails", "address");
    record.phone = firstOf(map, "phones", "number");
    record.gender = JsonReader::text(map, "gender");
    // birthDate isn't optional, so absent or null becomes "".
    record.birthDate = JsonReader::text(map, "birthdate").value_or(QStringLiteral(""));
    record.federalTaxId = JsonReader::text(map, "federal_tax_id");
    record.contributorType = JsonReader::text(map, "contributor_type");
    record.channelId = readChannel(map);
    return record;
}

QList<Customer> custumersFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Customer>(list);
}
