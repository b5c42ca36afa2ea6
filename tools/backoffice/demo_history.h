#pragma once

#include "back_office_request.h"

#include <QDate>

class BackOfficeState;

// The past of the demo units: one closed register a day for the days before
// today, each with its sales (several salesmen; done, issued and cancelled;
// courtesies and points), the finance entries of those sales, and an expense,
// a withdrawal and a complement a day.
class DemoHistory
{
public:
    static constexpr int kDefaultDays = 12;

    // Adds the history of `days` days before today to every unit of state.
    static void seed(BackOfficeState &state, int days = kDefaultDays);

private:
    static void seedDay(BackOfficeState &state, const BackOfficeJson &company, const QDate &day, int dayIndex);
};
