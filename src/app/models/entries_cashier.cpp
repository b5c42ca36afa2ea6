/*
 * Decodes an open-register entry from a server map, and lists of such entries, through JsonReader.
 * Where the server sends nothing it fills display fallbacks: "-" for a missing category, payment
 * method or description, and "0.0" for a missing amount.
 */
#include "app/models/entries_cashier.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

// The "name" of the map under key; "-" when the key is absent or null.
std::optional<QString> nameOrDash(const Json &map, const char *key)
{
    if (!JsonReader::hasValue(map, key))
        return QStringLiteral("-");
    // A present value that isn't a map raises ModelError through requiredMap.
    return JsonReader::text(JsonReader::requiredMap(map, key), "name");
}

std::optional<bool> flagText(const Json &map, const char *key)
{
    const Json &value = JsonReader::value(map, key);
    // Only JSON strings match these; a JSON true or false, like any other value, gives none.
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

} // namespace

EntriesCashier EntriesCashier::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "EntriesCashier");
    EntriesCashier record;
    record.id = JsonReader::integer(map, "id");
    record.saleId = JsonReader::integer(map, "sale_id");
    // A numeric amount keeps the JSON writer's text, so 12.5 becomes "12.5".
    record.amountValue = JsonReader::decimalText(map, "amount").value_or(QStringLiteral("0.0"));
    record.category = nameOrDash(map, "category");
    record.paymentMethod = nameOrDash(map, "payment_method");
    record.createdBy = JsonReader::text(JsonReader::requiredMap(map, "created_by"), "name");
    record.description = JsonReader::text(map, "description").value_or(QStringLiteral("-"));
    record.operation = JsonReader::text(map, "operation");
    record.isSale = flagText(map, "is_sale");
    record.canDelete = flagText(map, "can_delete");
    record.createdAt = JsonReader::requiredPatternDateTime(map, "created_at");
    return record;
}

QList<EntriesCashier> entriesCashierFromJsonArray(const Json &list)
{
    return JsonReader::listOf<EntriesCashier>(list);
}
