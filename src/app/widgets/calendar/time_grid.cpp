/*
 * Builds the day and week views' body out of absolutely positioned children: one slot per hour per
 * day, with one tile per entry laid over them; paintEvent itself draws only the hour labels.
 * setDays rebuilds slots and tiles when the range changes, while setSource rebuilds only the
 * tiles. placeDay gives each entry of a day a minute span and a lane so that overlapping entries
 * sit side by side. layoutChildren turns those spans into geometry and runs again on every resize,
 * since column widths follow the widget's width. m_placed and m_tiles are kept at the same length
 * and order.
 */
#include "app/widgets/calendar/time_grid.h"

#include <QPainter>

#include "app/widgets/app_style.h"
#include "app/widgets/calendar/appointment_tile.h"
#include "app/widgets/calendar/calendar_look.h"
#include "app/widgets/calendar/calendar_slot.h"

namespace {

constexpr int kGridMinutesADay = 24 * 60;

int gridMinuteOf(const QDateTime &moment, const QDate &day)
{
    // Minutes from the start of the day, clamped to 0..1440. An entry that began the day before
    // starts at the top, and one running past midnight ends at the bottom. Worked: 1 h 30 into the
    // day gives 90.
    const qint64 minutes = AppointmentDataSource::startOf(day).secsTo(moment) / 60;
    return int(qBound<qint64>(0, minutes, qint64(kGridMinutesADay)));
}

} // namespace

CalendarTimeGrid::CalendarTimeGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarTimeGrid"));
    // Worked: 24 × 40 gives a fixed height of 960 pixels.
    setFixedHeight(kHours * kHourHeight);
    setMinimumWidth(kTimeColumn + 80);
}

QString CalendarTimeGrid::hourLabel(int hour)
{
    // The AM/PM marker in capitals, as "12 AM".
    return QTime(hour, 0).toString(QStringLiteral("h AP"));
}

void CalendarTimeGrid::setDays(const QDate &first, int count)
{
    // An unchanged range is skipped unless no slots have been built yet.
    if (first == m_first && count == m_count && !m_slots.isEmpty())
        return;
    m_first = first;
    m_count = count;
    rebuildSlots();
    rebuildTiles();
}

void CalendarTimeGrid::setSource(const AppointmentDataSource &source)
{
    m_source = source;
    rebuildTiles();
}

void CalendarTimeGrid::setSelected(const QDateTime &moment)
{
    m_selected = moment;
    for (CalendarSlot *slot : std::as_const(m_slots))
        slot->setSelected(moment.date() == slot->start().date() && moment.time().hour() == slot->start().time().hour());
}

int CalendarTimeGrid::columnWidth() const
{
    // Integer division. Worked: width 756 with 7 days gives (756 − 56) / 7 = 100, and leftover
    // pixels stay unused at the right. The qMax calls guard a zero day count and a too-narrow
    // widget.
    return qMax(1, (width() - kTimeColumn) / qMax(1, m_count));
}

int CalendarTimeGrid::columnLeft(int dayIndex) const
{
    return kTimeColumn + dayIndex * columnWidth();
}

void CalendarTimeGrid::rebuildSlots()
{
    qDeleteAll(m_slots);
    m_slots.clear();
    for (int day = 0; day < m_count; ++day) {
        const QDate date = m_first.addDays(day);
        for (int hour = 0; hour < kHours; ++hour) {
            auto *slot = new CalendarSlot(AppointmentDataSource::startOf(date).addSecs(hour * 3600),
                                          CalendarLook::isWorkingDay(date.dayOfWeek()), this);
            connect(slot, &CalendarSlot::tapped, this, &CalendarTimeGrid::slotTapped);
            // Children created after their parent is already visible are not shown on their own.
            slot->show();
            m_slots.append(slot);
        }
    }
    // Reapplies the stored selection to the new slots.
    setSelected(m_selected);
    layoutChildren();
}

