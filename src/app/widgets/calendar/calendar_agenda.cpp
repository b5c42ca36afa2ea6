/*
 * Lists one day's appointments under the month grid. showDay copies the source's entries for the
 * day, builds a spoken description for accessibility and resizes. paintEvent draws the day's long
 * title and then one TilePainter line per entry, or the empty text.
 */
#include "app/widgets/calendar/calendar_agenda.h"

#include <QPainter>

#include "app/widgets/app_style.h"
#include "app/widgets/calendar/avatar_pixmaps.h"
#include "app/widgets/calendar/calendar_look.h"
#include "app/widgets/calendar/tile_painter.h"

namespace {

constexpr int kAgendaTitleHeight = 24;
const QString kAgendaEmpty = QStringLiteral("Sem agendamentos");

} // namespace

CalendarAgenda::CalendarAgenda(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarAgenda"));
    setAccessibleName(QStringLiteral("Agenda do dia"));
    // Any arriving picture repaints the whole agenda, since several of its lines may show it.
    connect(&AvatarPixmaps::instance(), &AvatarPixmaps::arrived, this, [this] { update(); });
}

void CalendarAgenda::showDay(const QDate &day, const AppointmentDataSource &source)
{
    m_day = day;
    m_entries = source.entriesOn(day);
    // The spoken date uses a numeric format; the painted title spells out the month instead.
    QStringList spoken{CalendarLook::locale().toString(day, QStringLiteral("dddd, dd/MM/yyyy"))};
    for (const CalendarEntry &entry : std::as_const(m_entries))
        spoken.append(TilePainter::spokenText(entry));
    if (m_entries.isEmpty())
        spoken.append(kAgendaEmpty);
    setAccessibleDescription(spoken.join(QStringLiteral("; ")));
    // The minimum height makes the enclosing scroll area scroll instead of squeezing the lines.
    setMinimumHeight(sizeHint().height());
    updateGeometry();
    update();
}

QSize CalendarAgenda::sizeHint() const
{
    // There is always room for at least one line, so the empty text fits. With 3 entries the
    // height is 24 + 3 × 32 + 4 = 124; with none it is 24 + 32 + 4 = 60.
    return {200, kAgendaTitleHeight + int(qMax<qsizetype>(1, m_entries.size())) * (kLineHeight + 2) + 4};
}

void CalendarAgenda::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(AppStyle::font(font(), 14, AppStyle::Weight::Bold));
    painter.drawText(QRect(4, 0, width() - 8, kAgendaTitleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     CalendarLook::locale().toString(m_day, QStringLiteral("dddd, d 'de' MMMM")));
    int top = kAgendaTitleHeight;
    if (m_entries.isEmpty()) {
        painter.setFont(AppStyle::font(font(), 12));
        painter.drawText(QRect(4, top, width() - 8, kLineHeight), Qt::AlignVCenter | Qt::AlignLeft, kAgendaEmpty);
        return;
    }
    for (const CalendarEntry &entry : std::as_const(m_entries)) {
        TilePainter::paint(painter, QRect(4, top, width() - 8, kLineHeight), entry);
        // Each line is 30 pixels, plus a 2-pixel gap, matching sizeHint.
        top += kLineHeight + 2;
    }
}
