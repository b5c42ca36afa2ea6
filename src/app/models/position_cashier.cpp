/*
 * Builds a register position from a server map. Most amounts keep the server's decimal text
 * through decimalText. pickup, end amount and deposit fall back to "0.0" when they are absent.
 * total is kept in its text form whatever kind arrives.
 */
#include "app/models/position_cashier.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

PositionCashier PositionCashier::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "PositionCashier");
    const QString zero = QStringLiteral("0.0");
    PositionCashier record;
    record.id = JsonReader::integer(map, "id");
    // opened_by must be a map, or requiredMap raises; only the name inside it is kept.
    record.openedBy = JsonReader::text(JsonReader::requiredMap(map, "opened_by"), "name");
    record.startAmount = JsonReader::decimalText(map, "start_amount");
    record.outgoing = JsonReader::decimalText(map, "outgoing");
    record.pickup = JsonReader::decimalText(map, "pickup").value_or(zero);
    record.complement = JsonReader::decimalText(map, "complement");
    record.total = JsonReader::textForm(map, "total");
    record.endAmount = JsonReader::decimalText(map, "end_amount").value_or(zero);
    record.closing = JsonReader::decimalText(map, "closing");
    record.deposit = JsonReader::decimalText(map, "deposit").value_or(zero);
    record.note = JsonReader::text(map, "note");
    // The result of this call is dropped: it only enforces that payments is present and that it
    // holds maps only. recordList then builds the entries.
    JsonReader::requiredListOfMaps(map, "payments");
    record.payments = JsonReader::recordList<PositionPayment>(map, "payments");
    record.createdAt = JsonReader::text(map, "created_at");
    record.updatedAt = JsonReader::text(map, "updated_at");
    record.closedAt = JsonReader::text(map, "closed_at");
    return record;
}

QList<PositionCashier> positionFromJsonArray(const Json &list)
{
    return JsonReader::listOf<PositionCashier>(list);
}
