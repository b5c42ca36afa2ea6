/*
 * Keeps one lazily built QNetworkAccessManager with a disk cache, plus a table of running fetches
 * keyed by URL. fetch adds the caller as a waiter and starts a GET only when no reply is running
 * for that URL. When the reply finishes, the entry is removed and every waiter whose context still
 * lives gets the bytes. setCacheDirectory drops the manager, and the next manager() call builds a
 * new one on the new folder.
 */
#include "app/widgets/image_network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QHash>
#include <QList>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

namespace {

// 32 MiB, that is 33,554,432 bytes; beyond it the disk cache discards entries.
constexpr qint64 kCacheBytes = 32 * 1024 * 1024;

// A QPointer turns null once the manager is destroyed, which is how manager() knows to build a new
// one.
QPointer<QNetworkAccessManager> &sharedManager()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

struct Waiter {
    QPointer<QObject> context;
    ImageNetwork::Done done;
};

struct Fetch {
    QPointer<QNetworkReply> reply;
    QList<Waiter> waiters;
};

// An entry lives from the first ask for a URL until its reply finishes.
QHash<QUrl, Fetch> &fetches()
{
    static QHash<QUrl, Fetch> running;
    return running;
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
        // Redirects are followed except from https to http.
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

void ImageNetwork::fetch(const QUrl &url, QObject *context, Done done)
{
    // operator[] creates an empty entry on the first ask.
    Fetch &running = fetches()[url];
    running.waiters.append(Waiter{context, std::move(done)});
    // A fetch whose manager went away (a new cache folder) is started again.
    if (running.reply)
        return;
    QNetworkReply *reply = manager()->get(request(url));
    running.reply = reply;
    // The reply belongs to the shared manager: it goes when done, even after its askers.
    QObject::connect(reply, &QNetworkReply::finished, reply, [url, reply] {
        reply->deleteLater();
        const auto found = fetches().find(url);
        // An old reply whose entry now holds a newer reply returns here and leaves that entry
        // alone.
        if (found == fetches().end() || found->reply != reply)
            return;
        // Waiters are copied and the entry erased before any callback runs, so a callback that
        // fetches the same URL again starts a fresh request.
        const QList<Waiter> waiters = found->waiters;
        fetches().erase(found);
        const bool ok = reply->error() == QNetworkReply::NoError;
        const QByteArray bytes = ok ? reply->readAll() : QByteArray();
        for (const Waiter &waiter : waiters) {
            if (waiter.context)
                waiter.done(bytes, ok);
        }
    });
}

QByteArray ImageNetwork::cached(const QUrl &url)
{
    // Calling manager() here may build the manager and its cache.
    QAbstractNetworkCache *cache = manager()->cache();
    if (!cache)
        return QByteArray();
    // Kept images are taken as they are: their addresses change with their content.
    std::unique_ptr<QIODevice> data(cache->data(url));
    // The device from the cache is owned by the caller, hence the unique_ptr; it is null when
    // nothing is kept for url.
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
    // The images folder sits inside the platform's writable cache location.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}
