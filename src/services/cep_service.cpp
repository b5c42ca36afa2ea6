/*
 * Looks up a Brazilian postal code. The text is checked and turned into a path before anything is
 * sent, and the request goes to the configured base address through one shared network manager.
 * The answer is limited in size and time, and every outcome becomes either an address, nothing
 * (when the service does not know the code), or an ApiError of a fixed kind. pathFor and
 * readAnswer have no network side, so they can be exercised on their own.
 */
#include "services/cep_service.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QCoroNetworkReply>
#include <nlohmann/json.hpp>

#include <memory>

#include "platform/json_parse.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/text_mask.h"
#include "services/api_error.h"
#include "services/api_frame.h"

namespace {

// pathFor compares the digit count against this mask and sends the digits back through it, so both
// accepted spellings of a code produce the same path.
const TextMask kCepMask(QStringLiteral("#####-###"));
// An address answer is a few hundred bytes; anything past this is not read.
constexpr qint64 kMaxAnswerBytes = 64 * 1024;
// The name of a dynamic property that the progress handler sets on the reply. After the await, it
// lets a size abort be told apart from any other cancellation.
const char *const kTooLarge = "pdvTooLarge";

// Trailing slashes are dropped because every path begins with "/"; a base ending in "//" loses
// both slashes, so the joined address never has a doubled slash.
QString baseAddress()
{
    QString base = Settings::instance().cepBaseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

} // namespace

// Eight digits pass only when the text is the bare digits or the mask reports it complete. For
// example, "12345678" and "12345-678" are accepted, but text with the right digits in another
// layout is not. The masked form is percent-encoded, so any character the mask adds is carried
// safely inside the path.
QString CepService::pathFor(const QString &cep)
{
    const QString digits = TextMask::digitsOf(cep);
    if (digits.size() != kCepMask.digitCount() || (cep != digits && !kCepMask.isComplete(cep)))
        return {};
    const QByteArray segment = QUrl::toPercentEncoding(kCepMask.apply(digits));
    return QStringLiteral("/ws/") + QString::fromLatin1(segment) + QStringLiteral("/json/");
}

// Created on first use and parented to the application object, so it is deleted with the
// application. The QPointer turns null if the manager is destroyed, so the next call builds a new
// one. The redirect policy refuses any redirect from https down to http.
QNetworkAccessManager *CepService::network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return manager;
}

QCoro::Task<std::optional<CepAddress>> CepService::buscarCep(QString cep)
{
    const QString path = pathFor(cep);
    // Checked first, so a bad code raises its own message and no request is made.
    if (path.isEmpty())
        throw ApiError(ApiError::Kind::FixedText, 0, Json(), QStringLiteral("CEP inválido"));
    const QString base = baseAddress();
    if (!ApiFrame::allowedBase(base))
        throw ApiError(ApiError::Kind::Transport, 0, Json(),
                       QStringLiteral("The postal-code address must be https (or http on loopback)"));

    // The path is already percent-encoded, so the address is read as encoded text; StrictMode
    // makes a malformed base produce an invalid URL instead of having it patched up.
    QNetworkRequest request(QUrl::fromEncoded((base + path).toUtf8(), QUrl::StrictMode));
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(int(ApiFrame::transferTimeout().count()));
    // The reply is released with deleteLater on every way out, thrown errors included; deleteLater
    // is used because the reply may still be delivering its own events.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(network()->get(request),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    QNetworkReply *answerReply = reply.get();
    ApiFrame::limitDuration(answerReply);
    // A total of -1 means the length is unknown, so in that case only the received count can
    // trigger the abort. An announced length over 64 KB stops the transfer before the body
    // arrives.
    QObject::connect(answerReply, &QNetworkReply::downloadProgress, answerReply,
                     [answerReply](qint64 received, qint64 total) {
                         if (received > kMaxAnswerBytes || total > kMaxAnswerBytes) {
                             answerReply->setProperty(kTooLarge, true);
                             answerReply->abort();
                         }
                     });
    co_await answerReply;
    // Checked before the status, because the abort also shows up as OperationCanceledError and
    // would otherwise be reported as a transport failure.
    if (reply->property(kTooLarge).toBool())
        throw ApiError(ApiError::Kind::Shape, 200, Json(), QStringLiteral("Postal-code answer larger than 64 KB"));

    // An invalid status means no HTTP answer arrived at all, for example when the connection was
    // refused.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An answer cut off by a time limit has a status but no whole body.
    const bool cutOff = reply->error() == QNetworkReply::OperationCanceledError;
    if (!status.isValid() || cutOff) {
        Log::warning(QStringLiteral("Postal-code lookup: no answer (%1)")
                         .arg(QString::fromLatin1(
                             QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()))));
        throw ApiError(ApiError::Kind::Transport, 0, Json(), QStringLiteral("Erro ao buscar CEP"));
    }
    if (status.toInt() != 200)
        throw ApiError(ApiError::Kind::FixedText, status.toInt(), Json(), QStringLiteral("Erro ao buscar CEP"));

    // Reading one byte past the limit lets readAnswer see that a body went over the limit instead
    // of receiving it silently shortened.
    co_return readAnswer(reply->read(kMaxAnswerBytes + 1));
}

// The steps run in order: size, parse, object check, then "erro". Only the presence of the key
// matters, so {"erro": true} and {"erro": "x"} both give nothing.
std::optional<CepAddress> CepService::readAnswer(const QByteArray &body)
{
    if (body.size() > kMaxAnswerBytes)
        throw ApiError(ApiError::Kind::Shape, 200, Json(), QStringLiteral("Postal-code answer larger than 64 KB"));
    const Json answer = JsonParse::parse(std::string_view(body.constData(), std::size_t(body.size())));
    if (!answer.is_object())
        throw ApiError(ApiError::Kind::Shape, 200, Json(), QStringLiteral("Postal-code answer is not a JSON object"));
    if (answer.contains("erro"))
        return std::nullopt;
    return CepAddress::fromJson(answer);
}
