#pragma once

#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

// A working folder with copies of the test SAT device libraries laid out where
// the fiscal code looks for a unit's model; it is the current directory from
// enter() until the folder goes.
class SatDeviceFolder
{
public:
    // A built library (relative to the build's device folder) and the place of
    // its copy (relative to this folder).
    using Copy = std::pair<QString, QString>;

    SatDeviceFolder() = default;
    SatDeviceFolder(const SatDeviceFolder &) = delete;
    SatDeviceFolder &operator=(const SatDeviceFolder &) = delete;
    ~SatDeviceFolder();

    // Copies the libraries and makes this folder the current directory; false
    // (with a warning saying why) when a library is missing or a copy fails.
    bool enterAs(const std::vector<Copy> &copies);
    // Each library copied to its own place.
    bool enter(const QStringList &libraries);

    QString path() const { return m_folder.path(); }
    QString filePath(const QString &relative) const { return m_folder.filePath(relative); }

private:
    QTemporaryDir m_folder;
    QString m_previousDir;
};
