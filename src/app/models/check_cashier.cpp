/*
 * Reads the open-register check from a server map: its id, its opening time and its start amount
 * as decimal text.
 */
#include "app/models/check_cashier.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

CheckCashier CheckCashier::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "CheckCashier");
    CheckCashier record;
    record.id = JsonReader::integer(map, "id");
    // The opening time goes through the optional date-time reader.
    record.createdAt = JsonReader::patternDateTime(map, "created_at");
    record.startAmount = JsonReader::decimalText(map, "start_amount");
    return record;
}
