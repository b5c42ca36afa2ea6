/*
 * Builds a fiscal authorization either from the server's NFC-e answer or from the device's decoded
 * CF-e, and copies its five fields into a Sale. The two builders read differently named keys into
 * the same fields. The NFC-e path takes the access key from the answer, while the CF-e path takes
 * it from its caller.
 */
#include "app/models/fiscal_authorization.h"

#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"
#include "app/models/sale.h"

void FiscalAuthorization::applyTo(Sale &sale) const
{
    sale.authorizationXml = authorizationXml;
    sale.invoiceNumber = invoiceNumber;
    sale.invoiceSerie = invoiceSerie;
    sale.emissionAt = emissionAt;
    sale.accessKey = accessKey;
}

FiscalAuthorization FiscalAuthorization::fromNfceAnswer(const Json &answer)
{
    FiscalAuthorization authorization;
    authorization.authorizationXml = JsonReader::text(answer, "authorization_xml");
    // textForm takes text as is and any other value as its JSON text, so 123 becomes "123".
    authorization.invoiceNumber = JsonReader::textForm(answer, "invoice_number");
    authorization.invoiceSerie = JsonReader::textForm(answer, "invoice_serie");
    authorization.emissionAt =
        JsonReader::parseIsoDateTime(JsonReader::textForm(answer, "emission_at"), "emission_at");
    authorization.accessKey = JsonReader::textForm(answer, "access_key");
    return authorization;
}

FiscalAuthorization FiscalAuthorization::fromCfeInfo(const Json &info, const QString &accessKey)
{
    FiscalAuthorization authorization;
    authorization.authorizationXml = JsonReader::text(info, "xml");
    authorization.invoiceNumber = JsonReader::textForm(info, "invoiceNumber");
    authorization.invoiceSerie = JsonReader::textForm(info, "invoiceSerie");
    authorization.emissionAt = JsonReader::parseIsoDateTime(JsonReader::textForm(info, "emissionAt"), "emissionAt");
    authorization.accessKey = accessKey;
    return authorization;
}
