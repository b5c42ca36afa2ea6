#pragma once

#include "platform/updater_item.h"

#include <QObject>
#include <QString>
#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Checks an appcast feed for a newer release and, when asked, downloads the
// package, verifies its Ed25519 signature against the build's update key and
// only then hands it to the installer. Every failure (no feed address, no
// network, a bad feed, a bad package) is logged and goes no further; nothing
// here throws or waits.
class Updater : public QObject
{
    Q_OBJECT
public:
    // Receives the path of a verified package; returns whether it was started.
    using Installer = std::function<bool(const QString &packagePath)>;

    explicit Updater(QObject *parent = nullptr);
    ~Updater() override;

    void setFeedURL(const QString &url);

    // Starts one check of the feed. updateAvailable is emitted when the feed
    // offers a version newer than the application's; checkFinished ends
    // every check. A check asked for while one runs is dropped.
    void checkForUpdates(bool inBackground);

    // Checks in the background every `seconds`; 0 or less stops the schedule.
    void setScheduledCheckInterval(int seconds);
    int scheduledCheckInterval() const { return m_intervalSeconds; }
    bool isScheduled() const;

    // Downloads item's package, verifies it and runs the installer.
    // installFinished tells the outcome; a package that fails verification is
    // deleted.
    void installUpdate(const UpdaterItem &item);

    void setInstaller(Installer installer);
    // Folder for downloaded packages (default: the cache folder's "updates").
    void setDownloadFolder(const QString &folder);
    // Plain http to a loopback address, for local test servers only.
    void setLoopbackHttpAllowed(bool allowed);

signals:
    void updateAvailable(const UpdaterItem &item, bool inBackground);
    void checkFinished();
    void installFinished(bool installed);

private:
    bool isAllowedUrl(const QUrl &url) const;
    void onFeedFinished(QNetworkReply *reply, bool inBackground);
    void onPackageReadyRead(QNetworkReply *reply);
    void onPackageFinished(QNetworkReply *reply, const UpdaterItem &item);
    void finishCheck();
    void finishInstall(bool installed);
    QString packagePath(const QUrl &url) const;

    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_schedule = nullptr;
    QString m_feedUrl;
    int m_intervalSeconds = 0;
    bool m_checking = false;
    bool m_installing = false;
    bool m_loopbackHttpAllowed = false;
    QString m_downloadFolder;
    Installer m_installer;
    QFile *m_package = nullptr;
};
