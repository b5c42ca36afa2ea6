#pragma once

#include <nlohmann/json.hpp>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include "platform/json.h"

class QTcpSocket;

// A back-office server on 127.0.0.1 for tests: answers from a script keyed
// by method and path, and records every request it receives.
class FakeBackOffice : public QObject
{
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json; charset=utf-8";
        QByteArray body;
        int delayMs = 0;
        bool closeWithoutAnswer = false;
        bool neverAnswer = false; // keeps the connection open and sends nothing
        // Waits for releaseHeld(): an answer that comes exactly when the test
        // says, however slow the machine (a delay races a loaded one).
        bool held = false;
        // Sends the head at once and then the body one byte at a time, this
        // many ms apart: an answer that never goes silent but takes long.
        int trickleMs = 0;
        QList<QPair<QByteArray, QByteArray>> headers; // sent after Content-Type

        static Reply with(int status, const QByteArray &body,
                          const QByteArray &contentType = "application/json; charset=utf-8")
        {
            Reply reply;
            reply.status = status;
            reply.body = body;
            reply.contentType = contentType;
            return reply;
        }
    };

    struct Request {
        QString method;
        QString path;
        QString query; // as sent, still percent-encoded, without "?"
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // Case-insensitive; empty when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        QString bodyText() const { return QString::fromUtf8(body); }
        Json json() const;
        // The decoded value of one query key.
        QString queryValue(const QString &key) const;
    };

    explicit FakeBackOffice(QObject *parent = nullptr);
    ~FakeBackOffice() override;

    // "http://127.0.0.1:<port>", for Settings::instance().apiBaseUrl.
    QString baseUrl() const;
    // Also sets Settings::instance().apiBaseUrl to this server.
    void makeCurrent() const;

    // Replies queued for one method and path are used in order; the last one
    // keeps answering. Unscripted requests get 404 {"messages": "not scripted"}.
    void on(const QString &method, const QString &path, const Reply &reply);
    void onJson(const QString &method, const QString &path, int status, const Json &body);
    void clearScript();
    // Sends every held answer whose connection is still open; how many.
    int releaseHeld();
    int heldCount() const { return int(m_held.size()); }

    const QList<Request> &requests() const { return m_requests; }
    Request lastRequest() const;
    QList<Request> requestsTo(const QString &method, const QString &path) const;
    void clearRequests();

signals:
    void requestReceived();

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    bool takeRequest(QByteArray &buffer, Request &request);
    void answer(QTcpSocket *socket, const Request &request);
    Reply replyFor(const Request &request);
    static void send(QTcpSocket *socket, const Reply &reply);

    QTcpServer m_server;
    QTemporaryDir m_imageCache;
    QHash<QString, QList<Reply>> m_script;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPair<QPointer<QTcpSocket>, Reply>> m_held;
};
