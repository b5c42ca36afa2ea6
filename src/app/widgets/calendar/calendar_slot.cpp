/*
 * One hour cell of the time views: a focusable button that paints its background by working day
 * and emits tapped with its start on a click. The surrounding grid sets setSelected, and the cell
 * draws the selection ring, which also appears while it has focus.
 */
#include "app/widgets/calendar/calendar_slot.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include "app/widgets/calendar/calendar_look.h"

CalendarSlot::CalendarSlot(QDateTime start, bool workingDay, QWidget *parent)
    : QAbstractButton(parent)
    , m_start(std::move(start))
    , m_workingDay(workingDay)
{
    // The start in "yyyyMMdd_HHmm" makes each slot's name unique within a view, e.g.
    // "calendarSlot_20240305_0900".
    setObjectName(QStringLiteral("calendarSlot_") + m_start.toString(QStringLiteral("yyyyMMdd_HHmm")));
    setAccessibleName(QStringLiteral("Horário ") + spokenTime(m_start));
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { emit tapped(m_start); });
}

QString CalendarSlot::spokenTime(const QDateTime &start)
{
    return CalendarLook::locale().toString(start.date(), QStringLiteral("dddd, dd/MM, "))
           + start.time().toString(QStringLiteral("HH:mm"));
}

void CalendarSlot::setSelected(bool selected)
{
    // An unchanged state returns early, so no needless repaint happens.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void CalendarSlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_workingDay ? CalendarLook::workingDay() : CalendarLook::nonWorkingDay());
    painter.setPen(CalendarLook::gridLine());
    // Only the bottom and right edges are drawn: adjacent slots supply the others, so lines are
    // not doubled.
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    painter.drawLine(rect().topRight(), rect().bottomRight());
    if (m_selected || hasFocus()) {
        painter.setPen(QPen(CalendarLook::selection(), CalendarLook::kSelectionWidth));
        painter.setBrush(Qt::NoBrush);
        // Inset by one pixel so the 2-pixel pen stays inside the cell.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void CalendarSlot::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click as Space does; other keys go to the button's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
