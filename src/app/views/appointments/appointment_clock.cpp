#include "app/views/appointments/appointment_clock.h"

std::optional<QDateTime> AppointmentClock::instant(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // A text without a zone is UTC, whatever the machine's zone: its wall-clock
    // values are read on the UTC clock, never through the local zone (whose
    // gaps would move or refuse some of them).
    const QDateTime read = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (read.isValid() && read.timeSpec() != Qt::LocalTime)
        return read.toUTC();
    const QDateTime asUtc = QDateTime::fromString(*text + QLatin1Char('Z'), Qt::ISODateWithMs);
    if (asUtc.isValid())
        return asUtc.toUTC();
    if (read.isValid()) // a date alone: its midnight
        return QDateTime(read.date(), read.time(), Qt::UTC);
    return std::nullopt;
}

QDateTime AppointmentClock::shifted(const QDateTime &instant)
{
    return instant.toOffsetFromUtc(kOffsetSeconds);
}

QDateTime AppointmentClock::wallTime(QDate day, QTime time)
{
    return QDateTime(day, QTime(time.hour(), time.minute()), Qt::OffsetFromUTC, kOffsetSeconds);
}
