#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;
class QObject;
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
    // Fetches url once however many ask while it is on its way; done runs for
    // every asker whose context is still alive, with ok false on any failure.
    using Done = std::function<void(const QByteArray &bytes, bool ok)>;
    static void fetch(const QUrl &url, QObject *context, Done done);
    // The bytes kept for url, empty when the cache has none.
    static QByteArray cached(const QUrl &url);
    // Where the images are kept; by default the application's cache location.
    // Changing it starts a new manager (tests point it at a folder of their own).
    static void setCacheDirectory(const QString &path);
    static QString cacheDirectory();
};
