/*
 * Declares the Entries record of one finance entry, its JSON decoder and the list decoder;
 * optional fields stay empty when the server omits a key or sends null.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "platform/json.h"

// A finance entry of the finance entries page.
struct Entries
{
    std::optional<qint64> id;
    std::optional<qint64> unitId;
    std::optional<qint64> categoryId;
    std::optional<qint64> createdById;
    std::optional<qint64> cashierId;
    std::optional<qint64> paymentMethodId;
    std::optional<qint64> relatableId;
    std::optional<double> amountValue;        // read through amount()
    std::optional<QString> description;
    std::optional<QString> status;
    std::optional<QString> relatableType;
    std::optional<QString> operation;         // "C" money in, "D" money out
    std::optional<QString> paymentMethodNameValue = QStringLiteral("NDA"); // read through paymentMethodName()
    std::optional<QString> createdByName;
    QVariantMap createdBy;                    // "created_by" is required
    // Required: fromJson always fills both or raises.
    QDateTime createdAt;
    QDateTime updatedAt;
    // A calendar date with no time, read from yyyy-MM-dd text.
    std::optional<QDate> dueDate;
    std::optional<QDateTime> deletedAt;

    std::optional<double> amount() const { return amountValue; }
    std::optional<QString> paymentMethodName() const { return paymentMethodNameValue; }

    static Entries fromJson(const Json &map);

    // Compares every field, createdBy's nested values included.
    bool operator==(const Entries &) const = default;
};

QList<Entries> entriesFromJsonArray(const Json &list);
