/*
 * Matches each request against the routes in the order they were added, builds a BackOfficeRequest
 * from the URL, body and session, and calls the handler. The router uses BackOfficeState only to
 * turn a session token into a user and unit.
 */
#include "back_office_router.h"

#include "back_office_state.h"

namespace {

// Header names compare case-insensitively; the first match wins, and an absent header gives empty
// bytes.
QByteArray header(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

BackOfficeRouter::BackOfficeRouter(BackOfficeState &state)
    : m_state(state)
{
}

void BackOfficeRouter::add(const QString &method, const QString &pattern, Handler handler, Access access)
{
    // Escaping turns "{id}" into "\{id\}", which is why the replacements look for the escaped
    // forms. Only "{id}" becomes a capture group, so request.ids holds just those segments, in
    // path order.
    QString regex = QRegularExpression::escape(pattern);
    regex.replace(QStringLiteral("\\{id\\}"), QStringLiteral("(-?\\d+)"));
    // A "{code}" segment takes any text; the handler reads it from the path.
    regex.replace(QStringLiteral("\\{code\\}"), QStringLiteral("[^/]+"));
    m_routes.append({method, QRegularExpression(u'^' + regex + u'$'), std::move(handler), access});
}

BackOfficeResponse BackOfficeRouter::dispatch(const QString &method, const QUrl &url,
                                              const QList<QPair<QByteArray, QByteArray>> &headers,
                                              const QByteArray &body) const
{
    // A path that matches some route but not with this method gives 405; a path matching none
    // gives 404.
    const QString path = url.path(QUrl::FullyDecoded);
    bool pathKnown = false;
    for (const Route &route : m_routes) {
        const QRegularExpressionMatch match = route.pattern.match(path);
        if (!match.hasMatch())
            continue;
        pathKnown = true;
        if (route.method != method)
            continue;

        BackOfficeRequest request;
        request.method = method;
        request.origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                      | QUrl::RemoveUserInfo)
                             .toString();
        request.path = path;
        request.query = QUrlQuery(url);
        // A number too large for qint64 converts to 0.
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            request.ids.append(match.captured(i).toLongLong());
        // An empty or blank body becomes an empty object, so handlers can call value() on it; a
        // body that is not a JSON object is refused with 400.
        request.body = BackOfficeJson::object();
        if (!body.trimmed().isEmpty()) {
            request.body = BackOfficeJson::parse(body.toStdString(), nullptr, false);
            if (request.body.is_discarded() || !request.body.is_object())
                return BackOfficeResponse::messages(400, QStringLiteral("Corpo da requisição inválido"));
        }
        // The body is checked before the session, so a malformed body gets 400 even without a
        // token. The Authorization value is taken whole, with no scheme stripped, and must equal
        // an issued token.
        if (route.access == Access::SignedIn) {
            request.token = QString::fromUtf8(header(headers, "Authorization"));
            const auto session = m_state.session(request.token);
            if (!session)
                return BackOfficeResponse::messages(401, QStringLiteral("Não autorizado"));
            request.userId = session->userId;
            request.companyId = session->companyId;
        }
        try {
            return route.handler(request);
        } catch (const std::exception &) {
            // A body of unexpected kinds deep inside; the server keeps running.
            return BackOfficeResponse::messages(422, QStringLiteral("Requisição inválida"));
        }
    }
    return pathKnown ? BackOfficeResponse::messages(405, QStringLiteral("Método não permitido"))
                     : BackOfficeResponse::notFound();
}
