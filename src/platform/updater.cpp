/*
 * Drives update checks and installs with Qt networking. checkForUpdates fetches the feed, and
 * onFeedFinished parses it and compares the newest item with Settings' version. installUpdate
 * streams a package into a file in the download folder, which onPackageFinished verifies before
 * calling the installer. m_checking and m_installing each allow one operation at a time and are
 * cleared only in finishCheck and finishInstall, which also emit the ending signals.
 */
#include "platform/updater.h"

#include "platform/log.h"
#include "platform/settings.h"
#include "platform/updater_feed.h"
#include "platform/updater_installer.h"
#include "platform/updater_signature.h"
#include "platform/updater_version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

Updater::Updater(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_schedule(new QTimer(this))
    , m_installer(&UpdaterInstaller::launch)
{
    m_schedule->setObjectName(QStringLiteral("updaterSchedule"));
    // Timer-started checks always count as background checks.
    connect(m_schedule, &QTimer::timeout, this, [this] { checkForUpdates(true); });
    m_downloadFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/updates");
}

Updater::~Updater() = default;

void Updater::setFeedURL(const QString &url)
{
    // Trimmed, so an address of only spaces counts as empty and the check is skipped.
    m_feedUrl = url.trimmed();
}

void Updater::setScheduledCheckInterval(int seconds)
{
    m_intervalSeconds = seconds > 0 ? seconds : 0;
    if (m_intervalSeconds == 0) {
        m_schedule->stop();
        return;
    }
    // QTimer takes milliseconds: 3600 seconds becomes 3600000.
    m_schedule->start(m_intervalSeconds * 1000);
}

bool Updater::isScheduled() const
{
    return m_schedule->isActive();
}

void Updater::setInstaller(Installer installer)
{
    m_installer = std::move(installer);
}

void Updater::setDownloadFolder(const QString &folder)
{
    m_downloadFolder = folder;
}

void Updater::setLoopbackHttpAllowed(bool allowed)
{
    m_loopbackHttpAllowed = allowed;
}

bool Updater::isAllowedUrl(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http" || !m_loopbackHttpAllowed)
        return false;
    const QString host = url.host();
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || QHostAddress(host).isLoopback();
}

void Updater::checkForUpdates(bool inBackground)
{
    // The dropped call emits nothing; the running check emits checkFinished when it ends.
    if (m_checking) {
        Log::info(QStringLiteral("Update check already running"));
        return;
    }
    if (m_feedUrl.isEmpty()) {
        Log::info(QStringLiteral("Update check skipped: no feed address"));
        emit checkFinished();
        return;
    }
    const QUrl url(m_feedUrl);
    if (!isAllowedUrl(url)) {
        Log::warning(QStringLiteral("Update check skipped: the feed address %1 is not https")
                         .arg(url.toDisplayString()));
        emit checkFinished();
        return;
    }
    m_checking = true;
    QNetworkReply *reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, inBackground] { onFeedFinished(reply, inBackground); });
}

void Updater::onFeedFinished(QNetworkReply *reply, bool inBackground)
{
    // Deleted later, not at once, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    // The status is 0 when no HTTP response arrived. Any status other than 200, a redirect
    // included, counts as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        Log::warning(QStringLiteral("Update check failed: %1 (status %2)")
                         .arg(reply->errorString(), QString::number(status)));
        finishCheck();
        return;
    }
    QString error;
    const auto items = UpdaterFeed::parse(reply->readAll(), &error);
    if (!items) {
        Log::warning(QStringLiteral("Update check failed: the feed is not a valid appcast (%1)").arg(error));
        finishCheck();
        return;
    }
    const auto newest = UpdaterFeed::newest(*items);
    const QString current = Settings::instance().version;
    // A feed with no newest item, or one not newer than the running version, reports no update.
    if (newest && UpdaterVersion::isNewer(newest->version, current)) {
        Log::info(QStringLiteral("Update available: %1 (running %2)").arg(newest->version, current));
        emit updateAvailable(*newest, inBackground);
    } else {
        Log::info(QStringLiteral("No update newer than %1").arg(current));
    }
    finishCheck();
}

void Updater::finishCheck()
{
    m_checking = false;
    emit checkFinished();
}

QString Updater::packagePath(const QUrl &url) const
{
    // Only a conservative part of the address's last segment names the file,
    // so no feed text can point outside the download folder.
    QString name = QFileInfo(url.path()).fileName();
    // For example "/x/setup (2).exe" gives the file name "setup (2).exe", which becomes
    // "setup2.exe".
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    // Names left empty or starting with a dot, such as ".." remains, fall back to a fixed name.
    if (name.isEmpty() || name.startsWith(u'.'))
        name = QStringLiteral("update-package");
    return QDir(m_downloadFolder).filePath(name);
}

void Updater::installUpdate(const UpdaterItem &item)
{
    if (m_installing) {
        Log::info(QStringLiteral("Update download already running"));
        return;
    }
    if (!isAllowedUrl(item.url)) {
        Log::warning(QStringLiteral("Update refused: the package address %1 is not https")
                         .arg(item.url.toDisplayString()));
        emit installFinished(false);
        return;
    }
    const QString path = packagePath(item.url);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_downloadFolder)) {
        Log::warning(QStringLiteral("Update refused: cannot create %1").arg(m_downloadFolder));
        emit installFinished(false);
        return;
    }
    auto *file = new QFile(path, this);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Log::warning(QStringLiteral("Update refused: cannot write %1").arg(path));
        delete file;
        emit installFinished(false);
        return;
    }
    // The flag and the file are set only once the download can start, so the early refusals leave
    // no state behind.
    m_installing = true;
    m_package = file;
    QNetworkReply *reply = m_network->get(QNetworkRequest(item.url));
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onPackageReadyRead(reply); });
    // item is captured by value, so the handler keeps its own copy after the caller's goes away.
    connect(reply, &QNetworkReply::finished, this, [this, reply, item] { onPackageFinished(reply, item); });
}

void Updater::onPackageReadyRead(QNetworkReply *reply)
{
    // The body of a reply that is not 200, such as an error page, is never written to the package.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    m_package->write(reply->readAll());
}

void Updater::onPackageFinished(QNetworkReply *reply, const UpdaterItem &item)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString path = m_package->fileName();
    bool written = reply->error() == QNetworkReply::NoError && status == 200;
    if (written)
        written = m_package->write(reply->readAll()) >= 0 && m_package->flush();
    m_package->close();
    delete m_package;
    m_package = nullptr;

    if (!written) {
        Log::warning(QStringLiteral("Update download failed: %1 (status %2)")
                         .arg(reply->errorString(), QString::number(status)));
        // The partial or unused file is removed, so no unverified package stays in the folder.
        QFile::remove(path);
        finishInstall(false);
        return;
    }
    // The installer only ever sees a path whose contents matched the signature under the build's
    // update key.
    if (!UpdaterSignature::verifyFile(path, item.signature, Settings::instance().updatePublicKey)) {
        Log::warning(QStringLiteral("Update package %1 failed signature verification; deleted").arg(item.version));
        QFile::remove(path);
        finishInstall(false);
        return;
    }
    // With no installer set, the install reports false.
    finishInstall(m_installer && m_installer(path));
}

void Updater::finishInstall(bool installed)
{
    m_installing = false;
    emit installFinished(installed);
}
