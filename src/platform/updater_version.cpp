/*
 * Compares version texts through QVersionNumber after trimming them. isNewer also refuses a
 * candidate that yields no number, so "abc" is never newer even though compare ranks it lowest.
 */
#include "platform/updater_version.h"

#include <QVersionNumber>

int UpdaterVersion::compare(const QString &a, const QString &b)
{
    const QVersionNumber va = QVersionNumber::fromString(a.trimmed()).normalized();
    const QVersionNumber vb = QVersionNumber::fromString(b.trimmed()).normalized();
    return QVersionNumber::compare(va, vb);
}

bool UpdaterVersion::isNewer(const QString &candidate, const QString &current)
{
    if (QVersionNumber::fromString(candidate.trimmed()).isNull())
        return false;
    return compare(candidate, current) > 0;
}