QList<CalendarTimeGrid::Placed> CalendarTimeGrid::placeDay(int dayIndex) const
{
    const QDate day = m_first.addDays(dayIndex);
    QList<Placed> placed;
    QList<int> laneEnds;
    int clusterStart = 0;
    int clusterEnd = -1;
    // Gives every entry placed since clusterStart the number of lanes its group opened, so all
    // entries of one group of overlapping entries share the same width.
    const auto closeCluster = [&placed, &laneEnds, &clusterStart] {
        for (int i = clusterStart; i < placed.size(); ++i)
            placed[i].lanes = int(laneEnds.size());
        clusterStart = int(placed.size());
        laneEnds.clear();
    };
    for (const CalendarEntry &entry : m_source.entriesOn(day)) {
        // The start is capped at 1410 so a 30-minute tile still fits before midnight, and the end
        // is at least 30 minutes later. Worked: 23:50 to 23:55 gives 1410 to 1440.
        const int from = qMin(gridMinuteOf(entry.start, day), kGridMinutesADay - kMinimumMinutes);
        const int to = qMax(gridMinuteOf(entry.end, day), from + kMinimumMinutes);
        // A new group begins when this entry starts at or after the latest end seen so far. For
        // the first entry clusterEnd is −1, so an empty group is closed with no effect.
        if (from >= clusterEnd)
            closeCluster();
        int lane = 0;
        // Takes the first lane whose last end is at or before this start. Worked: lanes ending at
        // 600 and 660 with from = 630 give lane 0.
        while (lane < laneEnds.size() && laneEnds.at(lane) > from)
            ++lane;
        // When no lane is free, a new one is opened.
        if (lane == laneEnds.size())
            laneEnds.append(to);
        else
            laneEnds[lane] = to;
        clusterEnd = qMax(clusterEnd, to);
        placed.append({entry, dayIndex, from, to, lane, 1});
    }
    // Closes the last group so its entries get their lane count too.
    closeCluster();
    return placed;
}

void CalendarTimeGrid::rebuildTiles()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    // Days are appended in order and tiles are created in the same order, which lets
    // layoutChildren pair tile i with m_placed[i].
    m_placed.clear();
    for (int day = 0; day < m_count; ++day)
        m_placed += placeDay(day);
    for (const Placed &placed : std::as_const(m_placed)) {
        auto *tile = new AppointmentTile(placed.entry, this);
        connect(tile, &AppointmentTile::tapped, this, &CalendarTimeGrid::tileTapped);
        tile->show();
        m_tiles.append(tile);
    }
    layoutChildren();
}

void CalendarTimeGrid::layoutChildren()
{
    const int column = columnWidth();
    for (CalendarSlot *slot : std::as_const(m_slots)) {
        const int day = int(m_first.daysTo(slot->start().date()));
        slot->setGeometry(columnLeft(day), slot->start().time().hour() * kHourHeight, column, kHourHeight);
    }
    for (int i = 0; i < m_tiles.size(); ++i) {
        const Placed &placed = m_placed.at(i);
        // Leaves 2 pixels at each side of the column and splits the rest across the lanes. Worked:
        // a 100-pixel column with 2 lanes gives 48 each.
        const int laneWidth = qMax(1, (column - 4) / placed.lanes);
        // Converts minutes to pixels at 40 per hour. Worked: minute 90 gives 60.
        const int top = placed.fromMinute * kHourHeight / 60;
        const int bottom = placed.toMinute * kHourHeight / 60;
        m_tiles.at(i)->setGeometry(columnLeft(placed.dayIndex) + 2 + placed.lane * laneWidth, top, laneWidth,
                                   qMax(1, bottom - top));
        // Keeps tiles above the slots whichever set was created last.
        m_tiles.at(i)->raise();
    }
}

void CalendarTimeGrid::resizeEvent(QResizeEvent *event)
{
    // Column widths depend on the new width, so the children are placed again.
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CalendarTimeGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(AppStyle::font(font(), 12));
    painter.setPen(CalendarLook::otherMonthText());
    for (int hour = 0; hour < kHours; ++hour) {
        // Right-aligned, 6 pixels short of the grid, and level with the top of its hour row.
        const QRect label(0, hour * kHourHeight, kTimeColumn - 6, kHourHeight);
        painter.drawText(label, Qt::AlignRight | Qt::AlignTop, hourLabel(hour));
    }
}
