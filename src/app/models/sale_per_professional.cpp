/*
 * Reads one row of the sales-per-professional report: the totals as reals and a payments list of
 * bare amounts.
 */
#include "app/models/sale_per_professional.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

SalePerProfessional SalePerProfessional::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "SalePerProfessional");
    SalePerProfessional record;
    record.professionalName = JsonReader::text(map, "professional_name");
    record.salesCount = JsonReader::integer(map, "sales_count");
    record.servicesTotal = JsonReader::real(map, "services_total");
    record.productsTotal = JsonReader::real(map, "products_total");
    record.productsServicesTotal = JsonReader::real(map, "products_services_total");
    // An absent or null payments key gives an empty list. Each element is a bare amount, not a
    // map, and is read by ReportPayment::fromJson.
    record.payments = JsonReader::recordList<ReportPayment>(map, "payments");
    return record;
}

QList<SalePerProfessional> salesProfissionalFromJsonArray(const Json &list)
{
    return JsonReader::listOf<SalePerProfessional>(list);
}
