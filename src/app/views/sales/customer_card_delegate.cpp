/*
 * Paints each row of the customer results as a card and turns left-button clicks on it into chosen
 * or editRequested. cardLayout is the one source of geometry: paint draws from it and editorEvent
 * hit-tests against it, so what is shown and what is clicked always agree. sizeHint adds up the
 * same heights that cardLayout uses. Those heights come from heightsFor, which keeps them until
 * the font changes. A click needs a press and a release on the same part, and m_pressed carries
 * the press over to the release.
 */
#include "app/views/sales/customer_card_delegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/views/sales/customer_results_model.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"

namespace {

constexpr int kCustomerCardMarginX = 16;
constexpr int kCustomerCardMarginY = 12;
constexpr int kCustomerCardColumnGap = 6;
constexpr int kCustomerCardLineGap = 4;
constexpr int kCustomerCardPartGap = 6;
constexpr int kCustomerCardIcon = 18;
constexpr int kCustomerCardBorder = 2;
constexpr int kCustomerCardNamePixels = 20;
constexpr int kCustomerCardDetailPixels = 16;
// These roles set the order of the detail line, tax id then e-mail then phone, and also decide
// whether a card has a detail line at all.
constexpr int kCustomerCardDetailRoles[] = {CustomerResultsModel::TaxIdRole, CustomerResultsModel::EmailRole,
                                            CustomerResultsModel::PhoneRole};

// True when any of the three detail roles has text. It chooses between a one-line and a two-line
// card, both in the layout and in the height.
bool customerCardHasDetails(const QModelIndex &index)
{
    return std::any_of(std::begin(kCustomerCardDetailRoles), std::end(kCustomerCardDetailRoles),
                       [&index](int role) { return !index.data(role).toString().isEmpty(); });
}

} // namespace

// The three icons are drawn once here and then reused on every paint.
CustomerCardDelegate::CustomerCardDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_taxIdIcon(Icons::pixmap(Icons::Glyph::Badge, AppTheme::iconGrey(), kCustomerCardIcon))
    , m_emailIcon(Icons::pixmap(Icons::Glyph::Email, AppTheme::iconGrey(), kCustomerCardIcon))
    , m_phoneIcon(Icons::pixmap(Icons::Glyph::Phone, AppTheme::iconGrey(), kCustomerCardIcon))
{
}

// Only the three detail roles reach this function, so every role that is neither tax id nor e-mail
// gets the phone icon.
QPixmap CustomerCardDelegate::iconFor(int role) const
{
    switch (role) {
    case CustomerResultsModel::TaxIdRole:
        return m_taxIdIcon;
    case CustomerResultsModel::EmailRole:
        return m_emailIcon;
    default:
        return m_phoneIcon;
    }
}

CustomerCardDelegate::Heights CustomerCardDelegate::heightsFor(const QFont &font) const
{
    // A name height of 0 means nothing is cached yet. The heights are worked out again only on the
    // first call or when a different font comes in.
    if (m_heights.name == 0 || font != m_heightsFont) {
        m_heightsFont = font;
        m_heights.name = QFontMetrics(AppStyle::font(font, kCustomerCardNamePixels)).height();
        // A detail line is never shorter than its 18-pixel icon: a font 15 pixels high gives 18,
        // and one 21 high gives 21.
        m_heights.line = std::max(kCustomerCardIcon,
                                  QFontMetrics(AppStyle::font(font, kCustomerCardDetailPixels)).height());
    }
    return m_heights;
}

CustomerCardDelegate::CardLayout CustomerCardDelegate::cardLayout(const QStyleOptionViewItem &option,
                                                                  const QModelIndex &index) const
{
    CardLayout layout;
    // The bottom kSpacing (8) pixels of the row are left bare, which makes the gap between cards.
    // sizeHint adds them back.
    layout.card = option.rect.adjusted(0, 0, 0, -kSpacing);
    const QRect content = layout.card.adjusted(kCustomerCardMarginX, kCustomerCardMarginY, -kCustomerCardMarginX,
                                               -kCustomerCardMarginY);
    // The button sits at the right of the content and is centred in its height. For a row 0 to 599
    // wide, the content runs 16 to 583 and the button's left edge is 584 - 140 = 444. A content
    // height of 60 puts its top (60 - 38) / 2 = 11 pixels down.
    layout.editButton = QRect(QPoint(content.right() + 1 - kEditButtonSize.width(),
                                     content.top() + (content.height() - kEditButtonSize.height()) / 2),
                              kEditButtonSize);
    const int textRight = layout.editButton.left() - kCustomerCardColumnGap;
    const Heights heights = heightsFor(option.font);
    const int nameHeight = heights.name;
    const bool details = customerCardHasDetails(index);
    // A lone name takes the card's height and sits in its middle, as a label does.
    layout.name = QRect(content.left(), content.top(), std::max(0, textRight - content.left()),
                        details ? nameHeight : content.height());
    if (!details)
        return layout;
    const int lineHeight = heights.line;
    const QFontMetrics detailMetrics(AppStyle::font(option.font, kCustomerCardDetailPixels));
    // bottom() is the name's last pixel row, so adding 1 plus the 4-pixel gap puts the details
    // just below the name.
    const int lineTop = layout.name.bottom() + 1 + kCustomerCardLineGap;
    int x = content.left();
    // Parts with no text are skipped, so a customer with no e-mail has the phone placed straight
    // after the tax id.
    for (int role : kCustomerCardDetailRoles) {
        const QString text = index.data(role).toString();
        if (text.isEmpty())
            continue;
        Detail detail;
        detail.role = role;
        detail.text = text;
        // The icon is centred in the line: a 22-pixel line gives (22 - 18) / 2 = 2 pixels above
        // it.
        detail.icon = QRect(x, lineTop + (lineHeight - kCustomerCardIcon) / 2, kCustomerCardIcon, kCustomerCardIcon);
        x = detail.icon.right() + 1 + kCustomerCardPartGap;
        // Each text gets its natural width but no more than what is left before the button's gap,
        // and never less than 0. Later parts on a crowded line can end up 0 wide.
        const int width = std::min(detailMetrics.horizontalAdvance(text), std::max(0, textRight - x));
        detail.textRect = QRect(x, lineTop, width, lineHeight);
        // The next part starts after the width this text actually got, plus the gap.
        x = detail.textRect.right() + 1 + kCustomerCardPartGap;
        layout.details.append(detail);
    }
    return layout;
}

