#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <string>

#include "app/models/sale.h"

// One payment of a CF-e: the SEFAZ method code ("01" cash) and the amount in cents.
struct CfePayment
{
    std::string code;
    qint64 cents = 0;

    bool operator==(const CfePayment &) const = default;
};

// The payments a CF-e lists. The CF-e covers the product lines only, so its
// payments add up to its own total plus the sale's real cash change
// (PaymentCover). Failures are std::runtime_error with a message for the console.
class CfePayments
{
public:
    static constexpr int kMaxPayments = 10;
    static constexpr const char *kCashCode = "01";
    static constexpr const char *kOtherCode = "99";

    // Fails when no payment is left, the payments do not reach the total or
    // an amount is beyond any sane sale.
    static QList<CfePayment> allocate(const Sale &sale, qint64 cfeTotalCents);
    // Two digits, a one-digit code padded with "0"; "99" (other) for a
    // missing code or one that is not two digits.
    static std::string code(const std::optional<QString> &sefazCode);

private:
    static QList<CfePayment> withinLimit(QList<CfePayment> payments);
};
