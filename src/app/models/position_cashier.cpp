#include "app/models/position_cashier.h"

#include "app/models/json_reader.h"

PositionCashier PositionCashier::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "PositionCashier");
    const QString zero = QStringLiteral("0.0");
    PositionCashier record;
    record.id = JsonReader::integer(map, "id");
    record.openedBy = JsonReader::text(JsonReader::requiredMap(map, "opened_by"), "name");
    record.startAmount = JsonReader::text(map, "start_amount");
    record.outgoing = JsonReader::text(map, "outgoing");
    record.pickup = JsonReader::text(map, "pickup").value_or(zero);
    record.complement = JsonReader::text(map, "complement");
    record.total = JsonReader::textForm(map, "total");
    record.endAmount = JsonReader::text(map, "end_amount").value_or(zero);
    record.closing = JsonReader::text(map, "closing").value_or(zero);
    record.deposit = JsonReader::text(map, "deposit").value_or(zero);
    record.note = JsonReader::text(map, "note");
    record.payments = JsonReader::requiredListOfMaps(map, "payments");
    record.createdAt = JsonReader::text(map, "created_at");
    record.updatedAt = JsonReader::text(map, "updated_at");
    record.closedAt = JsonReader::text(map, "closed_at");
    return record;
}

QList<PositionCashier> positionFromJsonArray(const Json &list)
{
    return JsonReader::listOf<PositionCashier>(list);
}
