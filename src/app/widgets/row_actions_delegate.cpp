/*
 * Paints the row actions of a table's cells as small buttons beside or in place of the cell's
 * text, along with optional coloured badges, trailing icons and a status fill kept on selected
 * rows. Mouse presses on those buttons become triggered(actionId, row). Everything rests on
 * layout, which finds where each offered action's button goes in a cell rectangle and what room
 * the text keeps. Painting, hit-testing (actionAt), tool tips and actionRect all call it, so they
 * agree. Hover and press state are kept as persistent indexes plus action ids, set by editorEvent
 * and cleared by the viewport's Leave event.
 */
#include "app/widgets/row_actions_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "app/widgets/app_style.h"
#include "app/widgets/record_table_model.h"

namespace {

// These are the inset of an icon inside its button, the glyph's pixel size, the corner radius of
// buttons and badges, and a badge's default padding across and down.
constexpr int kIconInset = 6;
constexpr int kGlyphPixels = 20;
constexpr int kCornerRadius = 4;
constexpr int kBadgePaddingX = 8;
constexpr int kBadgePaddingY = 2;

// The left edge of a block of width in rect, by the horizontal part of alignment.
int alignedLeft(const QRect &rect, int width, Qt::Alignment alignment, int margin)
{
    // For example, a rect from 0 of width 100 with margin 4 and a 40-wide block gives 100 - 4 - 40
    // = 56 when right-aligned. Centring ignores the margin; any other alignment gives left plus
    // margin.
    if (alignment & Qt::AlignRight)
        return rect.right() + 1 - margin - width;
    if (alignment & Qt::AlignHCenter)
        return rect.left() + (rect.width() - width) / 2;
    return rect.left() + margin;
}

int buttonWidth(const RowAction &action)
{
    // A width of zero or less falls back to the square kButtonSize.
    return action.width > 0 ? action.width : RowActionsDelegate::kButtonSize;
}

QSize trailingIconSize(const QIcon &icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    // An icon that lists no sizes is drawn at 16×16, otherwise at its first listed size.
    return sizes.isEmpty() ? QSize(16, 16) : sizes.first();
}

int trailingIconsWidth(const QVariantList &icons)
{
    int width = 0;
    for (const QVariant &icon : icons)
        width += RowActionsDelegate::kIconSpacing + trailingIconSize(icon.value<QIcon>()).width();
    return width;
}

int blockWidth(const QList<const RowAction *> &buttons)
{
    int width = 0;
    for (const RowAction *action : buttons)
        width += buttonWidth(*action);
    // Buttons are separated by kSpacing, with none at either end, so three square buttons give 3 *
    // kButtonSize + 2 * kSpacing. No buttons give 0.
    return buttons.isEmpty() ? 0 : width + int(buttons.size() - 1) * RowActionsDelegate::kSpacing;
}

} // namespace

