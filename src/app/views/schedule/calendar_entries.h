#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

#include "app/models/appointments.h"
#include "app/models/professional.h"
#include "app/widgets/calendar/calendar_entry.h"

// Turns appointments into the calendar's entries: coloured by status (green
// confirmed, red scheduled and already begun, blue otherwise; cancelled ones
// are never shown), shown on the UTC−3 wall clock, with the professional's
// avatar, and kept only for the professional filtered by, when there is one.
// An appointment without id or without readable times is left out, and one
// whose professional is unknown is shown with the default avatar; each such
// case is one console line.
class CalendarEntries
{
public:
    // "Indiferente" (no id) first, then every user whose profile is "PROFESSIONAL".
    static QList<Professional> professionalsOf(const QList<Professional> &users);

    static QList<CalendarEntry> build(const QList<AppoitmentModel> &appointments,
                                      const QList<Professional> &professionals,
                                      std::optional<qint64> selectedProfessionalId, const QDateTime &now);
    static std::optional<CalendarEntry> entryFor(const AppoitmentModel &appointment,
                                                 const QList<Professional> &professionals,
                                                 std::optional<qint64> selectedProfessionalId, const QDateTime &now);

    // A server time as an instant; a text without zone is taken as UTC.
    static std::optional<QDateTime> instant(const std::optional<QString> &text);
    // The instant's wall clock at UTC−3, held on the UTC clock.
    static QDateTime shifted(const QDateTime &instant);
};
