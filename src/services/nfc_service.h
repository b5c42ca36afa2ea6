#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include "app/models/company.h"
#include "app/models/product.h"
#include "app/models/sale.h"
#include "platform/json.h"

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
    // The pgto node.
    static Json payments(const QList<SalePayment> &payments);
    static QString cancelXml(const QString &accessKey);
    // Decodes the device's base64 CF-e: "xml", "invoiceNumber", "invoiceSerie"
    // and "emissionAt" (the local date-time of the decoding, ISO text).
    static Json getInfo(const QString &cfeBase64);

    // The sale document from products already fetched. Each product line gets
    // its product attached; a line whose product is not in the list fails.
    static QString buildSaleXml(Sale &sale, const QList<Product> &products, const Company &company);
    static Json buildItems(Sale &sale, const QList<Product> &products);

    // The stored company ("company"); an empty record when none is stored.
    static Company storedCompany();
};
