#pragma once

#include "back_office_request.h"

#include <QByteArray>

// A status and a JSON body. The factories build the shapes the client reads:
// data under "content", errors under "messages" (or "message"/"error").
// A file (an image) is sent as its bytes with its own content type instead.
struct BackOfficeResponse
{
    int status = 200;
    BackOfficeJson body = BackOfficeJson::object();
    QByteArray fileBytes = {};
    QByteArray fileType = {};

    static BackOfficeResponse content(BackOfficeJson value, int status = 200)
    {
        return {status, BackOfficeJson{{"content", std::move(value)}}};
    }
    static BackOfficeResponse top(const char *key, BackOfficeJson value, int status = 200)
    {
        return {status, BackOfficeJson{{key, std::move(value)}}};
    }
    static BackOfficeResponse messages(int status, const QString &text)
    {
        return {status, BackOfficeJson{{"messages", BackOfficeJson::array({text.toStdString()})}}};
    }
    static BackOfficeResponse message(int status, const QString &text)
    {
        return {status, BackOfficeJson{{"message", text.toStdString()}}};
    }
    static BackOfficeResponse file(QByteArray bytes, QByteArray contentType)
    {
        BackOfficeResponse response;
        response.fileBytes = std::move(bytes);
        response.fileType = std::move(contentType);
        return response;
    }
    static BackOfficeResponse notFound() { return messages(404, QStringLiteral("Registro não encontrado")); }
};
