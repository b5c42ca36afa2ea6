/*
 * Fixtures for the updater tests: a local HTTP server with fixed answers, a libsodium signing key
 * pair, and builders for appcast XML. A test sets answers on a FeedServer and puts the KeyPair's
 * public key in Settings. It builds items with enclosureItem, carrying a signature from sign, and
 * wraps them with appcast. Afterwards hits shows which paths were requested and how often.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QString>
#include <sodium.h>

#include <utility>


// Serves fixed answers on 127.0.0.1 and counts the requests per path.
class FeedServer
{
public:
    FeedServer()
    {
        // The route captures a single segment, so the request path is rebuilt with its leading
        // slash before lookup.
        m_server.route(QStringLiteral("/<arg>"), [this](const QString &name) {
            const QString path = u'/' + name;
            ++m_hits[path];
            // The exact path wins; otherwise the "*" answer is used, and with neither the reply is
            // 404. A hit is counted in every case, the 404 included.
            const QString key = m_answers.contains(path) ? path : QStringLiteral("*");
            if (!m_answers.contains(key))
                return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
            const auto &[status, body] = m_answers.value(key);
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), body, status);
        });
        // Port 0 has the system choose a free port, which url() then uses.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }
    // path "*" answers every path that has no answer of its own.
    void answer(const QString &path, const QByteArray &body,
                QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
    {
        m_answers.insert(path, {status, body});
    }
    QString url(const QString &path) const
    {
        // url("") yields the bare base address, which the tests use as a prefix.
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
    }
    int hits(const QString &path) const { return m_hits.value(path); }
    quint16 port() const { return m_port; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, std::pair<QHttpServerResponse::StatusCode, QByteArray>> m_answers;
    QHash<QString, int> m_hits;
};

struct KeyPair
{
    // Both buffers are sized before the constructor fills them through raw pointers.
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, 0);

    KeyPair()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    QString publicBase64() const { return QString::fromLatin1(publicKey.toBase64()); }
    QString sign(const QByteArray &data) const
    {
        QByteArray signature(crypto_sign_BYTES, 0);
        // A detached signature is written alone into its buffer. The null length output is not
        // needed, since the size is fixed.
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return QString::fromLatin1(signature.toBase64());
    }
};

inline QByteArray enclosureItem(const QString &version, const QString &url, const QString &signature = {})
{
    // %1 is used twice, so the title and the version attribute always match. An empty signature
    // leaves an empty attribute, not a missing one.
    return QStringLiteral("<item><title>Versão %1</title>"
                          "<enclosure url=\"%2\" sparkle:version=\"%1\" sparkle:edSignature=\"%3\""
                          " length=\"10\" type=\"application/octet-stream\"/></item>")
        .arg(version, url, signature)
        .toUtf8();
}

inline QByteArray appcast(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>PDV</title>"
        + items + "</channel></rss>";
}

