/*
 * Draws horizontal header sections itself when a section's title is a picture alone. titlePicture
 * decides which sections qualify. paintSection draws the style's empty section, then the picture
 * at its first listed size, bounded to the section and centred in it. sectionSizeFromContents
 * enlarges the section so the picture fits with a margin. All other sections go to QHeaderView
 * unchanged.
 */
#include "app/widgets/record_header_view.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// Room around a title picture, as a header leaves around its text.
constexpr int kTitlePictureMargin = 4;

QSize pictureSize(const QIcon &icon)
{
    // The first listed size is used. An icon with no listed sizes gets an invalid size, so it is
    // not treated as a title picture.
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QSize() : sizes.first();
}

} // namespace

RecordHeaderView::RecordHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As a table's own header is.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QIcon RecordHeaderView::titlePicture(int logicalIndex) const
{
    // A section qualifies only when its display text is empty and its decoration is an icon with
    // at least one listed size.
    if (!model() || !model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().isEmpty())
        return QIcon();
    const QIcon icon = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole).value<QIcon>();
    return pictureSize(icon).isValid() ? icon : QIcon();
}

void RecordHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QIcon picture = titlePicture(logicalIndex);
    if (picture.isNull()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section's own frame and fill, without its squeezed icon.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // Icon and text are cleared so the style draws only the section's frame and background; save
    // and restore keep the style's painter changes out of the picture drawing.
    option.icon = QIcon();
    option.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    // Each side is bounded separately: a 48×48 picture in a 100×30 section gets a 48×30 target
    // centred on the section.
    const QSize size = pictureSize(picture).boundedTo(rect.size());
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect.center());
    painter->drawPixmap(target, picture.pixmap(size));
}

QSize RecordHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QSize fitted = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QIcon picture = titlePicture(logicalIndex);
    if (picture.isNull())
        return fitted;
    // A 48×48 picture asks for at least 56×56; a larger fitted size is kept as it is.
    const QSize wanted = pictureSize(picture) + QSize(2 * kTitlePictureMargin, 2 * kTitlePictureMargin);
    return fitted.expandedTo(wanted);
}
