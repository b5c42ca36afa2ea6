#include "app/widgets/calendar/tile_painter.h"

#include <QHash>
#include <QPainter>
#include <QPixmapCache>

#include "app/widgets/app_style.h"
#include "app/widgets/calendar/avatar_pixmaps.h"
#include "app/widgets/calendar/calendar_legend.h"

namespace {

const QColor kTileLine(0, 0, 0, 0x18);

// Scaled to cover the whole square, cropped to keep its proportions; kept by
// picture and side, as every tile of a professional shows the same.
QPixmap tileCovering(const QPixmap &picture, int side)
{
    if (picture.isNull())
        return {};
    const QString key = QStringLiteral("calendarAvatar:%1:%2").arg(picture.cacheKey()).arg(side);
    QPixmap covering;
    if (QPixmapCache::find(key, &covering))
        return covering;
    const QPixmap scaled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    covering = scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
    QPixmapCache::insert(key, covering);
    return covering;
}

// A subject cut to a width with an ellipsis, kept by subject, font and width:
// the same tiles are painted again and again at the same widths.
QString tileElided(const QPainter &painter, const QString &subject, int width)
{
    static QHash<QString, QString> kept;
    QString key = painter.font().key();
    key += QLatin1Char('\x1f') + QString::number(painter.device()->logicalDpiY()) + QLatin1Char('\x1f')
           + QString::number(width) + QLatin1Char('\x1f') + subject;
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    // A bound on what is kept: the tiles shown at once are far fewer.
    if (kept.size() > 4096)
        kept.clear();
    return *kept.insert(key, painter.fontMetrics().elidedText(subject, Qt::ElideRight, width));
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
                     tileElided(painter, entry.subject, qMax(0, textBox.width())));
    painter.restore();
}

QString TilePainter::spokenText(const CalendarEntry &entry)
{
    const QString status = CalendarLegend::labelFor(entry.colour);
    const QString text = entry.subject.trimmed();
    return status.isEmpty() ? text : text + QStringLiteral(", ") + status;
}
