#include "app/widgets/network_image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>

#include "app/widgets/image_network.h"
#include "platform/log.h"

NetworkImage::NetworkImage(const QUrl &url, int height, QWidget *parent)
    : QLabel(parent)
    , m_url(url)
    , m_height(height)
{
    setFixedHeight(height);
    const QByteArray kept = ImageNetwork::cached(url);
    if (!kept.isEmpty()) {
        // Shown from the cache, still after the constructor, as a download would be.
        QMetaObject::invokeMethod(this, [this, kept] { showImage(kept); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply *reply = ImageNetwork::manager()->get(ImageNetwork::request(url));
    // The reply belongs to the shared manager: it goes when done, even after this image.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply->error() != QNetworkReply::NoError) {
            fail();
            return;
        }
        showImage(reply->readAll());
    });
}

void NetworkImage::showImage(const QByteArray &bytes)
{
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes)) {
        fail();
        return;
    }
    setPixmap(pixmap.scaledToHeight(m_height, Qt::SmoothTransformation));
    m_loaded = true;
    emit loaded();
}

void NetworkImage::fail()
{
    Log::warning(QStringLiteral("Image not loaded: %1").arg(m_url.toString(QUrl::RemoveQuery)));
    emit failed();
}
