#include "app/views/appointments/appointment_clock.h"

#include "app/models/json_reader.h"

std::optional<QDateTime> AppointmentClock::instant(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    try {
        return JsonReader::parseIsoDateTime(*text, "appointment time");
    } catch (const ModelError &) {
        return std::nullopt;
    }
}

QDateTime AppointmentClock::shifted(const QDateTime &instant)
{
    return instant.toOffsetFromUtc(kOffsetSeconds);
}

QDateTime AppointmentClock::wallTime(QDate day, QTime time)
{
    return QDateTime(day, QTime(time.hour(), time.minute()), Qt::OffsetFromUTC, kOffsetSeconds);
}
