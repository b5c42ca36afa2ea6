#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include "app/models/company.h"
#include "app/models/fiscal_authorization.h"
#include "app/models/product.h"
#include "app/models/sale.h"
#include "app/models/sat_reply.h"
#include "platform/json.h"
#include "services/cfe_payments.h"

// The CF-e SAT documents of the device (data layout 0.07): the sale data of a
// recorded sale, the cancellation of the last sale, and the reading of the
// CF-e that the device returns. The identity (ide, emit) follows the stored
// company's environment: production for env id 1, the SAT test environment
// otherwise. Failures are std::runtime_error with a message for the operator.
class NfcService
{
public:
    // Fetches the product list and writes the sale document.
    static QCoro::Task<QString> saleXml(Sale sale);
    // Fetches the product list and builds the det nodes of the product lines.
    static QCoro::Task<Json> items(Sale sale);
    // The pgto node of the payments a CF-e lists (CfePayments::allocate).
    static Json payments(const QList<CfePayment> &payments);
    static QString cancelXml(const QString &accessKey);
    // A sale or cancellation document fit for the console: the software
    // house's signature (signAC) is blanked.
    static QString withoutSignature(QString xml);
    // Decodes the device's base64 CF-e: "xml", "invoiceNumber", "invoiceSerie"
    // and "emissionAt" (the local date-time of the decoding, ISO text).
    static Json getInfo(const QString &cfeBase64);
    // The CF-e of a device reply (getInfo of its base64 CF-e) with the
    // reply's access key.
    static FiscalAuthorization authorization(const SatReply &reply);

    // The sale document from products already fetched. Each product line gets
    // its product attached. Fails, before anything reaches the device, when a
    // line's product is not in the list or the sale makes no valid document
    // (no product line, a negative quantity or price, a line beyond the line
    // bounds, no payment, payments below the document's total, no software
    // house in production).
    static QString buildSaleXml(Sale &sale, const QList<Product> &products, const Company &company);
    static Json buildItems(Sale &sale, const QList<Product> &products);

    static constexpr const char *kNoSoftwareHouse =
        "O CNPJ da software house não está configurado; o CF-e não foi enviado ao SAT";
    // False for a company in production when the build names no software
    // house: no document is written then.
    static bool hasSoftwareHouse(const Company &company);

    // What the sale document of the company and sale declares: its emitter's
    // CNPJ (digits) and the total of its product lines in cents.
    static QString emitterCnpj(const Company &company);
    static qint64 documentTotalCents(const Sale &sale);

    // The stored company ("company"); an empty record when none is stored.
    static Company storedCompany();
};
