/*
 * Reads a payment method from a server map, keeping only its id and name, and reads a list of
 * them, where one bad element fails the list.
 */
#include "app/models/payments_methods.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Payment Payment::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Payment");
    Payment record;
    record.id = JsonReader::integer(map, "id");
    record.name = JsonReader::text(map, "name");
    return record;
}

QList<Payment> paymentFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Payment>(list);
}
