#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/models/position_payment.h"
#include "platform/json.h"

// The running position of a register. Amounts and times stay the server's texts.
struct PositionCashier
{
    std::optional<qint64> id;
    std::optional<QString> openedBy;          // "opened_by" is required
    std::optional<QString> startAmount;
    std::optional<QString> outgoing;
    QString pickup = QStringLiteral("0.0");
    std::optional<QString> complement;
    QString total = QStringLiteral("null");   // text form of the server's value
    QString endAmount = QStringLiteral("0.0");
    std::optional<QString> closing;           // no figure to close with when absent
    QString deposit = QStringLiteral("0.0");
    std::optional<QString> note;
    QList<PositionPayment> payments;          // "payments" is required
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> closedAt;

    static PositionCashier fromJson(const Json &map);

    bool operator==(const PositionCashier &) const = default;
};

QList<PositionCashier> positionFromJsonArray(const Json &list);
