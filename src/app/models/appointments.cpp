/*
 * Reads one appointment, or one entry of an appointment's history, from a server map field by
 * field. It also reads a JSON list into such records, in order.
 */
#include "app/models/appointments.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

AppoitmentModel AppoitmentModel::fromJson(const Json &map)
{
    // The map check comes before any field is read, and the type name is passed along with it.
    JsonReader::requireMap(map, "AppoitmentModel");
    AppoitmentModel record;
    record.id = JsonReader::integer(map, "id");
    record.customerId = JsonReader::integer(map, "customer_id");
    record.customerName = JsonReader::text(map, "customer_name");
    record.customerTaxId = JsonReader::text(map, "customer_federal_tax_id");
    record.customerEmail = JsonReader::text(map, "customer_email");
    record.customerPhone = JsonReader::text(map, "customer_phone");
    record.professionalId = JsonReader::integer(map, "professional_id");
    record.serviceId = JsonReader::integer(map, "service_id");
    record.note = JsonReader::text(map, "note");
    record.status = JsonReader::text(map, "status");
    // The start, end and deletion times stay as the server's texts, while the creation time is
    // parsed into a date-time.
    record.startedAt = JsonReader::text(map, "started_at");
    record.endedAt = JsonReader::text(map, "ended_at");
    record.deletedAt = JsonReader::text(map, "deleted_at");
    record.createdById = JsonReader::integer(map, "created_by_id");
    record.updatedById = JsonReader::integer(map, "updated_by_id");
    record.userName = JsonReader::text(map, "user_name");
    record.changesText = JsonReader::text(map, "changes_to_text");
    // Only this field is read through the required reader, so it alone is not optional in the
    // model.
    record.createdAt = JsonReader::requiredPatternDateTime(map, "created_at");
    return record;
}

QList<AppoitmentModel> appointementsFromJsonArray(const Json &list)
{
    // Each element of the list goes through AppoitmentModel::fromJson.
    return JsonReader::listOf<AppoitmentModel>(list);
}
