#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/models/sale_rows.h"
#include "platform/json.h"

// A payment listed in the payment dialog, as it is recorded.
struct SaleRequestPayment
{
    qint64 methodId = 0;
    qint64 amountCents = 0; // the amount tendered, change included
    QString parcels;        // the instalment count for a credit card, else " "
};

// What recording a paid sale sends: the rows of the counter, the general
// discount and the listed payments, with the ids of the customer, register
// and salesman. The general discount is spread over the sent lines in
// cents, and a combo goes as its components, carrying the combo's value.
class SaleRequest
{
public:
    SaleRequest(SaleRows rows, qint64 generalDiscountCents, QList<SaleRequestPayment> payments,
                std::optional<qint64> customerId, qint64 cashierId, qint64 salesmanId);

    std::optional<qint64> customerId() const { return m_customerId; }
    qint64 cashierId() const { return m_cashierId; }
    qint64 salesmanId() const { return m_salesmanId; }
    // The rows' subtotals less the general discount.
    double total() const;
    // The rows before their discounts.
    double subtotal() const;
    // The rows' discounts and the general discount.
    double discount() const;

    // The "sale_items" element maps: the ordinary rows in order, then the
    // components of each combo row; the combo row itself is not sent, unless
    // it has no components, when it goes among the ordinary rows.
    Json itemMaps() const;
    // The "sale_payments" element maps, in the order they were listed.
    Json paymentMaps() const;

    // The share of a discount of each line: in proportion to the line
    // subtotals (cents), the remainder on the largest line.
    static QList<qint64> spreadDiscount(qint64 discountCents, const QList<qint64> &subtotalCents);

private:
    SaleRows m_rows;
    qint64 m_generalDiscountCents = 0;
    QList<SaleRequestPayment> m_payments;
    std::optional<qint64> m_customerId;
    qint64 m_cashierId = 0;
    qint64 m_salesmanId = 0;
};
