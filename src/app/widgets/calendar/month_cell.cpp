/*
 * Draws one day of the month grid as a button. It paints a background chosen by whether the
 * weekday is a working day, grid lines on the right and bottom, the day number, as many of the
 * first three entries as fit in the height, and a selection frame. setEntries stores the day's
 * entries, refreshes the spoken description and repaints, while setSelected repaints only on a
 * change. Mouse clicks, Space through the base button, and Return or Enter through keyPressEvent
 * all end in the tapped signal carrying the cell's day.
 */
#include "app/widgets/calendar/month_cell.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/widgets/app_style.h"
#include "app/widgets/calendar/calendar_look.h"
#include "app/widgets/calendar/tile_painter.h"

namespace {

constexpr int kCellDayNumberHeight = 18;

} // namespace

CalendarMonthCell::CalendarMonthCell(QDate day, bool inMonth, QWidget *parent)
    : QAbstractButton(parent)
    , m_day(day)
    , m_inMonth(inMonth)
{
    // The day is embedded as yyyyMMdd, so each cell of a grid gets a distinct object name.
    setObjectName(QStringLiteral("calendarDay_") + m_day.toString(QStringLiteral("yyyyMMdd")));
    setAccessibleName(QStringLiteral("Dia ") + CalendarLook::locale().toString(m_day, QStringLiteral("dddd, dd/MM/yyyy")));
    setFocusPolicy(Qt::StrongFocus);
    // A button keeps its hinted height; the cells share the grid's instead.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Every click, whatever started it, is re-emitted as tapped with this cell's day.
    connect(this, &QAbstractButton::clicked, this, [this] { emit tapped(m_day); });
    // Run here so a cell that never receives entries still carries the no-appointments
    // description.
    updateDescription();
}

void CalendarMonthCell::setEntries(QList<CalendarEntry> entries)
{
    m_entries = std::move(entries);
    updateDescription();
    update();
}

void CalendarMonthCell::setSelected(bool selected)
{
    // The grid calls this for every cell on each selection, so unchanged cells skip the repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void CalendarMonthCell::updateDescription()
{
    QStringList spoken;
    for (const CalendarEntry &entry : m_entries)
        spoken.append(TilePainter::spokenText(entry));
    setAccessibleDescription(m_entries.isEmpty() ? QStringLiteral("Sem agendamentos") : spoken.join(QStringLiteral("; ")));
}

// Room for the day's number and one tile at least, three where there is room.
QSize CalendarMonthCell::minimumSizeHint() const
{
    // Worked: 18 + 2 + 15 + 1 gives 36 pixels high and 40 wide, the day number plus one tile and
    // its gap.
    return QSize(40, kCellDayNumberHeight + 2 + kTileHeight + 1);
}

QSize CalendarMonthCell::sizeHint() const
{
    // Worked: 18 + 2 + 3 × (15 + 1) gives 68 pixels high, room for all three tiles.
    return QSize(100, kCellDayNumberHeight + 2 + kTilesACell * (kTileHeight + 1));
}

void CalendarMonthCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CalendarLook::isWorkingDay(m_day.dayOfWeek()) ? CalendarLook::workingDay()
                                                                           : CalendarLook::nonWorkingDay());
    painter.setPen(CalendarLook::gridLine());
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    painter.drawLine(rect().topRight(), rect().bottomRight());

    painter.setFont(AppStyle::font(font(), 12));
    painter.setPen(m_inMonth ? QColor(Qt::black) : CalendarLook::otherMonthText());
    painter.drawText(QRect(0, 2, width(), kCellDayNumberHeight), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(m_day.day()));

    int top = kCellDayNumberHeight + 2;
    for (const CalendarEntry &entry : shownEntries()) {
        // Stops at the first tile that would run past the bottom. At the minimum height of 36 the
        // first tile ends at 35 and fits, and a second would need 51.
        if (top + kTileHeight > height())
            break;
        TilePainter::paint(painter, QRect(2, top, width() - 4, kTileHeight), entry);
        // Leaves one pixel between tiles.
        top += kTileHeight + 1;
    }
    // The frame shows keyboard focus as well as selection, so tabbing through cells stays visible.
    if (m_selected || hasFocus()) {
        painter.setPen(QPen(CalendarLook::selection(), CalendarLook::kSelectionWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void CalendarMonthCell::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits clicked, which the constructor forwards as tapped.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
