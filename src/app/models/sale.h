#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale_item.h"
#include "app/models/sale_payment.h"
#include "platform/json.h"

// A recorded sale as the server returns it. The fiscal fields (authorization XML,
// invoice number and series, emission time, access key) are set again after a fiscal
// document is issued, and the cancellation fields when the sale is cancelled.
struct Sale
{
    std::optional<qint64> id;
    std::optional<qint64> createdById;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> emissionAt;
    std::optional<QString> status;        // "DONE" or "ISSUED", or "CANCELED"
    double total = 0.0;
    double subtotal = 0.0;
    double discount = 0.0;
    QList<SaleItem> saleItems;
    QList<SalePayment> salePayments;
    std::optional<QString> customerTaxId;
    std::optional<QString> customerName;
    std::optional<qint64> customerId = 0; // 0 for a sale without customer
    std::optional<QString> accessKey;
    std::optional<QString> authorizationXml;
    std::optional<QString> reasonForCancel;
    std::optional<QString> cancelXml;
    std::optional<QDateTime> canceledAt;
    std::optional<qint64> canceledBy = 0;
    std::optional<qint64> cashierId;      // "cashier" is required
    std::optional<Professional> salesman;
    std::optional<QString> invoiceNumber;
    std::optional<QString> invoiceSerie;
    // The products of the product lines, in line order, attached while the CF-e
    // is built (kept beside the lines: a listed sale has none).
    QList<Product> cfeProducts;
    // False for a sale of a register's list whose "total" could not be read
    // (total is then 0 and is not to be shown).
    bool totalRead = true;

    // True when a line has the item type "Product" (exact case).
    bool hasProducts() const;

    static Sale fromJson(const Json &map);

    bool operator==(const Sale &) const = default;
};

QList<Sale> salesFromJsonArray(const Json &list);
// The sales of a register: as salesFromJsonArray, except that a sale whose
// "total" alone cannot be read is kept with totalRead false.
QList<Sale> registerSalesFromJsonArray(const Json &list);
// One sale of a register's list.
Sale registerSaleFromJson(const Json &element);
