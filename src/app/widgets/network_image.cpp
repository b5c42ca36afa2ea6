#include "app/widgets/network_image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>

#include "platform/log.h"

NetworkImage::NetworkImage(const QUrl &url, int height, QWidget *parent)
    : QLabel(parent)
    , m_url(url)
    , m_height(height)
{
    setFixedHeight(height);
    m_network = new QNetworkAccessManager(this);
    QNetworkReply *reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        QPixmap pixmap;
        if (reply->error() != QNetworkReply::NoError || !pixmap.loadFromData(reply->readAll())) {
            Log::warning(QStringLiteral("Image not loaded: %1").arg(m_url.toString(QUrl::RemoveQuery)));
            emit failed();
            return;
        }
        setPixmap(pixmap.scaledToHeight(m_height, Qt::SmoothTransformation));
        m_loaded = true;
        emit loaded();
    });
}
