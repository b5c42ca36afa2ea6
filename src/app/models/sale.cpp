/*
 * Builds Sale records from server maps. Lines and payments are read through their own fromJson,
 * and the customer is accepted either as a nested map or as a bare value. A register's list goes
 * through registerSaleFromJson, which checks the total first. When only the total is unreadable,
 * it rereads the sale from a copy without that key and marks totalRead false. A plain list fails
 * as a whole on any bad element.
 */
#include "app/models/sale.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

namespace {

void readCustomer(const Json &map, Sale &sale)
{
    // A customer map gives the tax id, the short name and the id. Any other value is read as text,
    // stored as both the tax id and the name, and given customer id 0.
    const Json &customer = JsonReader::value(map, "customer");
    if (customer.is_object()) {
        sale.customerTaxId = JsonReader::text(customer, "federal_tax_id");
        sale.customerName = JsonReader::text(customer, "short_name");
        sale.customerId = JsonReader::integer(customer, "id");
        return;
    }
    sale.customerTaxId = JsonReader::text(map, "customer");
    sale.customerName = sale.customerTaxId;
    sale.customerId = 0;
}

// Any ModelError from numberOrText, whether a wrong kind or a bad decimal text, marks the total as
// unreadable.
bool totalIsReadable(const Json &map)
{
    try {
        JsonReader::numberOrText(map, "total");
        return true;
    } catch (const ModelError &) {
        return false;
    }
}

// A sale whose "total" cannot be read, read without it.
Sale saleWithoutTotal(const Json &map)
{
    // Erasing total makes numberOrText see an absent key, so fromJson sets total to 0.0 instead of
    // failing.
    Json rest = map;
    rest.erase("total");
    Sale sale = Sale::fromJson(rest);
    sale.totalRead = false;
    return sale;
}

std::optional<qint64> readCanceledBy(const Json &map)
{
    // Anything but a map, including an absent or null value, gives 0, which matches the field's
    // default.
    const Json &canceledBy = JsonReader::value(map, "canceled_by");
    if (canceledBy.is_object())
        return JsonReader::integer(canceledBy, "id");
    return 0;
}

} // namespace

bool Sale::hasProducts() const
{
    for (const SaleItem &item : saleItems) {
        if (item.itemType == QStringLiteral("Product"))
            return true;
    }
    return false;
}

Sale Sale::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "Sale");
    Sale sale;
    sale.id = JsonReader::integer(map, "id");
    sale.createdById = JsonReader::integer(map, "created_by_id");
    sale.createdAt = JsonReader::patternDateTime(map, "created_at");
    sale.emissionAt = JsonReader::isoDateTime(map, "emission_at");
    sale.status = JsonReader::sharedText(map, "status");
    sale.total = JsonReader::numberOrText(map, "total").value_or(0.0);
    sale.subtotal = JsonReader::numberOrText(map, "subtotal").value_or(0.0);
    sale.discount = JsonReader::numberOrText(map, "discount").value_or(0.0);
    sale.saleItems = JsonReader::recordList<SaleItem>(map, "sale_items");
    sale.salePayments = JsonReader::recordList<SalePayment>(map, "sale_payments");
    readCustomer(map, sale);
    sale.accessKey = JsonReader::text(map, "access_key");
    sale.authorizationXml = JsonReader::text(map, "authorization_xml");
    sale.reasonForCancel = JsonReader::text(map, "reason_for_cancel");
    sale.cancelXml = JsonReader::text(map, "cancel_xml");
    sale.canceledAt = JsonReader::isoDateTime(map, "canceled_at");
    sale.canceledBy = readCanceledBy(map);
    // cashier must be a map; if it is absent or of another kind, the whole sale fails.
    sale.cashierId = JsonReader::integer(JsonReader::requiredMap(map, "cashier"), "id");
    if (const std::optional<Json> salesman = JsonReader::map(map, "salesman"))
        sale.salesman = Professional::fromJson(*salesman);
    // These results are dropped; the calls only make a failed read under these keys fail the sale.
    JsonReader::text(map, "professional_name");
    JsonReader::text(map, "charged_name");
    return sale;
}

QList<Sale> salesFromJsonArray(const Json &list)
{
    return JsonReader::listOf<Sale>(list);
}

Sale registerSaleFromJson(const Json &element)
{
    // A non-map element skips the check and goes straight to fromJson, where requireMap rejects
    // it.
    const bool readable = !element.is_object() || totalIsReadable(element);
    return readable ? Sale::fromJson(element) : saleWithoutTotal(element);
}

QList<Sale> registerSalesFromJsonArray(const Json &list)
{
    // A value that is not a list gets the same handling as the plain reader.
    if (!list.is_array())
        return salesFromJsonArray(list);
    return JsonReader::listOf<Sale>(list, registerSaleFromJson);
}
