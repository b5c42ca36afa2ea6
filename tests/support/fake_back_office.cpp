/*
 * A scripted HTTP/1.1 server for tests that listens on a free local port and answers requests from
 * a script. Connections pass from accept to readFrom, which buffers each socket's bytes and cuts
 * whole requests off the front with takeRequest. Each request is recorded, announced through
 * requestReceived, and answered through replyFor and send, either at once, after a delay,
 * trickled, held until releaseHeld, or never. The script and the request log persist across
 * connections until the test clears them.
 */
#include "fake_back_office.h"
#include <nlohmann/json.hpp>

#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <memory>
#include <utility>

#include "app/widgets/image_network.h"
#include "platform/settings.h"

namespace {

// Builds the script key, with the method upper-cased and the path left as given: "get" and "/a"
// give "GET /a".
QString keyOf(const QString &method, const QString &path)
{
    return method.toUpper() + QLatin1Char(' ') + path;
}

// Any status not listed here still goes out, with the generic phrase "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

QByteArray FakeBackOffice::Request::header(const QByteArray &name) const
{
    // The first header whose name matches is the one returned.
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

bool FakeBackOffice::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Json FakeBackOffice::Request::json() const
{
    // Parsing without exceptions means a body that is not valid JSON yields a discarded value
    // instead of throwing.
    return Json::parse(body.cbegin(), body.cend(), nullptr, false);
}

QString FakeBackOffice::Request::queryValue(const QString &key) const
{
    // The first pair whose raw name equals the key wins. A key written without "=" yields an empty
    // string. With "a=1&b=x%20y", the key "b" gives "x y".
    for (const QString &pair : query.split(QLatin1Char('&'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? pair : pair.left(eq);
        if (name == key)
            return eq < 0 ? QString() : QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8());
    }
    return QString();
}

FakeBackOffice::FakeBackOffice(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeBackOffice::accept);
    // Port 0 lets the system pick a free port, which baseUrl reads back. If listening fails, the
    // whole test run stops.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("FakeBackOffice cannot listen on 127.0.0.1");
    // Images come from this server's addresses: a port handed out again must
    // not find an earlier server's images in the cache.
    ImageNetwork::setCacheDirectory(m_imageCache.path());
}

FakeBackOffice::~FakeBackOffice() = default;

QString FakeBackOffice::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void FakeBackOffice::makeCurrent() const
{
    Settings::instance().apiBaseUrl = baseUrl();
}

void FakeBackOffice::on(const QString &method, const QString &path, const Reply &reply)
{
    // Replies are appended, so several calls for one key queue up in call order.
    m_script[keyOf(method, path)].append(reply);
}

void FakeBackOffice::onJson(const QString &method, const QString &path, int status, const Json &body)
{
    Reply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    on(method, path, reply);
}

void FakeBackOffice::clearScript()
{
    m_script.clear();
}

int FakeBackOffice::releaseHeld()
{
    // m_held is emptied before anything is sent, so the list that gets sent is fixed when the call
    // starts.
    const auto held = std::exchange(m_held, {});
    int sent = 0;
    for (const auto &[socket, reply] : held) {
        // The QPointer is null once its socket has been deleted after a disconnect, so that answer
        // is skipped and not counted.
        if (socket) {
            send(socket, reply);
            ++sent;
        }
    }
    return sent;
}

FakeBackOffice::Request FakeBackOffice::lastRequest() const
{
    // With nothing recorded, this returns an empty Request instead of failing.
    return m_requests.isEmpty() ? Request() : m_requests.last();
}

QList<FakeBackOffice::Request> FakeBackOffice::requestsTo(const QString &method, const QString &path) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        // The method is compared exactly as the client sent it, without upper-casing.
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

void FakeBackOffice::clearRequests()
{
    m_requests.clear();
}

void FakeBackOffice::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Each socket is parented to the server object, so any socket still open dies with it. The
        // destroyed handler below drops the socket's buffer, so the pointer is never looked up
        // again.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
    }
}

void FakeBackOffice::readFrom(QTcpSocket *socket)
{
    // Bytes are kept per socket, because a request can arrive split over several readyRead
    // signals.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    Request request;
    // The loop stops once the socket leaves the connected state. Every answer closes or aborts the
    // connection, so further requests left in the buffer are not taken.
    while (socket->state() == QAbstractSocket::ConnectedState && takeRequest(buffer, request)) {
        m_requests.append(request);
        emit requestReceived();
        answer(socket, request);
        request = Request();
    }
}

// Takes one complete request off the front of buffer, if it holds one.
bool FakeBackOffice::takeRequest(QByteArray &buffer, Request &request)
{
    // A request is incomplete until the blank line that ends its head has arrived.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    qsizetype length = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines without a name before a colon are skipped, and that includes the request line.
        if (colon <= 0)
            continue;
        headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        if (headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = headers.last().second.toLongLong();
    }
    // The whole body must be present as well. For example, a head ending at index 100 with
    // Content-Length 5 needs at least 109 bytes in the buffer.
    if (buffer.size() < headEnd + 4 + length)
        return false;
    request.method = QString::fromLatin1(start.value(0));
    const QByteArray target = start.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromLatin1(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
    request.headers = headers;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    return true;
}

FakeBackOffice::Reply FakeBackOffice::replyFor(const Request &request)
{
    auto it = m_script.find(keyOf(request.method, request.path));
    if (it == m_script.end() || it->isEmpty()) {
        Reply missing;
        missing.status = 404;
        missing.body = R"({"messages":"not scripted"})";
        return missing;
    }
    // Every queued reply but the last is consumed. With replies A then B queued, the first request
    // gets A and every later request gets B.
    return it->size() > 1 ? it->takeFirst() : it->first();
}

void FakeBackOffice::answer(QTcpSocket *socket, const Request &request)
{
    const Reply reply = replyFor(request);
    if (reply.neverAnswer)
        return;
    if (reply.held) {
        // The socket is kept as a QPointer, so releaseHeld can tell whether the connection has
        // gone in the meantime.
        m_held.append({QPointer<QTcpSocket>(socket), reply});
        return;
    }
    if (reply.delayMs > 0) {
        // The socket is the timer's context, so the delayed send is dropped if the socket is
        // destroyed first.
        QTimer::singleShot(reply.delayMs, socket, [socket, reply] { send(socket, reply); });
    } else {
        send(socket, reply);
    }
}

void FakeBackOffice::send(QTcpSocket *socket, const Reply &reply)
{
    if (reply.closeWithoutAnswer) {
        // abort resets the connection without sending anything, so the client sees a dropped
        // connection.
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // Content-Length plus Connection: close tell the client where the answer ends, and the socket
    // is closed after it.
    head += "Connection: close\r\n\r\n";
    if (reply.trickleMs <= 0 || reply.body.isEmpty()) {
        socket->write(head + reply.body);
        socket->disconnectFromHost();
        return;
    }
    socket->write(head);
    // The timer is parented to the socket and the counter is shared with the lambda, so both live
    // as long as the socket. A 3-byte body at 10 ms ends after about 30 ms, and then the socket
    // disconnects.
    auto *drip = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body = reply.body] {
        socket->write(body.mid(*sent, 1));
        if (++*sent == body.size()) {
            drip->stop();
            socket->disconnectFromHost();
        }
    });
    drip->start(reply.trickleMs);
}
