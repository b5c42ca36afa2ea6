/*
 * Copies built device libraries into a temporary folder and makes that folder the current
 * directory. The destructor restores the previous directory only if enterAs got far enough to
 * record it.
 */
#include "sat_device_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtDebug>

#include "test_environment.h"

SatDeviceFolder::~SatDeviceFolder()
{
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

bool SatDeviceFolder::enterAs(const std::vector<Copy> &copies)
{
    const QString built = TestEnvironment::satDeviceBuildDir();
    if (built.isEmpty()) {
        qWarning("PDV_SAT_WORKDIR is not set: the test is not registered as needing the SAT device");
        return false;
    }
    // mkpath creates the subfolders named in the copy's destination first. For example, a library
    // placed as "models/x/lib.so" needs "models/x" to exist.
    for (const auto &[library, placedAs] : copies) {
        const QString target = m_folder.filePath(placedAs);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(built + "/" + library, target)) {
            qWarning() << "could not copy the SAT device library" << built + "/" + library << "to" << target;
            return false;
        }
    }
    // The previous directory is saved only after every copy has succeeded, so a failed enter
    // leaves the current directory as it was.
    m_previousDir = QDir::currentPath();
    return QDir::setCurrent(m_folder.path());
}

bool SatDeviceFolder::enter(const QStringList &libraries)
{
    std::vector<Copy> copies;
    for (const QString &library : libraries)
        copies.emplace_back(library, library);
    return enterAs(copies);
}
