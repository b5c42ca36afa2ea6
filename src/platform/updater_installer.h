#pragma once

#include <QString>

// Hands a verified update package to the platform. On Windows the package
// (an .exe or .msi installer) is started detached; elsewhere packages are
// installed by the system's own means, so the path is only logged.
class UpdaterInstaller
{
public:
    static bool launch(const QString &packagePath);
};
