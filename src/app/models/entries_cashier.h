#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// An entry of the open register. The amount stays text.
struct EntriesCashier
{
    std::optional<qint64> id;
    std::optional<qint64> saleId;
    QString amountValue = QStringLiteral("0.0");            // read through amount()
    std::optional<QString> category = QStringLiteral("-");
    std::optional<QString> paymentMethod = QStringLiteral("-");
    std::optional<QString> createdBy;                       // "created_by" is required
    QString description = QStringLiteral("-");
    std::optional<QString> operation;                       // "C" or "D"
    std::optional<bool> isSale;                             // only the texts "true" and "false" count
    std::optional<bool> canDelete;
    QDateTime createdAt;

    QString amount() const { return amountValue; }

    static EntriesCashier fromJson(const Json &map);

    bool operator==(const EntriesCashier &) const = default;
};

QList<EntriesCashier> entriesCashierFromJsonArray(const Json &list);
