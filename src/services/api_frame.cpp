/*
 * Carries every back-office HTTP exchange. send checks the configured base address and builds a
 * request with the four stored headers, a time-out and peer-verified TLS. It runs the request on
 * one shared manager without cookies and returns status, content type and body as an ApiAnswer, or
 * throws a Transport ApiError when no HTTP answer came. The remaining functions read such an
 * answer: expect and failure turn an unexpected status into an ApiError, decode and refusePage
 * check for JSON, and at, objectAt and listAt walk key paths. Malformed answers raise Shape errors
 * through shape.
 */
#include "services/api_frame.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QCoroNetworkReply>
#include <algorithm>
#include <memory>

#include "platform/json_list_stream.h"
#include "platform/json_parse.h"
#include "platform/local_store.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "services/store_policy.h"

namespace {

// One value for the whole process, 30 s until setTransferTimeout changes it. send, limitDuration
// and networkErrorName read it when they run.
std::chrono::milliseconds &transferTimeoutSetting()
{
    static std::chrono::milliseconds timeout{30000};
    return timeout;
}

// Sends no cookies and keeps none: every request carries the four headers only.
class NoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    // Returning false reports that no cookie from the answer was stored.
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// Strings are sent raw, without JSON quotes, and null becomes the text "null". Any other value is
// sent as JSON text: a stored companyId of 42 gives "42".
QByteArray headerText(const Json &value)
{
    if (value.is_null())
        return "null";
    if (value.is_string())
        return QByteArray::fromStdString(value.get<std::string>());
    return QByteArray::fromStdString(value.dump());
}

QString valueText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Non-strings are dumped compactly, and invalid UTF-8 is replaced instead of throwing from
    // inside error reporting.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString networkErrorName(QNetworkReply::NetworkError error)
{
    // Nothing here cancels a reply but the two time limits: silence, and the
    // whole request.
    if (error == QNetworkReply::OperationCanceledError)
        return QStringLiteral("no answer within %1 ms").arg(transferTimeoutSetting().count());
    // The enum's own name, such as "ConnectionRefusedError"; an unknown value gives an empty text.
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// Connection, time-out, TLS and proxy failures: no usable HTTP answer.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // QNetworkReply numbers connection, proxy and TLS errors below ContentAccessDenied and content
    // and protocol errors from it up. So an HTTP 404 (ContentNotFoundError) still counts as an
    // answer with a status.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QString stripTrailingSlash(QString base)
{
    // Every trailing slash goes, so a path that starts with "/" joins without a double slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// The reply's body, with room after it for the list reader's padding: a large
// list is read in place, without a copy.
QByteArray frameReplyBody(QNetworkReply *reply)
{
    QByteArray body;
    // The padding is reserved past the body so JsonListStream can read it in place; the loop below
    // never grows past this for a single read.
    body.reserve(qsizetype(reply->bytesAvailable()) + qsizetype(JsonListStream::kPadding));
    // Reads until nothing is left. After each read the size is cut back to what arrived: with 100
    // bytes available and 60 read, the body grows by 60. A failed or empty read stops the loop.
    for (qint64 available = reply->bytesAvailable(); available > 0; available = reply->bytesAvailable()) {
        const qsizetype at = body.size();
        body.resize(at + qsizetype(available));
        const qint64 read = reply->read(body.data() + at, available);
        body.resize(at + qsizetype(std::max<qint64>(read, 0)));
        if (read <= 0)
            break;
    }
    return body;
}

} // namespace

std::chrono::milliseconds ApiFrame::transferTimeout()
{
    return transferTimeoutSetting();
}

void ApiFrame::setTransferTimeout(std::chrono::milliseconds timeout)
{
    transferTimeoutSetting() = timeout;
}

// The request's transfer timeout ends an answer that goes silent; this ends
// one that keeps trickling in, with the same error.
void ApiFrame::limitDuration(QNetworkReply *reply)
{
    // The timer is parented to the reply, so it dies with the reply instead of firing on a deleted
    // one. abort gives OperationCanceledError, which networkErrorName reports as the time limit.
    QTimer::singleShot(transferTimeoutSetting(), reply, [reply] { reply->abort(); });
}

ApiFrame::Headers ApiFrame::headers()
{
    // The store is read for every request, so a changed token or company applies to the next call.
    const LocalStore &store = StorePolicy::store();
    return {
        {"Content-Type", "application/json"},
        {"X-Origin", "PDV_DESKTOP"},
        {"X-Company-Id", headerText(store.read(QStringLiteral("companyId")))},
        {"Authorization", headerText(store.read(QStringLiteral("authToken")))},
    };
}

bool ApiFrame::allowedBase(const QString &base)
{
    // StrictMode and the host check reject half-formed addresses. https is accepted for any host,
    // and http only for "localhost" or a loopback IP such as 127.0.0.1. QHostAddress cannot parse
    // a name, hence the separate "localhost" test.
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QNetworkAccessManager *ApiFrame::network()
{
    // QPointer becomes null if the manager is destroyed with the application object, so a later
    // call builds a fresh one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setCookieJar(new NoCookies(manager));
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return manager;
}

QCoro::Task<ApiAnswer> ApiFrame::send(QByteArray verb, QString path, QString query)
{
    return send(std::move(verb), std::move(path), std::move(query), std::nullopt);
}

QCoro::Task<ApiAnswer> ApiFrame::send(QByteArray verb, QString path, QString query, std::optional<Json> body)
{
    ApiAnswer answer;
    answer.verb = verb;
    answer.path = path;
    // The base address is read on every call, so a settings change applies to the next request.
    const QString base = stripTrailingSlash(Settings::instance().apiBaseUrl);
    // The refusal happens before any connection is made and reports status 0, like a network
    // failure.
    if (!allowedBase(base)) {
        Log::warning(QStringLiteral("%1 %2 refused: the server address must be https").arg(QString::fromLatin1(verb), path));
        throw ApiError(ApiError::Kind::Transport, 0, Json(),
                       QStringLiteral("The server address must be https (or http on loopback)"));
    }
    QString address = base + path;
    if (!query.isEmpty())
        address += QLatin1Char('?') + query;

    // Strict parsing expects path and query to be percent-encoded already; a malformed address
    // gives an invalid URL rather than being repaired.
    QNetworkRequest request(QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode));
    for (const auto &[name, value] : headers()) {
        // A request with a body sends Content-Type with an explicit UTF-8 charset, matching the
        // dump below.
        if (body && name == "Content-Type")
            request.setRawHeader(name, "application/json; charset=utf-8");
        else
            request.setRawHeader(name, value);
    }
    // This limit ends a transfer that stays silent that long; limitDuration below also ends one
    // that keeps trickling.
    request.setTransferTimeout(static_cast<int>(transferTimeoutSetting().count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (request.url().scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }

    QByteArray payload;
    if (body) {
        // Compact JSON text. Invalid UTF-8 in strings is replaced rather than throwing before the
        // request is sent.
        const std::string text = body->dump(-1, ' ', false, Json::error_handler_t::replace);
        payload = QByteArray(text.data(), qsizetype(text.size()));
    }
    // The deleter uses deleteLater, so the reply is released on every exit, including the throws
    // below, but only once control is back in the event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        body ? network()->sendCustomRequest(request, verb, payload) : network()->sendCustomRequest(request, verb),
        [](QNetworkReply *r) { r->deleteLater(); });
    limitDuration(reply.get());
    // Suspends until the reply emits finished, whether from an answer, an error or the abort.
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A missing status attribute also counts as no answer. HTTP error statuses such as 500 pass on
    // as answers for expect to judge.
    if (isTransportError(reply->error()) || !status.isValid()) {
        const QString name = networkErrorName(reply->error());
        Log::warning(QStringLiteral("%1 %2 transport: %3").arg(QString::fromLatin1(verb), path, name));
        throw ApiError(ApiError::Kind::Transport, 0, Json(), QStringLiteral("Network error: %1").arg(name));
    }
    answer.status = status.toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.body = frameReplyBody(reply.get());
    co_return answer;
}

void ApiFrame::expect(const ApiAnswer &answer, int expected, ApiError::Kind kind, const QString &fixedText)
{
    if (answer.status != expected)
        throw failure(answer, kind, fixedText);
}

ApiError ApiFrame::failure(const ApiAnswer &answer, ApiError::Kind kind, const QString &fixedText)
{
    Json value;
    QString message;
    // False needs no body: the value is false itself.
    if (kind == ApiError::Kind::False) {
        value = false;
        message = QStringLiteral("false");
    } else if (kind == ApiError::Kind::FixedText) {
        message = fixedText;
    } else {
        const std::string text = declaredText(answer).toStdString();
        // A body that is not a JSON object simply yields no value, and the message then falls back
        // to the status.
        const Json document = JsonParse::parse(text);
        // Message reads "message" and Forgot reads "error". Every other kind, Messages and
        // Exception included, reads "messages".
        const char *key = kind == ApiError::Kind::Message ? "message"
                        : kind == ApiError::Kind::Forgot  ? "error"
                                                          : "messages";
        if (document.is_object() && document.contains(key))
            value = document[key];
        if (kind == ApiError::Kind::Forgot && !(document.is_object() && document.contains(key)))
            value = "Unknown error occurred.";
        // A null value gives "HTTP 404" for a 404. A string gives itself: {"message":"Not
        // allowed"} read as Message gives "Not allowed". Any other value gives its JSON text, so
        // ["a","b"] stays as written.
        message = value.is_null() ? QStringLiteral("HTTP %1").arg(answer.status) : valueText(value);
    }
    Log::warning(QStringLiteral("%1 %2 %3: %4")
                     .arg(QString::fromLatin1(answer.verb), answer.path)
                     .arg(answer.status)
                     .arg(message));
    return ApiError(kind, answer.status, value, message);
}

QString ApiFrame::declaredText(const ApiAnswer &answer)
{
    QByteArray charset;
    // Takes the charset parameter with quotes removed: "text/plain; charset=\"ISO-8859-1\"" gives
    // ISO-8859-1. When several are given, the last wins.
    for (const QByteArray &part : answer.contentType.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            charset = trimmed.mid(8).trimmed().replace('"', "");
    }
    // No charset means UTF-8. A charset Qt cannot decode falls back to Latin-1, which cannot fail.
    if (charset.isEmpty())
        return QString::fromUtf8(answer.body);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return QString::fromLatin1(answer.body);
    return decoder.decode(answer.body);
}

QByteArray ApiFrame::jsonText(const ApiAnswer &answer, Decoding decoding)
{
    // Utf8 passes the raw bytes on without decoding. Any other decoding honours the declared
    // charset and re-encodes the text as UTF-8 for the parser.
    return decoding == Decoding::Utf8 ? answer.body : declaredText(answer).toUtf8();
}

Json ApiFrame::decode(const ApiAnswer &answer, Decoding decoding)
{
    const QByteArray text = jsonText(answer, decoding);
    JsonParse::Failure failure = JsonParse::Failure::None;
    Json document = JsonParse::parse(std::string_view(text.constData(), std::size_t(text.size())), &failure);
    // Depth is checked first, so a deeply nested answer is reported as such and not as "not JSON".
    if (failure == JsonParse::Failure::TooDeep)
        throw shape(answer, QStringLiteral("the answer is nested too deeply"));
    if (document.is_discarded())
        throw shape(answer, QStringLiteral("the answer is not JSON"));
    return document;
}

void ApiFrame::refusePage(const ApiAnswer &answer)
{
    // An empty body is accepted, since there is nothing to read.
    const QByteArray body = answer.body.trimmed();
    if (body.isEmpty())
        return;
    QByteArray type = answer.contentType;
    if (const qsizetype parameters = type.indexOf(';'); parameters >= 0)
        type.truncate(parameters);
    type = type.trimmed().toLower();
    // A body starting with '<' is refused whatever its type. A text/html type is refused only when
    // the body is not JSON, so "text/html; charset=utf-8" with "{}" passes.
    const bool page = body.startsWith('<')
                      || (type == "text/html"
                          && JsonParse::parse(std::string_view(body.constData(), std::size_t(body.size()))).is_discarded());
    if (page)
        throw shape(answer, QStringLiteral("the answer is not JSON"));
}

const Json &ApiFrame::at(const ApiAnswer &answer, const Json &document, const std::vector<std::string> &keys)
{
    // A shared static null lets a missing key return a reference that stays valid after the call.
    static const Json absent;
    const Json *current = &document;
    QStringList walked;
    for (const std::string &key : keys) {
        // walked names the path so far. With keys {"data","items"} and "data" set to 5, the error
        // reads no object at "data"; a document that is not an object gives an empty path.
        if (!current->is_object())
            throw shape(answer, QStringLiteral("no object at \"%1\"").arg(walked.join(QLatin1Char('.'))));
        walked.append(QString::fromStdString(key));
        const auto it = current->find(key);
        // A missing key is not an error: the value reads as null, and objectAt and listAt then
        // refuse it.
        if (it == current->end())
            return absent;
        current = &*it;
    }
    return *current;
}

const Json &ApiFrame::objectAt(const ApiAnswer &answer, const Json &document, const std::vector<std::string> &keys)
{
    const Json &value = at(answer, document, keys);
    if (!value.is_object())
        throw shape(answer, QStringLiteral("no object where an object is read"));
    return value;
}

const Json &ApiFrame::listAt(const ApiAnswer &answer, const Json &document, const std::vector<std::string> &keys)
{
    const Json &value = at(answer, document, keys);
    if (!value.is_array())
        throw shape(answer, QStringLiteral("no list where a list is read"));
    return value;
}

ApiError ApiFrame::shape(const ApiAnswer &answer, const QString &what)
{
    Log::warning(QStringLiteral("%1 %2 %3: %4")
                     .arg(QString::fromLatin1(answer.verb), answer.path)
                     .arg(answer.status)
                     .arg(what));
    // Shape errors carry the answer's status and a null value, with the description as the
    // message.
    return ApiError(ApiError::Kind::Shape, answer.status, Json(), what);
}
