#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A payment of a recorded sale.
struct SalePayment
{
    std::optional<qint64> id;
    qint64 parcels = 0;                           // card instalments
    double amountValue = 0.0;                     // "amount", required; read through amount()
    QString paymentMethodId = QStringLiteral("null"); // text form of the server's value
    std::optional<QString> paymentMethodNameValue; // read through paymentMethodName()
    QString nsu;
    std::optional<QString> sefazCode;             // tPag; read through sefazID()

    double amount() const { return amountValue; }
    std::optional<QString> paymentMethodName() const { return paymentMethodNameValue; }
    std::optional<QString> sefazID() const { return sefazCode; }

    static SalePayment fromJson(const Json &map);

    bool operator==(const SalePayment &) const = default;
};

QList<SalePayment> salePaymentsFromJsonArray(const Json &list);
