#pragma once

#include "back_office_router.h"
#include "back_office_state.h"

#include <QObject>

class QHttpServer;

// The local back office: an HTTP server on 127.0.0.1 only, answering the
// client's endpoints from in-memory state seeded by a data set.
class BackOfficeServer : public QObject
{
    Q_OBJECT
public:
    explicit BackOfficeServer(QObject *parent = nullptr);
    ~BackOfficeServer() override;

    // The demo data set built into the server.
    static QByteArray demoData();
    bool load(const QByteArray &json, QString *error = nullptr);
    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    quint16 port() const { return m_port; }

    BackOfficeState &state() { return m_state; }
    // Answers one request without the network (used by the HTTP handler).
    BackOfficeResponse handle(const QString &method, const QUrl &url,
                              const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body) const;

private:
    BackOfficeState m_state;
    BackOfficeRouter m_router;
    QHttpServer *m_http = nullptr;
    quint16 m_port = 0;
};