RowActionsDelegate::RowActionsDelegate(QList<RowAction> actions, QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_actions(std::move(actions))
    , m_view(view)
{
    // Mouse tracking lets MouseMove reach editorEvent with no button held, so hover can be
    // painted. The viewport filter catches Leave.
    m_view->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
}

QList<const RowAction *> RowActionsDelegate::offered(const QModelIndex &index) const
{
    QList<const RowAction *> found;
    const QStringList ids = index.data(RecordTableRole::Actions).toStringList();
    // A cell whose row offers nothing returns at once, without scanning the actions.
    if (ids.isEmpty())
        return found;
    // The order follows m_actions, not the model's list, and only this cell's column counts. The
    // pointers point into m_actions, so they live as long as the delegate.
    for (const RowAction &action : m_actions) {
        if (action.column == index.column() && ids.contains(action.id))
            found.append(&action);
    }
    return found;
}

QList<RowActionsDelegate::Placed> RowActionsDelegate::layout(const QRect &rect, const QModelIndex &index,
                                                            QRect *textRect) const
{
    QList<const RowAction *> leading;
    QList<const RowAction *> trailing;
    for (const RowAction *action : offered(index))
        (action->side == RowAction::Side::Leading ? leading : trailing).append(action);

    QList<Placed> placed;
    // Buttons are centred vertically in the cell.
    const int top = rect.top() + (rect.height() - kButtonSize) / 2;
    const auto place = [&](const QList<const RowAction *> &block, int left) {
        for (const RowAction *action : block) {
            placed.append({action, QRect(left, top, buttonWidth(*action), kButtonSize)});
            left += buttonWidth(*action) + kSpacing;
        }
    };
    // When the cell has no buttons, the text keeps the whole cell.
    if (textRect)
        *textRect = rect;
    // A cell without text places leading and trailing buttons together as one block, where the
    // cell's alignment puts it, kSpacing from the edge.
    if (index.data(Qt::DisplayRole).toString().isEmpty()) {
        const QList<const RowAction *> all = leading + trailing;
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        place(all, alignedLeft(rect, blockWidth(all), alignment, kSpacing));
        return placed;
    }
    // With text, leading buttons hug the left edge and trailing buttons the right, each kSpacing
    // in from its edge.
    place(leading, rect.left() + kSpacing);
    place(trailing, rect.right() + 1 - kSpacing - blockWidth(trailing));
    if (textRect) {
        // The text starts after the leading block with kSpacing on each side of it. For example,
        // rect.left 0, kSpacing 4 and a 24-wide block give left 32. right is never allowed below
        // left, so a narrow cell gets an empty text rect.
        const int left = leading.isEmpty() ? rect.left() : rect.left() + 2 * kSpacing + blockWidth(leading);
        const int right =
            trailing.isEmpty() ? rect.right() : rect.right() - 2 * kSpacing - blockWidth(trailing);
        *textRect = QRect(QPoint(left, rect.top()), QPoint(std::max(left, right), rect.bottom()));
    }
    return placed;
}

QRect RowActionsDelegate::actionRect(const QModelIndex &index, const QString &actionId) const
{
    // Laid out against the view's current visual rect, so the result is in viewport coordinates.
    // The rect is empty when the row does not offer that action.
    for (const Placed &placed : layout(m_view->visualRect(index), index)) {
        if (placed.action->id == actionId)
            return placed.rect;
    }
    return QRect();
}

QString RowActionsDelegate::actionAt(const QModelIndex &index, const QPoint &point) const
{
    if (!index.isValid())
        return QString();
    // The gaps between buttons hit no action.
    for (const Placed &placed : layout(m_view->visualRect(index), index)) {
        if (placed.rect.contains(point))
            return placed.action->id;
    }
    return QString();
}

void RowActionsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QVariant badge = index.data(RecordTableRole::BadgeColour);
    const QVariantList trailing = index.data(RecordTableRole::TrailingIcons).toList();
    const bool keepsLook =
        opt.state.testFlag(QStyle::State_Selected) && index.data(RecordTableRole::KeepsLookWhenSelected).toBool();
    QRect textRect;
    const QList<Placed> placed = layout(opt.rect, index, &textRect);
    // A cell with nothing of this delegate's own to draw is painted the default way, unchanged.
    if (placed.isEmpty() && !badge.isValid() && trailing.isEmpty() && !keepsLook) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The cell's background, selection and focus over the whole cell; the
    // text in the room the buttons leave.
    QStyleOptionViewItem background(opt);
    // The background pass draws the item without its text, so selection and focus cover the whole
    // cell and no text runs under the buttons.
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    QStyleOptionViewItem text(opt);
    if (keepsLook) {
        // The status fill over the selection, the text in its own colour.
        if (opt.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(opt.rect, opt.backgroundBrush);
        // Clearing the selected state draws the text in its normal colour, not the
        // highlighted-text colour.
        text.state &= ~QStyle::State_Selected;
        text.backgroundBrush = Qt::NoBrush;
    }
    // A badge takes the place of the plain text; trailing icons are not drawn in a badge cell.
    if (badge.isValid()) {
        paintBadge(painter, text, index, badge.value<QColor>());
    } else if (!opt.text.isEmpty()) {
        // Trailing icons are painted first, and the text is drawn in the narrower rect they leave.
        text.rect = trailing.isEmpty() ? textRect : paintTrailingIcons(painter, opt, textRect, trailing);
        // Focus was already drawn by the background pass; dropping it here avoids a second frame.
        text.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
    }
    for (const Placed &button : placed) {
        // A button looks hovered or pressed only when both the persistent index and the action id
        // match this cell's button.
        const bool hovered = m_hoveredIndex == index && m_hovered == button.action->id;
        const bool pressed = m_pressedIndex == index && m_pressed == button.action->id;
        paintButton(painter, button, opt, hovered, pressed);
    }
}

void RowActionsDelegate::paintButton(QPainter *painter, const Placed &placed, const QStyleOptionViewItem &option,
                                     bool hovered, bool pressed) const
{
    const RowAction &action = *placed.action;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (action.fill.isValid()) {
        // A filled button is darkened while pressed and lightened while hovered. An unfilled one
        // gets a translucent black wash only then, with alpha 40 pressed and 20 hovered.
        const QColor fill = pressed ? action.fill.darker(125) : hovered ? action.fill.lighter(115) : action.fill;
        painter->setBrush(fill);
        painter->drawRoundedRect(placed.rect, kCornerRadius, kCornerRadius);
    } else if (hovered || pressed) {
        painter->setBrush(QColor(0, 0, 0, pressed ? 40 : 20));
        painter->drawRoundedRect(placed.rect, kCornerRadius, kCornerRadius);
    }
    if (action.outline.isValid()) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(action.outline);
        // The outline's rect is inset by half a pixel, so the antialiased pen falls on whole
        // pixels inside the button.
        painter->drawRoundedRect(QRectF(placed.rect).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    }
    if (!action.icon.isNull()) {
        // An icon is drawn inset by kIconInset on every side; the glyph is used only when there is
        // no icon.
        action.icon.paint(painter, placed.rect.adjusted(kIconInset, kIconInset, -kIconInset, -kIconInset));
    } else {
        // A word on a wide button is set in the cell's type; a lone glyph large.
        painter->setFont(action.width > 0 ? AppStyle::font(option.font, AppStyle::Weight::Medium)
                                          : AppStyle::font(option.font, kGlyphPixels));
        // An outlined word takes its outline's colour, so border and text match.
        painter->setPen(action.outline.isValid() ? action.outline : option.palette.color(QPalette::Text));
        painter->drawText(placed.rect, Qt::AlignCenter, action.glyph);
    }
    painter->restore();
}

QRect RowActionsDelegate::paintTrailingIcons(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QRect &textRect, const QVariantList &icons) const
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style's focus-frame margin plus one is taken as the gap around the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int iconsWidth = trailingIconsWidth(icons);
    // The text's room is narrowed to its own advance plus margins, so the icons follow the text
    // rather than the cell's edge. For example, a 200-wide textRect with 40 of icons and 60 of
    // text at margin 3 gives 160, then 66.
    QRect room = textRect.adjusted(0, 0, -iconsWidth, 0);
    const int advance = QFontMetrics(option.font).horizontalAdvance(option.text) + 2 * margin;
    if (room.width() > advance)
        room.setWidth(advance);
    // Icons begin one margin inside the room's right edge. Each comes after kIconSpacing and is
    // centred vertically in textRect.
    int left = room.right() + 1 - margin;
    for (const QVariant &shown : icons) {
        const QIcon icon = shown.value<QIcon>();
        const QSize size = trailingIconSize(icon);
        left += kIconSpacing;
        icon.paint(painter, QRect(QPoint(left, textRect.top() + (textRect.height() - size.height()) / 2), size));
        left += size.width();
    }
    return room;
}

