/*
 * Reads one register of the register history from a server map, and a JSON list of registers in
 * order.
 */
#include "app/models/cashier.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

Cashier Cashier::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Cashier");
    Cashier record;
    record.id = JsonReader::integer(map, "id");
    // Both timestamps are read as required; every other field is optional.
    record.createdAt = JsonReader::requiredPatternDateTime(map, "created_at");
    record.updatedAt = JsonReader::requiredPatternDateTime(map, "updated_at");
    // Amounts are read as decimal text and are kept as text, not numbers.
    record.startAmount = JsonReader::decimalText(map, "start_amount");
    record.totalAmount = JsonReader::decimalText(map, "total_amount");
    record.endAmount = JsonReader::decimalText(map, "end_amount");
    record.openedBy = JsonReader::text(map, "opened_by_name");
    record.closedBy = JsonReader::text(map, "closed_by_name");
    return record;
}

QList<Cashier> cashiersFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Cashier>(list);
}
