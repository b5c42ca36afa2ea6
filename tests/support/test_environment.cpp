/*
 * Reads the environment variables that decide whether the run is on CI and where outside files
 * live.
 */
#include "test_environment.h"

#include <QDir>
#include <QFileInfo>

namespace TestEnvironment {

bool onCi()
{
    const QByteArray ci = qgetenv("CI");
    // For example, CI=true or CI=1 counts as on CI, while CI=0 does not.
    return !ci.isEmpty() && ci != "false" && ci != "0";
}

QString sharedFile(const QString &relative)
{
    const QString shared = qEnvironmentVariable("PDV_SHARED_DIR");
    if (shared.isEmpty())
        return {};
    const QString path = QDir(shared).filePath(relative);
    // A path that is a directory, or that does not exist, counts as missing.
    return QFileInfo(path).isFile() ? path : QString();
}

QString missingSharedFile(const QString &relative)
{
    return QStringLiteral("missing %1 of the shared folder beside the project (PDV_SHARED_DIR=%2)")
        .arg(relative, qEnvironmentVariable("PDV_SHARED_DIR"));
}

QString satDeviceBuildDir()
{
    // Empty when the variable is unset, and enterAs treats that as a failure.
    return qEnvironmentVariable("PDV_SAT_WORKDIR");
}

} // namespace TestEnvironment
