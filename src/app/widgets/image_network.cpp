#include "app/widgets/image_network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

namespace {

constexpr qint64 kCacheBytes = 32 * 1024 * 1024;

QPointer<QNetworkAccessManager> &sharedManager()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

QString &configuredDirectory()
{
    static QString directory;
    return directory;
}

} // namespace

QNetworkAccessManager *ImageNetwork::manager()
{
    QPointer<QNetworkAccessManager> &manager = sharedManager();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        auto *cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(cacheDirectory());
        cache->setMaximumCacheSize(kCacheBytes);
        manager->setCache(cache);
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return manager;
}

QNetworkRequest ImageNetwork::request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    return request;
}

QByteArray ImageNetwork::cached(const QUrl &url)
{
    QAbstractNetworkCache *cache = manager()->cache();
    if (!cache)
        return QByteArray();
    // Kept images are taken as they are: their addresses change with their content.
    std::unique_ptr<QIODevice> data(cache->data(url));
    return data ? data->readAll() : QByteArray();
}

void ImageNetwork::setCacheDirectory(const QString &path)
{
    configuredDirectory() = path;
    if (QNetworkAccessManager *old = sharedManager().data()) {
        sharedManager() = nullptr;
        old->deleteLater();
    }
}

QString ImageNetwork::cacheDirectory()
{
    const QString &configured = configuredDirectory();
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}
