#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A wall-clock date and time of the local zone as a date-time. A time that the
// zone skips (the hour lost when daylight saving starts) reads as the first valid
// time after the gap: 00:30 on a day whose clocks jump from 00:00 to 01:00 is 01:00.
class LocalDateTime
{
public:
    // Invalid only when the date or the time is.
    static QDateTime at(QDate date, QTime time);

    // With TZ unset, the C library looks at the zone file again at every local
    // time it converts; naming that same file in TZ has it read once. Call before
    // any other thread starts; a TZ already set is left as it is.
    static void readZoneOnce();
};
