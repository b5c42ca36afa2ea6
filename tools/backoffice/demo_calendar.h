#pragma once

#include <QDate>

class BackOfficeState;

// The demo units' appointments for the calendar: every day of a week around
// today, each unit's two professionals and bookings without a professional,
// in every status; the scheduled ones already begun are late. Times are
// booked on the units' UTC−3 clock whatever the machine's zone.
class DemoCalendar
{
public:
    static constexpr int kDaysEachSide = 3;

    static void seed(BackOfficeState &state);

    // Today on the units' clock.
    static QDate today();

private:
    static void seedUnit(BackOfficeState &state, qint64 companyId);
};
