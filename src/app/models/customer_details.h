#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// One customer's details and last sales, as the details dialog shows them.
// Reading never fails: a value that is absent, null or of another kind reads
// as no value; so a record made empty reads like an empty answer.
struct CustomerDetails
{
    // One of the customer's last sales.
    struct Sale {
        std::optional<qint64> id;
        std::optional<QDate> day;  // the UTC day of "created_at"; none when unreadable
        QString salesman;
        double total = 0;          // 0 when absent or not a number

        bool operator==(const Sale &) const = default;
    };

    QString name;
    QString federalTaxId;
    QString email = QStringLiteral(" - ");  // the first e-mail; " - " without any
    QString birthDate;  // dd/MM/yyyy, or the stored text when it is no ISO date
    QString phone = QStringLiteral(" - ");  // the first phone; " - " without any
    QString address = QStringLiteral("-");  // "street, number - city - state"; "-" when a part is missing
    QList<Sale> sales;

    static CustomerDetails fromJson(const Json &map);

    bool operator==(const CustomerDetails &) const = default;
};
