#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A customer contact. The server's nested city, state, country and channel and its
// lists of e-mails and phones are flattened to single values.
struct Customer
{
    std::optional<qint64> id;
    std::optional<QString> shortName;
    std::optional<QString> zip;
    std::optional<QString> address;
    std::optional<QString> addressNumber;
    std::optional<QString> neighborhood;
    std::optional<QString> complement;
    std::optional<qint64> cityId;
    std::optional<qint64> stateId;
    std::optional<QString> country;
    std::optional<QString> email = QStringLiteral("");  // the first e-mail
    std::optional<QString> phone = QStringLiteral("");  // the first phone
    std::optional<QString> gender;
    QString birthDate = QStringLiteral("");             // the server's text, not parsed
    std::optional<QString> federalTaxId;
    std::optional<QString> contributorType;
    std::optional<qint64> channelId = 0;               // 0 when the customer came through no channel

    static Customer fromJson(const Json &map);

    bool operator==(const Customer &) const = default;
};

QList<Customer> custumersFromJsonArray(const Json &list);
