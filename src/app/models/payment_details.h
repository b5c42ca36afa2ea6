#pragma once

#include <QString>

// The details of a credit-card payment, as the sale records them.
struct PaymentDetails
{
    QString flagId;      // the card brand's id
    QString parcelCount; // 1 to 12
    QString parcelValue; // the amount of one instalment, "33.33"
    QString nsuText;     // the card transaction's NSU as typed

    bool operator==(const PaymentDetails &) const = default;
};
