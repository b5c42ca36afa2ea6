/*
 * Decodes a finance entry from a server map, and a list of entries from a server list, field by
 * field through JsonReader. Any wrong kind, or any malformed number or date, raises ModelError.
 */
#include "app/models/entries.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

std::optional<QString> readPaymentMethodName(const Json &map)
{
    const Json &method = JsonReader::value(map, "payment_method");
    if (method.is_object())
        return JsonReader::text(method, "name");
    // Any non-map, absent or null included, falls back to "NDA" instead of raising.
    return QStringLiteral("NDA");
}

} // namespace

Entries Entries::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Entries");
    Entries record;
    record.id = JsonReader::integer(map, "id");
    record.unitId = JsonReader::integer(map, "unit_id");
    record.categoryId = JsonReader::integer(map, "category_id");
    record.createdById = JsonReader::integer(map, "created_by_id");
    record.cashierId = JsonReader::integer(map, "cashier_id");
    record.paymentMethodId = JsonReader::integer(map, "payment_metod_id");
    record.relatableId = JsonReader::integer(map, "relatable_id");
    // The amount may come as a JSON number or as decimal text; both end as a bounded double.
    record.amountValue = JsonReader::numberOrText(map, "amount");
    record.description = JsonReader::text(map, "description");
    record.status = JsonReader::text(map, "status");
    record.relatableType = JsonReader::text(map, "relatable_type");
    record.operation = JsonReader::text(map, "operation");
    record.paymentMethodNameValue = readPaymentMethodName(map);
    record.createdByName = JsonReader::text(map, "created_by_name");
    // These three are required: absent or null raises ModelError, as does a date-time not in
    // yyyy-MM-ddTHH:mm:ss.SSS form.
    record.createdBy = JsonReader::requiredVariantMap(map, "created_by");
    record.createdAt = JsonReader::requiredPatternDateTime(map, "created_at");
    record.updatedAt = JsonReader::requiredPatternDateTime(map, "updated_at");
    record.dueDate = JsonReader::dateOnly(map, "due_date");
    record.deletedAt = JsonReader::patternDateTime(map, "deleted_at");
    return record;
}

QList<Entries> entriesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Entries>(list);
}
