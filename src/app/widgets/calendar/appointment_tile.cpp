/*
 * A focusable button that shows one CalendarEntry through TilePainter and emits tapped with that
 * entry on a click. It listens to the shared AvatarPixmaps and repaints when its own
 * professional's picture arrives.
 */
#include "app/widgets/calendar/appointment_tile.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/widgets/app_style.h"
#include "app/widgets/calendar/avatar_pixmaps.h"
#include "app/widgets/calendar/tile_painter.h"
#include "app/widgets/plain_text.h"

AppointmentTile::AppointmentTile(CalendarEntry entry, QWidget *parent)
    : QAbstractButton(parent)
    , m_entry(std::move(entry))
{
    // The object name carries the appointment's id, so each tile can be found by it.
    setObjectName(QStringLiteral("appointmentTile_") + m_entry.notes);
    setAccessibleName(TilePainter::spokenText(m_entry));
    // A narrow tile shows little more than its avatar: the whole subject on hover.
    setToolTip(PlainText::toolTip(m_entry.subject.trimmed()));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { emit tapped(m_entry); });
    connect(&AvatarPixmaps::instance(), &AvatarPixmaps::arrived, this, [this](const QString &address) {
        // Other addresses are skipped, so one arriving picture repaints only the tiles that show
        // it.
        if (address == m_entry.avatarUrl)
            update();
    });
}

void AppointmentTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TilePainter::paint(painter, rect(), m_entry);
    if (hasFocus()) {
        // The ring is inset by one pixel so the 2-pixel pen stays inside the tile.
        painter.setPen(QPen(AppStyle::focusRing(m_entry.colour), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void AppointmentTile::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click as Space does; every other key goes to the button's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
