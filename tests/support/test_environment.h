#pragma once

#include <QString>
#include <QTest>

// What the test run was given from outside: whether it runs under CI, and the
// files of the shared folder beside the project (PDV_SHARED_DIR).
namespace TestEnvironment {

// CI set to anything but "", "false" or "0".
bool onCi();

// The path of a file under the shared folder; empty when it is not there.
QString sharedFile(const QString &relative);

// The reason a test skips for a missing file of the shared folder.
QString missingSharedFile(const QString &relative);

// The folder holding the built test SAT device libraries (PDV_SAT_WORKDIR).
QString satDeviceBuildDir();

} // namespace TestEnvironment

// Something a test needs from outside is missing: on a developer's machine the
// test skips with the reason; under CI, where everything is laid out, it fails.
#define PDV_SKIP_UNLESS_CI(reason)                                                                   \
    do {                                                                                             \
        const QString pdvSkipReason = (reason);                                                      \
        if (TestEnvironment::onCi())                                                                 \
            QFAIL(qPrintable(pdvSkipReason + QStringLiteral(" (required on CI)")));                  \
        QSKIP(qPrintable(pdvSkipReason));                                                            \
    } while (false)

// Skips (fails on CI) when the file of the shared folder is missing.
#define PDV_REQUIRE_SHARED_FILE(relative)                                                            \
    do {                                                                                             \
        if (TestEnvironment::sharedFile(relative).isEmpty())                                         \
            PDV_SKIP_UNLESS_CI(TestEnvironment::missingSharedFile(relative));                        \
    } while (false)

// Declares `variable` as the path of the file of the shared folder, skipping
// (failing on CI) when it is missing.
#define PDV_SHARED_FILE(variable, relative)                                                          \
    PDV_REQUIRE_SHARED_FILE(relative);                                                               \
    const QString variable = TestEnvironment::sharedFile(relative)
