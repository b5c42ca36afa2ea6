#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>
#include <QUrlQuery>

using BackOfficeJson = nlohmann::ordered_json;

// One request as the handlers see it: the route's captured ids, the decoded
// query, the JSON body (null when there is none) and the signed-in session.
struct BackOfficeRequest
{
    QString method;
    // Scheme, host and port the request was sent to ("http://127.0.0.1:8787").
    QString origin;
    QString path;
    QUrlQuery query;
    BackOfficeJson body;
    QList<qint64> ids;
    QString token;
    qint64 userId = 0;
    qint64 companyId = 0;

    QString queryValue(const QString &key) const
    {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    }
    bool hasQuery(const QString &key) const { return query.hasQueryItem(key); }
};
