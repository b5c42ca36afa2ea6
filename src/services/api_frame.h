#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QCoroTask>
#include <chrono>
#include <string>
#include <vector>
#include <optional>

#include "platform/json.h"
#include "services/api_error.h"

class QNetworkAccessManager;
class QNetworkReply;

// One answer of the back-office server.
struct ApiAnswer {
    QByteArray verb;
    QString path;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// What every back-office request shares: address, headers, body, sending,
// and the readings of an answer.
class ApiFrame
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    enum class Decoding { Utf8, Declared };

    // The four headers, read from the local store now.
    static Headers headers();

    // Sends one request; a transport failure (or a base address that is
    // neither https nor loopback http) raises ApiError::Kind::Transport.
    static QCoro::Task<ApiAnswer> send(QByteArray verb, QString path, QString query = QString());
    static QCoro::Task<ApiAnswer> send(QByteArray verb, QString path, QString query,
                                       std::optional<Json> body);

    // Raises the failure of kind when the answer's status is not expected.
    static void expect(const ApiAnswer &answer, int expected, ApiError::Kind kind,
                       const QString &fixedText = QString());
    static ApiError failure(const ApiAnswer &answer, ApiError::Kind kind,
                            const QString &fixedText = QString());

    // The answer's body as JSON; raises Shape when it is not JSON or is
    // nested too deeply.
    static Json decode(const ApiAnswer &answer, Decoding decoding);
    // For a success whose body is not read: raises Shape, as for text that
    // is not JSON, when the body is a web page (declared text/html, or
    // markup): a captive portal's or a proxy's, not the server's answer.
    // An empty body and any JSON pass.
    static void refusePage(const ApiAnswer &answer);
    // The answer's body as UTF-8 text, to be read as JSON.
    static QByteArray jsonText(const ApiAnswer &answer, Decoding decoding);
    // The value at a key path of objects (null when the last key is absent);
    // raises Shape when a step is not an object. The value refers into document.
    static const Json &at(const ApiAnswer &answer, const Json &document, const std::vector<std::string> &keys);
    static const Json &objectAt(const ApiAnswer &answer, const Json &document, const std::vector<std::string> &keys);
    static const Json &listAt(const ApiAnswer &answer, const Json &document, const std::vector<std::string> &keys);
    static ApiError shape(const ApiAnswer &answer, const QString &what);

    // How long a request may go without receiving anything, and how long it
    // may take in all, before it fails as a transport failure: 30 s unless
    // set otherwise.
    static std::chrono::milliseconds transferTimeout();
    static void setTransferTimeout(std::chrono::milliseconds timeout);
    // Aborts the reply, as its transfer timeout does, once it has taken
    // transferTimeout() in all, however steadily its answer arrives.
    static void limitDuration(QNetworkReply *reply);

    // Whether requests may go to this base address.
    static bool allowedBase(const QString &base);

private:
    static QNetworkAccessManager *network();
    static QString declaredText(const ApiAnswer &answer);
};
