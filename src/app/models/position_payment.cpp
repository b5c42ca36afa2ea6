#include "app/models/position_payment.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

PositionPayment PositionPayment::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "PositionPayment");
    PositionPayment payment;
    payment.id = JsonReader::integer(map, "id");
    payment.name = JsonReader::text(map, "name");
    payment.total = JsonReader::decimalText(map, "total");
    return payment;
}

QList<PositionPayment> positionPaymentsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<PositionPayment>(list);
}
