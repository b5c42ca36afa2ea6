#include "app/models/position_payment.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

// The server's value as text: a text itself, any other kind its JSON text.
std::optional<QString> textFormOf(const Json &map, const char *key)
{
    if (!JsonReader::hasValue(map, key))
        return std::nullopt;
    return JsonReader::textForm(map, key);
}

std::optional<qint64> integerOrNone(const Json &map, const char *key)
{
    try {
        return JsonReader::integer(map, key);
    } catch (const ModelError &) {
        return std::nullopt;
    }
}

} // namespace

// One entry of odd kinds must not hide the whole position: the entry is held
// as the server sent it, and a total that is no number shows as unreadable.
PositionPayment PositionPayment::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "PositionPayment");
    PositionPayment payment;
    payment.id = integerOrNone(map, "id");
    payment.name = textFormOf(map, "name");
    payment.total = textFormOf(map, "total");
    return payment;
}

QList<PositionPayment> positionPaymentsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<PositionPayment>(list);
}