QSize CustomerCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A name of 26 with a line of 22 gives 26 + 4 + 22 = 52. That beats the button's 38, so the
    // row is 52 + 24 + 8 = 84 high.
    const Heights heights = heightsFor(option.font);
    int texts = heights.name;
    if (customerCardHasDetails(index))
        texts += kCustomerCardLineGap + heights.line;
    // The content is never shorter than the edit button, so a name-only card still fits the
    // button.
    const int content = std::max(texts, kEditButtonSize.height());
    // The width is the list's: nothing asks for more.
    return QSize(2 * kCustomerCardMarginX + kEditButtonSize.width(), content + 2 * kCustomerCardMarginY + kSpacing);
}

void CustomerCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The layout is worked out again on every paint from the row's current rectangle.
    const CardLayout layout = cardLayout(option, index);
    const QColor primary = AppTheme::primary();
    const QColor text = option.palette.color(QPalette::WindowText);
    // The painter's pen, brush, font and hints are restored at the end, so the next row starts
    // clean.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // White, framed in the primary colour while it has the focus.
    const QRectF frame = QRectF(layout.card).adjusted(kCustomerCardBorder / 2.0, kCustomerCardBorder / 2.0,
                                                      -kCustomerCardBorder / 2.0, -kCustomerCardBorder / 2.0);
    painter->setBrush(Qt::white);
    if (option.state & QStyle::State_HasFocus)
        painter->setPen(QPen(primary, kCustomerCardBorder));
    else
        painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(frame, 6, 6);

    const QFont nameFont = AppStyle::font(option.font, kCustomerCardNamePixels);
    painter->setFont(nameFont);
    painter->setPen(text);
    // The name is cut with an ellipsis to fit the width left of the button.
    const QString name = QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           layout.name.width());
    // A name-only card's name rectangle is the whole content height, so vertical centring puts it
    // in the card's middle.
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);

    const QFont detailFont = AppStyle::font(option.font, kCustomerCardDetailPixels);
    const QFontMetrics detailMetrics(detailFont);
    painter->setFont(detailFont);
    for (const Detail &detail : layout.details) {
        painter->drawPixmap(detail.icon, iconFor(detail.role));
        // Each detail text is cut with an ellipsis to the width its part was given.
        painter->drawText(detail.textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          detailMetrics.elidedText(detail.text, Qt::ElideRight, detail.textRect.width()));
    }

    // The outlined button of a card.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(primary, 1));
    // Moving the rectangle in by half a pixel puts the 1-pixel outline on whole pixels inside the
    // button's area.
    painter->drawRoundedRect(QRectF(layout.editButton).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter->setFont(option.font);
    // The button's caption uses the view's font, not the card's name or detail sizes.
    painter->drawText(layout.editButton, Qt::AlignCenter | Qt::TextSingleLine, kEditText);
    painter->restore();
}

bool CustomerCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    // Anything other than a mouse-button event, such as a key press, goes to the base delegate.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Other buttons are left to the view.
    if (mouse->button() != Qt::LeftButton)
        return false;
    const CardLayout layout = cardLayout(option, index);
    const QPoint at = mouse->position().toPoint();
    // Presses in the spacing gap below a card are not taken.
    if (!layout.card.contains(at))
        return false;
    const bool onButton = layout.editButton.contains(at);
    // The press and release before a double click have already made one click. Taking the double
    // click, with the second release finding no press, keeps it from picking twice.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    // The press only records where it began; nothing is emitted until the release.
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = index;
        m_pressedOnButton = onButton;
        return true;
    }
    // A click is a press and a release on the same part of the same card.
    const bool click = m_pressed == index && m_pressedOnButton == onButton;
    // The record is cleared on every release, so a later release without its own press never
    // matches.
    m_pressed = QPersistentModelIndex();
    if (!click)
        return true;
    if (onButton)
        emit editRequested(index);
    else
        emit chosen(index);
    return true;
}