void RowActionsDelegate::paintBadge(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                    const QColor &fill) const
{
    // An empty text draws no badge at all.
    if (option.text.isEmpty())
        return;
    const QVariant paddingOf = index.data(RecordTableRole::BadgePadding);
    const QSize padding = paddingOf.isValid() ? paddingOf.toSize() : QSize(kBadgePaddingX, kBadgePaddingY);
    const QVariant radiusOf = index.data(RecordTableRole::BadgeRadius);
    const int radius = radiusOf.isValid() ? radiusOf.toInt() : kCornerRadius;
    const QFontMetrics metrics(option.font);
    // The badge is the text's advance plus padding on both sides. For example, 50 pixels of text
    // with the default 8×2 padding gives 66 wide and the font height plus 4 tall.
    const QSize size(metrics.horizontalAdvance(option.text) + 2 * padding.width(),
                     metrics.height() + 2 * padding.height());
    // The badge is placed across the whole cell by its alignment with margin kSpacing, and centred
    // down it.
    const QRect box(alignedLeft(option.rect, size.width(), option.displayAlignment, kSpacing),
                    option.rect.top() + (option.rect.height() - size.height()) / 2, size.width(), size.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, radius, radius);
    painter->setFont(option.font);
    painter->setPen(Qt::white);
    painter->drawText(box, Qt::AlignCenter, option.text);
    painter->restore();
}

