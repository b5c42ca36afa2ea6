/*
 * Turns appointments into calendar entries one by one. entryFor drops cancelled, id-less or
 * unreadable appointments, finds the professional in the given list, applies the optional
 * professional filter and fills in the entry. build keeps what entryFor returns, in the order of
 * the appointments. Times are read by AppointmentClock and moved by its offset for display.
 */
#include "app/views/schedule/calendar_entries.h"

#include "app/views/appointments/appointment_clock.h"
#include "app/widgets/app_style.h"
#include "platform/log.h"

namespace {

// The same offset the appointment screens use, added to the UTC time.
constexpr qint64 kCalendarShiftSeconds = AppointmentClock::kOffsetSeconds;

const Professional *calendarProfessionalOf(const AppoitmentModel &appointment, const QList<Professional> &professionals)
{
    // The first match wins. Two missing ids compare equal, so an appointment without professional
    // matches "Indiferente", which has no id.
    for (const Professional &professional : professionals) {
        if (professional.id == appointment.professionalId)
            return &professional;
    }
    return nullptr;
}

QColor calendarStatusColour(const AppoitmentModel &appointment, const QDateTime &start, const QDateTime &now)
{
    // A missing status reads as empty and ends up blue.
    const QString status = appointment.status.value_or(QString());
    if (status == u"CONFIRMED")
        return AppStyle::statusGreen();
    // Compared on the real instant, before any shift, so "already begun" does not depend on the
    // display offset.
    if (status == u"SCHEDULED" && start < now)
        return AppStyle::statusRed();
    return AppStyle::statusBlue();
}

QString appointmentIdText(const AppoitmentModel &appointment)
{
    return appointment.id ? QString::number(*appointment.id) : QStringLiteral("?");
}

} // namespace

QList<Professional> CalendarEntries::professionalsOf(const QList<Professional> &users)
{
    Professional anyone;
    anyone.name = QStringLiteral("Indiferente");
    // The no-id "Indiferente" entry always comes first, ahead of the users kept in their own
    // order.
    QList<Professional> professionals{anyone};
    for (const Professional &user : users) {
        if (user.profile == QStringLiteral("PROFESSIONAL"))
            professionals.append(user);
    }
    return professionals;
}

std::optional<QDateTime> CalendarEntries::instant(const std::optional<QString> &text)
{
    return AppointmentClock::instant(text);
}

QDateTime CalendarEntries::shifted(const QDateTime &instant)
{
    // Converted to UTC first, so the same instant gives the same wall clock whatever zone it came
    // in.
    return instant.toUTC().addSecs(kCalendarShiftSeconds);
}

std::optional<CalendarEntry> CalendarEntries::entryFor(const AppoitmentModel &appointment,
                                                       const QList<Professional> &professionals,
                                                       std::optional<qint64> selectedProfessionalId,
                                                       const QDateTime &now)
{
    // A missing status is not equal to "CANCELED", so that appointment is kept.
    if (appointment.status == QStringLiteral("CANCELED"))
        return std::nullopt;
    if (!appointment.id) {
        Log::warning(QStringLiteral("Appointment without id left out of the calendar"));
        return std::nullopt;
    }
    const std::optional<QDateTime> start = instant(appointment.startedAt);
    const std::optional<QDateTime> end = instant(appointment.endedAt);
    if (!start || !end) {
        Log::warning(QStringLiteral("Appointment %1 without readable times left out of the calendar")
                         .arg(appointmentIdText(appointment)));
        return std::nullopt;
    }
    const Professional *professional = calendarProfessionalOf(appointment, professionals);
    if (!professional) {
        Log::warning(QStringLiteral("Appointment %1: professional %2 is not in the list")
                         .arg(appointmentIdText(appointment), QString::number(appointment.professionalId.value_or(0))));
    }
    // When the professional is unknown, the appointment's own id still serves the filter: with 5
    // selected, an appointment of professional 5 that is not in the list is kept, with no avatar.
    const std::optional<qint64> professionalId = professional ? professional->id : appointment.professionalId;
    // With no professional selected, every appointment passes.
    if (selectedProfessionalId && professionalId != selectedProfessionalId)
        return std::nullopt;

    CalendarEntry entry;
    entry.start = shifted(*start);
    entry.end = shifted(*end);
    entry.colour = calendarStatusColour(appointment, *start, now);
    // The appointment id is kept as text in the notes.
    entry.notes = QString::number(*appointment.id);
    entry.avatarUrl = professional ? professional->avatarUrl.value_or(QString()) : QString();
    // Reads as a leading space, the shifted start such as "09:30", " - " and the customer name,
    // which is empty when missing.
    entry.subject = QLatin1Char(' ') + entry.start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ")
                    + appointment.customerName.value_or(QString());
    return entry;
}

QList<CalendarEntry> CalendarEntries::build(const QList<AppoitmentModel> &appointments,
                                            const QList<Professional> &professionals,
                                            std::optional<qint64> selectedProfessionalId, const QDateTime &now)
{
    QList<CalendarEntry> entries;
    for (const AppoitmentModel &appointment : appointments) {
        if (std::optional<CalendarEntry> entry = entryFor(appointment, professionals, selectedProfessionalId, now))
            entries.append(std::move(*entry));
    }
    return entries;
}
