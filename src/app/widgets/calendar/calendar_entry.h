#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

// One appointment as the calendar shows it. Start and end are the wall clock
// the calendar shows, held on the UTC clock so that no machine's time zone
// ever moves them.
struct CalendarEntry
{
    QDateTime start;
    QDateTime end;
    QString subject;   // the tile's text
    QColor colour;     // the status colour of the tile's left border
    QString notes;     // the appointment's id as decimal text
    QString avatarUrl; // the professional's picture; fetched only over http(s)
};
