/*
 * Reads one payment of a sale. The amount is required, and the method texts are shared, so a name
 * repeated across payments is held as one QString.
 */
#include "app/models/sale_payment.h"
#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"

SalePayment SalePayment::fromJson(const Json &map)
{
    JsonReader::requireMap(map, "SalePayment");
    SalePayment payment;
    payment.id = JsonReader::integer(map, "id");
    payment.parcels = JsonReader::integer(map, "parcels").value_or(0);
    payment.amountValue = JsonReader::requiredText(map, "amount");
    // The method id is kept in its text form whatever its kind, and is "null" when absent.
    payment.paymentMethodId = JsonReader::sharedTextForm(map, "payment_method_id");
    payment.paymentMethodNameValue = JsonReader::sharedText(map, "payment_method_name");
    // An absent or null nsu becomes an empty text.
    payment.nsu = JsonReader::text(map, "nsu").value_or(QStringLiteral(""));
    payment.sefazCode = JsonReader::sharedText(map, "payment_method_sefaz_id");
    return payment;
}

QList<SalePayment> salePaymentsFromJsonArray(const Json &list)
{
    return JsonReader::listOf<SalePayment>(list);
}
