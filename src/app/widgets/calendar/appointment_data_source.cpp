/*
 * Holds the calendar's entries and answers which of them touch a given day. Each day is the
 * half-open span from its midnight to the next, on the UTC clock that CalendarEntry uses.
 */
#include "app/widgets/calendar/appointment_data_source.h"


#include <algorithm>

AppointmentDataSource::AppointmentDataSource(QList<CalendarEntry> entries)
    : m_entries(std::move(entries))
{
}

QDateTime AppointmentDataSource::startOf(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

QList<CalendarEntry> AppointmentDataSource::entriesOn(const QDate &day) const
{
    const QDateTime from = startOf(day);
    const QDateTime to = startOf(day.addDays(1));
    QList<CalendarEntry> found;
    for (const CalendarEntry &entry : m_entries) {
        // An entry without length still takes its moment of the day.
        if (entry.start < to && (entry.end > from || entry.start >= from))
            found.append(entry);
    }
    // The stable sort keeps equal starts in their source order.
    std::stable_sort(found.begin(), found.end(),
                     [](const CalendarEntry &a, const CalendarEntry &b) { return a.start < b.start; });
    return found;
}
