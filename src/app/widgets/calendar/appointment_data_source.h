#pragma once

#include <QDate>
#include <QList>

#include "app/widgets/calendar/calendar_entry.h"

// The entries every view of the calendar reads.
class AppointmentDataSource
{
public:
    AppointmentDataSource() = default;
    explicit AppointmentDataSource(QList<CalendarEntry> entries);

    const QList<CalendarEntry> &entries() const { return m_entries; }
    // The entries that take some time of day, by start (ties keep their order);
    // one that crosses midnight belongs to both days.
    QList<CalendarEntry> entriesOn(const QDate &day) const;

    // The wall-clock start of a day on the calendar's clock.
    static QDateTime startOf(const QDate &day);

private:
    QList<CalendarEntry> m_entries;
};
