#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The times of an appointment. The server writes instants in UTC; the unit
// shows and books them on the fixed UTC−3 wall clock, with no time-zone data
// and no daylight saving, so the machine's own zone never moves one.
class AppointmentClock
{
public:
    static constexpr int kOffsetSeconds = -3 * 3600;

    // The instant an ISO-8601 text names, in UTC; a text without a zone is UTC.
    // None for an absent or unreadable text. The one reader of appointment times.
    static std::optional<QDateTime> instant(const std::optional<QString> &text);
    // The UTC−3 wall clock at instant.
    static QDateTime shifted(const QDateTime &instant);
    // The wall-clock day and time as the form books them.
    static QDateTime wallTime(QDate day, QTime time);
};
