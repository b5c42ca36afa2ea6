#include "platform/local_date_time.h"

#include <QTimeZone>
#include <QtGlobal>

namespace {

// The end of the zone's gap that holds the wall-clock reading, if there is one.
QDateTime gapEnd(QDate date, QTime time)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || !zone.hasTransitions())
        return {};
    const QDateTime wall(date, time, Qt::UTC);
    const QDateTime from = wall.addDays(-2);
    const QDateTime to = wall.addDays(2);
    for (const QTimeZone::OffsetData &transition : zone.transitions(from, to)) {
        const QDateTime instant = transition.atUtc;
        const int before = zone.offsetFromUtc(instant.addMSecs(-1));
        const int after = transition.offsetFromUtc;
        // Clocks jump from instant + before to instant + after.
        if (after > before && wall >= instant.addSecs(before) && wall < instant.addSecs(after))
            return instant.toLocalTime();
    }
    return {};
}

} // namespace

QDateTime LocalDateTime::at(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    return gapEnd(date, time);
}

void LocalDateTime::readZoneOnce()
{
#if defined(Q_OS_LINUX)
    // The C library reads ":/etc/localtime" as the file it reads when TZ is unset,
    // and the time zone classes take it for the system zone too.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
}
