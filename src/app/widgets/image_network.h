#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;
class QNetworkRequest;
class QUrl;

// The one network manager behind every network image, with a disk cache so
// that an image is fetched once, not again by every screen that shows it. It
// is not the back-office client's: its requests carry none of its headers.
class ImageNetwork
{
public:
    ImageNetwork() = delete;

    static QNetworkAccessManager *manager();
    // A plain GET, its answer kept in the cache.
    static QNetworkRequest request(const QUrl &url);
    // The bytes kept for url, empty when the cache has none.
    static QByteArray cached(const QUrl &url);
    // Where the images are kept; by default the application's cache location.
    // Changing it starts a new manager (tests point it at a folder of their own).
    static void setCacheDirectory(const QString &path);
    static QString cacheDirectory();
};
