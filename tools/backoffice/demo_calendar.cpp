/*
 * Fills the appointments list with a week of bookings for each company, built from one fixed day's
 * template repeated from three days before to three days after today on the units' UTC−3 clock.
 * seed walks the companies and hands each to seedUnit. seedUnit takes up to two of the company's
 * professionals, skips template slots whose professional is missing, and fills customer, service,
 * note and status from one running counter. Customers and services are taken in rotation from the
 * shared lists, and ids come from state.nextId, so the ids depend on the order in which companies
 * are seeded.
 */
#include "demo_calendar.h"

#include "back_office_format.h"
#include "back_office_state.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <algorithm>
#include <array>

namespace {
namespace calendar {

using F = BackOfficeFormat;

// Offset of the units' clock. It is used both for today() and for the zone of every booking's
// start. For example, 01:30 UTC is 22:30 of the previous day on this clock.
constexpr int kUnitOffsetSeconds = -3 * 3600;

// One slot of the daily template: the start hour and minute on the units' clock and the length in
// minutes.
struct Booking
{
    int professional; // index into the unit's professionals, -1 for none
    int hour;
    int minute;
    int minutes;
};

// One day's bookings; statuses turn over them day by day.
constexpr std::array kBookings{Booking{0, 9, 0, 60},   Booking{1, 10, 30, 30}, Booking{-1, 11, 0, 45},
                               Booking{0, 14, 0, 45},  Booking{1, 15, 30, 90}, Booking{-1, 17, 0, 30},
                               Booking{0, 19, 30, 120}};
// Statuses go by the count of bookings actually created, not by slot. There are four entries and
// the note also uses turn % 4, so every booking with a note is SCHEDULED.
constexpr std::array kStatuses{"SCHEDULED", "CONFIRMED", "CANCELED", "SCHEDULED"};

// Users whose profile is PROFESSIONAL and whose company_ids contain companyId, in the order of the
// users list. A user without company_ids gets an empty array and is skipped.
QList<qint64> professionalsOf(BackOfficeState &state, qint64 companyId)
{
    QList<qint64> ids;
    for (const BackOfficeJson &user : state.list("users")) {
        const BackOfficeJson companies = user.value("company_ids", BackOfficeJson::array());
        if (user.value("profile", "") == "PROFESSIONAL"
            && std::find(companies.begin(), companies.end(), BackOfficeJson(companyId)) != companies.end())
            ids.append(user["id"].get<qint64>());
    }
    return ids;
}

// Returns a null id for an empty list. Otherwise the index wraps, so for a list of 3, index 7
// gives the record at 1.
BackOfficeJson idAt(const BackOfficeJson &list, size_t index)
{
    return list.empty() ? BackOfficeJson() : list[index % list.size()]["id"];
}

} // namespace calendar
} // namespace

QDate DemoCalendar::today()
{
    return QDateTime::currentDateTimeUtc().addSecs(calendar::kUnitOffsetSeconds).date();
}

void DemoCalendar::seed(BackOfficeState &state)
{
    const BackOfficeJson companies = state.list("companies");
    for (const BackOfficeJson &company : companies)
        seedUnit(state, company["id"].get<qint64>());
}

void DemoCalendar::seedUnit(BackOfficeState &state, qint64 companyId)
{
    using namespace calendar;
    // At most two professionals are kept. With one, the slots that name index 1 are skipped,
    // giving 5 bookings a day instead of 7. With none, only the 2 slots without a professional
    // remain.
    const QList<qint64> professionals = professionalsOf(state, companyId).mid(0, 2);
    const BackOfficeJson &customers = state.list("customers");
    const BackOfficeJson &services = state.list("services");
    const QTimeZone unitClock = QTimeZone(kUnitOffsetSeconds);
    // Every booking shares one creation time, twice kDaysEachSide days before now, which puts it
    // before the earliest booked day.
    const std::string createdAt = F::dateTime(state.now().addDays(-2 * kDaysEachSide));
    size_t turn = 0;
    for (int offset = -kDaysEachSide; offset <= kDaysEachSide; ++offset) {
        const QDate day = today().addDays(offset);
        for (const Booking &booking : kBookings) {
            if (booking.professional >= professionals.size())
                continue;
            // The time is read on the units' clock, not the machine's. A 9:00 slot is 12:00 UTC
            // whatever zone the host uses.
            const QDateTime start(day, QTime(booking.hour, booking.minute), unitClock);
            const BackOfficeJson professionalId =
                booking.professional < 0 ? BackOfficeJson() : BackOfficeJson(professionals.at(booking.professional));
            state.list("appointments")
                .push_back({{"id", state.nextId("appointments")},
                            {"company_id", companyId},
                            {"professional_id", professionalId},
                            {"customer_id", idAt(customers, turn)},
                            {"service_id", idAt(services, turn)},
                            {"note", turn % 4 == 0 ? "Cliente pediu lembrete" : ""},
                            {"status", kStatuses[turn % kStatuses.size()]},
                            {"started_at", F::utc(start)},
                            {"ended_at", F::utc(start.addSecs(60 * booking.minutes))},
                            {"created_at", createdAt},
                            {"created_by_id", 1},
                            {"updated_by_id", 1},
                            {"deleted_at", nullptr}});
            // Only bookings that were created advance the turn, so statuses and rotations stay
            // unbroken when slots are skipped.
            ++turn;
        }
    }
}
