#include "app/widgets/calendar/tile_painter.h"

#include <QPainter>

#include "app/widgets/app_style.h"
#include "app/widgets/calendar/avatar_pixmaps.h"
#include "app/widgets/calendar/calendar_legend.h"

namespace {

const QColor kTileLine(0, 0, 0, 0x18);

// Scaled to cover the whole square, cropped to keep its proportions.
QPixmap tileCovering(const QPixmap &picture, int side)
{
    if (picture.isNull())
        return {};
    const QPixmap scaled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
}

} // namespace

void TilePainter::paint(QPainter &painter, const QRect &box, const CalendarEntry &entry)
{
    painter.save();
    painter.setClipRect(box);
    painter.fillRect(box, Qt::white);
    painter.setPen(kTileLine);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(box.left(), box.top(), kColourBorder, box.height()), entry.colour);

    const int left = box.left() + kColourBorder + 2;
    const int side = qMin(kAvatarSize, box.height() - 2);
    const int top = box.top() + qMax(1, (qMin(box.height(), kAvatarSize + 4) - side) / 2);
    if (side > 0)
        painter.drawPixmap(left, top, tileCovering(AvatarPixmaps::instance().pixmap(entry.avatarUrl), side));

    const QRect textBox(left + side + kAvatarMargin, box.top(), box.right() - left - side - kAvatarMargin,
                        qMin(box.height(), kAvatarSize + 4));
    painter.setFont(AppStyle::font(painter.font(), kTextSize));
    painter.setPen(Qt::black);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(entry.subject, Qt::ElideRight, qMax(0, textBox.width())));
    painter.restore();
}

QString TilePainter::spokenText(const CalendarEntry &entry)
{
    const QString status = CalendarLegend::labelFor(entry.colour);
    const QString text = entry.subject.trimmed();
    return status.isEmpty() ? text : text + QStringLiteral(", ") + status;
}
