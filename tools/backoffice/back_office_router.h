#pragma once

#include "back_office_response.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <functional>

class BackOfficeState;

// Matches method and path to a handler. Patterns are absolute paths whose
// "{id}" segments capture an integer and "{code}" segments match any text.
// Routes other than the open ones need an Authorization header that carries
// a token this server issued.
class BackOfficeRouter
{
public:
    using Handler = std::function<BackOfficeResponse(const BackOfficeRequest &)>;
    enum class Access { Open, SignedIn };

    explicit BackOfficeRouter(BackOfficeState &state);

    void add(const QString &method, const QString &pattern, Handler handler,
             Access access = Access::SignedIn);

    BackOfficeResponse dispatch(const QString &method, const QUrl &url,
                                const QList<QPair<QByteArray, QByteArray>> &headers,
                                const QByteArray &body) const;

private:
    struct Route
    {
        QString method;
        QRegularExpression pattern;
        Handler handler;
        Access access;
    };

    BackOfficeState &m_state;
    QList<Route> m_routes;
};
