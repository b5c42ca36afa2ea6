#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/json.h"

struct Sale;

// The fiscal document issued for a recorded sale, as the sale takes it in:
// the server's NFC-e answer, or the CF-e the SAT device returned.
struct FiscalAuthorization
{
    std::optional<QString> authorizationXml;
    QString invoiceNumber;
    QString invoiceSerie;
    QDateTime emissionAt;
    QString accessKey;

    // Sets the sale's authorization XML, invoice number and series,
    // emission time and access key.
    void applyTo(Sale &sale) const;

    // The answer of the NFC-e endpoint: "authorization_xml" (text),
    // "invoice_number", "invoice_serie" and "access_key" in their text
    // forms, "emission_at" an ISO-8601 text. Raises ModelError.
    static FiscalAuthorization fromNfceAnswer(const Json &answer);
    // The decoded device CF-e ("xml", "invoiceNumber", "invoiceSerie",
    // "emissionAt") with the access key of the device's reply.
    static FiscalAuthorization fromCfeInfo(const Json &info, const QString &accessKey);

    bool operator==(const FiscalAuthorization &) const = default;
};