QSize RowActionsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    const QList<const RowAction *> buttons = offered(index);
    if (!buttons.isEmpty()) {
        // Buttons add their block plus three kSpacing: one at each edge and one between the block
        // and the text. The height is at least a button with kSpacing above and below.
        hint.rwidth() += blockWidth(buttons) + 3 * kSpacing;
        hint.setHeight(std::max(hint.height(), kButtonSize + 2 * kSpacing));
    }
    if (index.data(RecordTableRole::BadgeColour).isValid()) {
        const QVariant paddingOf = index.data(RecordTableRole::BadgePadding);
        const QSize padding = paddingOf.isValid() ? paddingOf.toSize() : QSize(kBadgePaddingX, kBadgePaddingY);
        // A badge adds its padding on both sides plus kSpacing margins. The height is at least the
        // font height plus padding.
        hint.rwidth() += 2 * padding.width() + 2 * kSpacing;
        hint.setHeight(std::max(hint.height(), QFontMetrics(option.font).height() + 2 * padding.height()));
    }
    const QVariantList trailing = index.data(RecordTableRole::TrailingIcons).toList();
    if (!trailing.isEmpty()) {
        // Trailing icons add their total width, and the height is at least the tallest icon's.
        hint.rwidth() += trailingIconsWidth(trailing);
        for (const QVariant &icon : trailing)
            hint.setHeight(std::max(hint.height(), trailingIconSize(icon.value<QIcon>()).height()));
    }
    return hint;
}

bool RowActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Hover follows the mouse across buttons; the move then still reaches the base handling.
        setHovered(index, actionAt(index, mouse->position().toPoint()));
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left press on a button is taken. Any other press clears the pressed state and
        // returns the base class's answer, so the view handles it as usual.
        const QString id = mouse->button() == Qt::LeftButton ? actionAt(index, mouse->position().toPoint()) : QString();
        m_pressedIndex = id.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(index);
        m_pressed = id;
        if (id.isEmpty())
            break;
        m_view->viewport()->update(option.rect);
        // A press on a button is consumed and its cell repainted to show it pressed.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // A release with no button pressed is left to the base class.
        if (m_pressed.isEmpty())
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The pressed state is cleared before the check, so it lasts for one release only, whether
        // or not it triggers.
        const QString pressed = std::exchange(m_pressed, QString());
        const QPersistentModelIndex pressedIndex = std::exchange(m_pressedIndex, QPersistentModelIndex());
        // The whole viewport is repainted, since the release may land on a cell other than the
        // pressed one.
        m_view->viewport()->update();
        // A press that slides off its button does nothing, as on a push button.
        if (index == pressedIndex && actionAt(index, mouse->position().toPoint()) == pressed)
            emit triggered(pressed, index.row());
        // Every release that ends a button press is consumed, even one that slid off its button.
        return true;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool RowActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        // Over a button the tool tip shows the action's name. Elsewhere the base class's tool tip
        // handling applies.
        const QString id = actionAt(index, event->pos());
        for (const RowAction &action : std::as_const(m_actions)) {
            if (!id.isEmpty() && action.id == id) {
                QToolTip::showText(event->globalPos(), action.name, view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool RowActionsDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport is watched; it may hear this while the view is going.
    if (event->type() == QEvent::Leave && !m_hovered.isEmpty()) {
        auto *viewport = static_cast<QWidget *>(watched);
        // Leaving the viewport clears hover and the pointing cursor, since no MouseMove will come
        // to do it.
        m_hoveredIndex = QPersistentModelIndex();
        m_hovered.clear();
        viewport->unsetCursor();
        viewport->update();
    }
    // Not the delegate's editor filter: the viewport is no editor.
    return false;
}

void RowActionsDelegate::setHovered(const QModelIndex &index, const QString &actionId)
{
    // Nothing is repainted while the cell and action are unchanged, so most mouse moves cost
    // nothing.
    if (m_hoveredIndex == index && m_hovered == actionId)
        return;
    // The previously hovered cell is repainted first to clear its highlight.
    if (m_hoveredIndex.isValid())
        m_view->viewport()->update(m_view->visualRect(m_hoveredIndex));
    // A move off every button stores an invalid index, so no cell matches as hovered.
    m_hoveredIndex = actionId.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(index);
    m_hovered = actionId;
    if (m_hoveredIndex.isValid()) {
        m_view->viewport()->update(m_view->visualRect(m_hoveredIndex));
        m_view->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        m_view->viewport()->unsetCursor();
    }
}
