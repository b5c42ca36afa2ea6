#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// An appointment of the calendar, or an entry of an appointment's history.
// Start, end and deletion times stay the server's texts.
struct AppoitmentModel
{
    std::optional<qint64> id;
    std::optional<qint64> customerId;
    std::optional<QString> customerName;
    std::optional<QString> customerTaxId;
    std::optional<QString> customerEmail;
    std::optional<QString> customerPhone;
    std::optional<qint64> professionalId;
    std::optional<qint64> serviceId;
    std::optional<QString> note;
    std::optional<QString> status;      // "SCHEDULED", "CONFIRMED", "CANCELED"
    std::optional<QString> startedAt;
    std::optional<QString> endedAt;
    std::optional<QString> deletedAt;
    std::optional<qint64> createdById;
    std::optional<qint64> updatedById;
    std::optional<QString> userName;    // history entries
    std::optional<QString> changesText; // history entries
    QDateTime createdAt;                // "created_at" is required

    static AppoitmentModel fromJson(const Json &map);

    bool operator==(const AppoitmentModel &) const = default;
};

QList<AppoitmentModel> appointementsFromJsonArray(const Json &list);
