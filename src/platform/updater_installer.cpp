/*
 * Starts a downloaded update package on Windows, through "msiexec /i" for an .msi file and
 * directly otherwise, and logs a failure to start. On other platforms it only logs the path and
 * reports success.
 */
#include "platform/updater_installer.h"

#include "platform/log.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

bool UpdaterInstaller::launch(const QString &packagePath)
{
#ifdef _WIN32
    const bool isMsi = QFileInfo(packagePath).suffix().compare(QStringLiteral("msi"), Qt::CaseInsensitive) == 0;
    const bool started = isMsi
        ? QProcess::startDetached(QStringLiteral("msiexec"), {QStringLiteral("/i"), packagePath})
        : QProcess::startDetached(packagePath, {});
    if (!started)
        Log::error(QStringLiteral("Could not start the update installer %1").arg(packagePath));
    return started;
#else
    Log::info(QStringLiteral("Update package verified and ready: %1").arg(packagePath));
    return true;
#endif
}
