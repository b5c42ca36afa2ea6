/*
 * Declares the register-history record with its map reader and list reader.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A register of the register history.
struct Cashier
{
    std::optional<qint64> id;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> startAmount; // register amounts stay text
    std::optional<QString> totalAmount;
    std::optional<QString> endAmount;
    std::optional<QString> openedBy;
    std::optional<QString> closedBy;

    static Cashier fromJson(const Json &map);

    // This is defaulted, so two registers are equal only when every field matches, the empty
    // optional ones included.
    bool operator==(const Cashier &) const = default;
};

QList<Cashier> cashiersFromJsonArray(const Json &list);
