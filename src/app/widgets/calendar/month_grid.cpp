/*
 * Lays out a month as a header row of seven short weekday names above kWeeks rows of cells,
 * starting on the Monday on or before the first of the month. setMonth rebuilds the cells only
 * when the month changes or none exist yet. Rebuilding reapplies the stored selection and the
 * stored source, so setSource and setSelected may be called before or after setMonth. fillCells
 * spreads the source's entries, sorted by start, over every shown day each one covers.
 */
#include "app/widgets/calendar/month_grid.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>

#include "app/widgets/calendar/calendar_look.h"
#include "app/widgets/calendar/month_cell.h"

CalendarMonthGrid::CalendarMonthGrid(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("calendarMonthGrid"));
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    const QLocale locale = CalendarLook::locale();
    // Qt numbers weekdays 1 (Monday) to 7 (Sunday), so column 0 is Monday.
    for (int day = 1; day <= 7; ++day) {
        // "EE": the short name of the day of the week.
        auto *name = new QLabel(locale.dayName(day, QLocale::ShortFormat), this);
        name->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(name, 0, day - 1);
    }
}

QDate CalendarMonthGrid::firstShown() const
{
    const QDate first(m_month.year(), m_month.month(), 1);
    // Worked: if the first falls on a Wednesday (dayOfWeek 3), addDays(-2) lands on the Monday
    // before it; a first on a Monday stays put.
    return first.addDays(1 - first.dayOfWeek());
}

void CalendarMonthGrid::setMonth(const QDate &day)
{
    const QDate month(day.year(), day.month(), 1);
    // The empty check makes a first call build the cells even when the month compares equal to the
    // stored one.
    if (month == m_month && !m_cells.isEmpty())
        return;
    m_month = month;
    rebuildCells();
}

void CalendarMonthGrid::setSource(const AppointmentDataSource &source)
{
    m_source = source;
    fillCells();
}

void CalendarMonthGrid::setSelected(const QDate &day)
{
    m_selected = day;
    // Every cell is set, so the previously selected cell is cleared as the new one is marked.
    for (CalendarMonthCell *cell : std::as_const(m_cells))
        cell->setSelected(cell->day() == day);
}

CalendarMonthCell *CalendarMonthGrid::cellOf(const QDate &day) const
{
    for (CalendarMonthCell *cell : m_cells) {
        if (cell->day() == day)
            return cell;
    }
    return nullptr;
}

void CalendarMonthGrid::rebuildCells()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    const QDate first = firstShown();
    for (int i = 0; i < kWeeks * 7; ++i) {
        const QDate day = first.addDays(i);
        // Only the month number is compared. The 42 shown days span at most three consecutive
        // months, so no day outside the month shares that number.
        auto *cell = new CalendarMonthCell(day, day.month() == m_month.month(), this);
        connect(cell, &CalendarMonthCell::tapped, this, &CalendarMonthGrid::dayTapped);
        // Row 0 holds the weekday names. Worked: i = 9 goes to row 2, column 2.
        m_grid->addWidget(cell, 1 + i / 7, i % 7);
        m_cells.append(cell);
    }
    // Equal stretch makes the weeks share the height, while the header row keeps its natural
    // height.
    for (int week = 1; week <= kWeeks; ++week)
        m_grid->setRowStretch(week, 1);
    setSelected(m_selected);
    fillCells();
}

// One pass over the entries: each goes to every shown day it touches.
void CalendarMonthGrid::fillCells()
{
    // Before the first setMonth there are no cells to fill; rebuildCells calls this again once
    // they exist.
    if (m_cells.isEmpty())
        return;
    const QDate first = firstShown();
    const QDate last = first.addDays(kWeeks * 7 - 1);
    QList<QList<CalendarEntry>> byDay(kWeeks * 7);
    QList<CalendarEntry> sorted = m_source.entries();
    // A stable sort keeps the source's order among entries with the same start. Each cell
    // therefore lists its entries earliest first, and shownEntries takes the first three.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CalendarEntry &a, const CalendarEntry &b) { return a.start < b.start; });
    for (const CalendarEntry &entry : std::as_const(sorted)) {
        // Entries that began before the first shown day start at that day instead.
        const QDate from = qMax(entry.start.date(), first);
        // An end at midnight sharp does not touch the day it opens.
        QDate to = entry.end > entry.start && entry.end.time() == QTime(0, 0) ? entry.end.date().addDays(-1)
                                                                               : entry.end.date();
        // Worked: 22:00 Monday to 00:00 Tuesday gives to = Monday, so only Monday shows it. An end
        // before the start is raised to the start date, and an entry wholly outside the shown
        // range gives from > to, so the loop adds nothing.
        to = qMin(qMax(to, entry.start.date()), last);
        for (QDate day = from; day <= to; day = day.addDays(1))
            byDay[first.daysTo(day)].append(entry);
    }
    // byDay and m_cells are both indexed by days from the first shown day, so index i pairs each
    // cell with its own list.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setEntries(byDay.at(i));
}
