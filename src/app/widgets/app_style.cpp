/*
 * Builds the single style sheet from the theme's colours and sets it on the main window, whose
 * children inherit it. Widgets pick rules through the dynamic property role, refined by selected,
 * indent, look and padded; setLook and setRole change those properties and re-polish so the rules
 * apply at once. The font helpers size text on the type scale, and fitText shrinks a field's font
 * until its text fits. The set… helpers put a small sheet built from the caller's colours on one
 * widget, which outweighs the shared sheet there.
 */
#include "app/widgets/app_style.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <iterator>

#include "app/widgets/app_theme.h"

// %1 is the primary colour and %2 the secondary accent. %3 is the primary darkened by a factor of
// 140, its HSV value divided by 1.4, and it fills a checked or selected choice.
QString AppStyle::sheet()
{
    const QString primary = AppTheme::primary().name();
    const QString secondary = AppTheme::secondary().name();
    const QString primaryPressed = AppTheme::primary().darker(140).name();
    // A widget gets none of these rules until setRole or setLook gives it a role. The focus rules
    // at the end come after the base rules and are at least as specific, so their borders win.
    // Buttons keep a clear 2 px border so the ring fits without moving the label. Where the
    // resting border is 1 px, the focused padding loses a pixel: outlined goes from 1 + 13 to 2 +
    // 12 px a side, and outlinedAction from 1 + 7 to 2 + 6 px vertically and from 1 + 17 to 2 + 16
    // px horizontally.
    return QStringLiteral(
               "QLabel[role=\"title\"] { font-size: 20px; font-weight: 500; }"
               "QLabel[role=\"bodyText\"] { font-size: 15px; color: #555555; }"
               "QLabel[role=\"placeholder\"] { font-size: 24px; color: #616161; }"

               "QPushButton[role=\"textButton\"] { color: %1; font-size: 14px; font-weight: 500;"
               " padding: 8px 12px; border: 2px solid transparent; }"
               "QPushButton[role=\"link\"] { border: 2px solid transparent; color: %2; font-size: 14px; }"
               "QPushButton[role=\"choice\"] { background: %1; color: white; border: 2px solid transparent;"
               " border-radius: 4px; padding: 0 16px; font-size: 14px; }"
               "QPushButton[role=\"choice\"]:checked { background: %3; }"
               "QPushButton[role=\"choice\"][selected=\"true\"] { background: %3; }"
               "QPushButton[role=\"choice\"]:focus { border: 2px solid %2; }"
               "QPushButton[role=\"outlined\"] { background: transparent; border: 1px solid #bdbdbd;"
               " border-radius: 4px; padding: 1px 13px; font-size: 14px; font-weight: 500; }"

               "QPushButton[role=\"drawerItem\"] { text-align: left; border: none; padding-left: 16px;"
               " font-size: 15px; color: #212121; background: transparent; }"
               "QPushButton[role=\"drawerItem\"][indent=\"1\"] { padding-left: 56px; }"
               "QPushButton[role=\"drawerItem\"][indent=\"2\"] { padding-left: 96px; }"
               "QPushButton[role=\"drawerItem\"][look=\"fadedGrey\"] { color: #9e9e9e; }"
               "QPushButton[role=\"drawerItem\"][selected=\"true\"] { color: %1; background: rgba(0, 55, 75, 30); }"
               "QPushButton[role=\"drawerItem\"]:hover { background: rgba(0, 0, 0, 15); }"

               "QLineEdit[role=\"passwordField\"] { lineedit-password-character: 8226; font-size: 15px;"
               " border: none; border-bottom: 1px solid #9e9e9e; }"
               "QLineEdit[role=\"passwordField\"]:focus { border-bottom: 2px solid %1; }"

               "QFrame[role=\"card\"] { background: white; border-radius: 6px; }"
               "QFrame[role=\"footer\"] { background: #eeeeee; border-top: 1px solid #dddddd; }"
               "QFrame[role=\"footer\"] QLabel { font-size: 13px; color: #212121; }"
               "QFrame[role=\"appBar\"] QToolButton { border: none; padding: 6px; }"
               "QFrame[role=\"appBar\"] QToolButton:hover { background: rgba(127, 127, 127, 50); border-radius: 4px; }"
               "QWidget[role=\"scrim\"] { background: rgba(0, 0, 0, 138); }"
               "QWidget[role=\"drawer\"] { background: white; }"
               "QWidget[role=\"snackBar\"] { background: #323232; border-radius: 4px; }"
               "QWidget[role=\"snackBar\"] QLabel { color: white; font-size: 14px; }"

               "QLabel[role=\"dialogTitle\"] { font-size: 20px; font-weight: bold; }"
               "QLabel[role=\"strongText\"] { font-weight: bold; }"
               "QLabel[role=\"mutedText\"] { color: #9e9e9e; }"
               "QLabel[role=\"largeHint\"] { font-size: 25px; }"
               "QLabel[role=\"hint\"] { font-size: 16px; }"
               "QPushButton[role=\"closeButton\"] { background: #9e9e9e; color: white; border: 2px solid transparent;"
               " border-radius: 4px; padding: 8px 16px; }"
               "QPushButton[role=\"plainTextButton\"] { color: black; border: 2px solid transparent; padding: 8px 12px; }"
               "QPushButton[role=\"plainTextButton\"][look=\"darkGrey\"] { color: #212121; }"
               "QPushButton[role=\"outlinedAction\"] { color: %1; background: transparent;"
               " border: 1px solid %1; border-radius: 4px; padding: 7px 17px; }"
               "QPushButton[role=\"outlinedAction\"]:disabled { background: #e0e0e0; border-color: #9e9e9e; }"
               "QPushButton[role=\"iconButton\"] { border: 2px solid transparent; font-size: 18px; }"
               "QPushButton[role=\"tile\"] { background: white; border: 2px solid transparent; border-radius: 6px; }"
               "QPushButton[role=\"tile\"]:focus { border: 2px solid %1; }"
               // A card brand: the chosen one is fully drawn and framed.
               "QPushButton[role=\"brandTile\"] { background: transparent; border: 2px solid transparent;"
               " border-radius: 6px; }"
               "QPushButton[role=\"brandTile\"]:checked { border-color: %1; }"
               "QPushButton[role=\"brandTile\"]:focus { border-style: dashed; border-color: %2; }"
               "QPushButton[role=\"brandTile\"]:checked:focus { border-color: %1; }"
               "QFrame[role=\"itemTile\"] { border-bottom: 1px solid #e0e0e0; }"
               // A light selection, so the dark glyphs of the row's buttons stay readable.
               "QTableView[role=\"recordTable\"] { selection-background-color: #cfdde2; selection-color: #212121; }"

               "QPushButton[role=\"catalogueCard\"] { background: %1; color: white; border: 2px solid transparent;"
               " border-radius: 6px; }"
               "QPushButton[role=\"catalogueCard\"]:focus { border: 2px solid %2; }"
               "QPushButton[role=\"catalogueCard\"] QLabel { color: white; background: transparent; }"
               "QPushButton[role=\"payButton\"] { background: #4caf50; color: white; border: 2px solid transparent;"
               " border-radius: 4px; padding: 14px; font-size: 18px; font-weight: bold; }"
               "QPushButton[role=\"payButton\"]:focus { border: 2px solid %1; }"
               "QPushButton[role=\"rowMoney\"] { background: #4caf50; color: white; border: 2px solid transparent;"
               " border-radius: 4px; }"
               "QPushButton[role=\"rowDelete\"] { background: #f44336; color: white; border: 2px solid transparent;"
               " border-radius: 4px; }"
               "QPushButton[role=\"panelEntry\"] { background: transparent; border: 1px solid transparent; text-align: left; }"
               "QPushButton[role=\"panelEntry\"]:focus { border: 1px solid %1; }"
               "QLabel[role=\"totalText\"] { font-size: 22px; font-weight: bold; }"
               "QLabel[role=\"codeText\"] { font-size: 16px; font-weight: bold; color: %1; }"

               "QLabel[role=\"errorText\"] { color: #d32f2f; font-size: 12px; }"
               "QLabel[role=\"mutedHint\"] { font-size: 16px; color: #616161; }"
               "QLineEdit[role=\"largeEntry\"] { font-size: 30px; }"
               "QLineEdit[role=\"largeEntry\"][padded=\"true\"] { padding: 30px 55px; }"
               "QPushButton[role=\"flatLine\"] { border: 2px solid transparent; text-align: left; }"
               // The found customers: painted cards on the screen's background, each framing its own focus.
               "QListView[role=\"customerCards\"], QListView[role=\"customerCards\"]:focus { border: none;"
               " background: transparent; }"
               "QPushButton[role=\"outlinedCardButton\"] { color: %1; background: transparent; border: 1px solid %1;"
               " border-radius: 4px; padding: 1px; }"
               "QPushButton[role=\"shadedLine\"] { background: #eeeeee; border: 2px solid transparent; }"
               "QFrame[role=\"sidePanel\"] { border: 1px solid #bdbdbd; border-radius: 5px; }"
               "QFrame[role=\"dateRange\"] { border: 1px solid #9e9e9e; border-radius: 4px; }"
               "QFrame[role=\"divider\"] { background: #bdbdbd; border: none; }"
               "QFrame[role=\"greyRule\"] { color: #9e9e9e; }"
               "QWidget[role=\"methodArea\"] QPushButton { background: %1; color: white; border: none;"
               " border-radius: 4px; font-size: 21px; }"
               "QWidget[role=\"methodArea\"] QPushButton:disabled { background: #e0e0e0; color: #9e9e9e; }"
               "QScrollArea[role=\"paymentsList\"] { background: white; }"

               // The focused control always shows: a ring in a colour its fill does not have,
               // where a clear border of the same width already was, so the label keeps its room.
               "QPushButton[role=\"choice\"]:focus { border: 2px solid %2; }"
               "QPushButton[role=\"textButton\"]:focus, QPushButton[role=\"plainTextButton\"]:focus,"
               " QPushButton[role=\"closeButton\"]:focus, QPushButton[role=\"link\"]:focus,"
               " QPushButton[role=\"outlined\"]:focus, QPushButton[role=\"outlinedAction\"]:focus,"
               " QPushButton[role=\"iconButton\"]:focus, QPushButton[role=\"flatLine\"]:focus,"
               " QPushButton[role=\"shadedLine\"]:focus, QPushButton[role=\"outlinedCardButton\"]:focus"
               " { border: 2px solid %1; }"
               // A ring one pixel wider than the border of its own gives that pixel back from the padding.
               "QPushButton[role=\"outlined\"]:focus { padding: 0 12px; }"
               "QPushButton[role=\"outlinedAction\"]:focus { padding: 6px 16px; }"
               "QPushButton[role=\"outlinedCardButton\"]:focus { padding: 0; }"
               "QPushButton[role=\"rowMoney\"]:focus, QPushButton[role=\"rowDelete\"]:focus { border: 2px solid %1; }"
               "QAbstractItemView:focus { border: 2px solid %1; }")
        .arg(primary, secondary, primaryPressed);
}

// Replaces whatever sheet root had; children without sheets of their own take these rules through
// the widget hierarchy.
void AppStyle::apply(QWidget &root)
{
    root.setStyleSheet(sheet());
}

// Qt does not re-match property selectors when a dynamic property changes. unpolish then polish
// makes the style evaluate the rules again for this widget, and update() schedules the repaint.
// Without these steps, toggling selected on a drawer item would keep the old colours until
// something else repolished it.
void AppStyle::setLook(QWidget *widget, const char *property, const QVariant &value)
{
    widget->setProperty(property, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// The widget's own sheet is cleared first because it outweighs the inherited one: a button given a
// fill by setFilledButton and then a role would otherwise keep that fill.
void AppStyle::setRole(QWidget *widget, const QString &role)
{
    widget->setStyleSheet(QString());
    setLook(widget, "role", role);
}

QFont AppStyle::font(QFont base, int pixelSize, Weight weight)
{
    // Q_ASSERT checks the scale only in debug builds, so in a release build an off-scale size such
    // as 27 is set as given.
    Q_ASSERT(std::find(std::begin(textSizes), std::end(textSizes), pixelSize) != std::end(textSizes));
    base.setPixelSize(pixelSize);
    return font(base, weight);
}

QFont AppStyle::font(QFont base, Weight weight)
{
    // Inherited leaves base's weight as it was; each of the other three overwrites it with Qt's
    // matching weight.
    switch (weight) {
    case Weight::Inherited:
        break;
    case Weight::Normal:
        base.setWeight(QFont::Normal);
        break;
    case Weight::Medium:
        base.setWeight(QFont::Medium);
        break;
    case Weight::Bold:
        base.setWeight(QFont::Bold);
        break;
    }
    return base;
}

void AppStyle::setText(QWidget *widget, int pixelSize, Weight weight)
{
    // Starts from the widget's current font, so the family and other attributes stay; only the
    // pixel size and, unless Inherited, the weight change.
    widget->setFont(font(widget->font(), pixelSize, weight));
}

QFont AppStyle::headingFont(QFont base, int pixelSize)
{
    // The family is read before setFamilies replaces it, so the list is Roboto followed by that
    // family, and font matching takes the first one installed.
    const QString fallback = base.family();
    base.setFamilies({QStringLiteral("Roboto"), fallback});
    return font(base, pixelSize);
}

void AppStyle::setHeadingText(QWidget *widget, int pixelSize)
{
    widget->setFont(headingFont(widget->font(), pixelSize));
}

void AppStyle::setWeight(QWidget *widget, Weight weight)
{
    widget->setFont(font(widget->font(), weight));
}

// Steps the pixel size down one at a time from pixelSize until the whole text's advance fits the
// room. The loop ends at textSizes[0], 11 px, which is used even if the text still overflows, and
// a pixelSize of 11 or less is kept as given. Example: a 200 px content rect with no text margins
// leaves 200 − 4 − 1 = 195 px, and text that first fits at 27 px ends at 27. Sizes can fall
// between scale steps, which is why the asserting font() is not used.
void AppStyle::fitText(QLineEdit *field, int pixelSize)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    // The option is filled the way QLineEdit fills its own, frame width included, so
    // SE_LineEditContents gives the rect the field draws its text in.
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QMargins margins = field->textMargins();
    // QLineEdit keeps two pixels clear on each side of its text, and a cursor's width.
    const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width()
                     - margins.left() - margins.right() - 4 - 1;
    QFont fitted = field->font();
    int size = pixelSize;
    for (; size > textSizes[0]; --size) {
        fitted.setPixelSize(size);
        if (QFontMetrics(fitted).horizontalAdvance(field->text()) <= room)
            break;
    }
    fitted.setPixelSize(size);
    // The font is set only when the size changes, so an unchanged font is left alone. A font sized
    // in points reports a pixel size of -1 and is therefore always replaced.
    if (field->font().pixelSize() != size)
        field->setFont(fitted);
}

void AppStyle::setFilledButton(QPushButton *button, const QColor &fill, const QColor &text, int pixelSize)
{
    // HexArgb keeps the alpha of fill and text, so a translucent fill stays translucent. Disabled
    // buttons take a fixed grey fill and text, whatever colours are given.
    QString sheet = QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid transparent;"
                                   " border-radius: 4px; padding: 8px 16px; font-weight: 500; }"
                                   "QPushButton:disabled { background: #e0e0e0; color: #9e9e9e; }"
                                   "QPushButton:focus { border: 2px solid %3; }")
                        .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb), focusRing(fill).name());
    // A positive pixelSize adds a later rule with the same selector, which sets the font size.
    // With 0 the button keeps the size it inherits.
    if (pixelSize > 0)
        sheet += QStringLiteral("QPushButton { font-size: %1px; }").arg(pixelSize);
    button->setStyleSheet(sheet);
}

QColor AppStyle::focusRing(const QColor &fill)
{
    // A dark fill takes the light accent; a light or clear one the primary colour.
    const bool dark = fill.alpha() > 0 && fill.lightness() < 128;
    return dark ? AppTheme::secondary() : AppTheme::primary();
}

void AppStyle::setOutlinedTextEdit(QPlainTextEdit *field)
{
    // The border goes on the field's own sheet. 16 px is on the type scale, so the font assertion
    // holds.
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #9e9e9e; border-radius: 4px; }"));
    setText(field, 16);
}

void AppStyle::setBadge(QLabel *badge, const QColor &fill)
{
    // name() writes #rrggbb, so any alpha in fill is dropped and the badge is opaque.
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 4px; padding: 2px 8px; }")
                             .arg(fill.name()));
}

void AppStyle::setTextColour(QLabel *label, const QColor &colour)
{
    // Replaces the label's whole sheet, clearing any earlier local look. The transparent
    // background lets whatever lies beneath show through.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}

void AppStyle::setFormField(QLineEdit *field, const QColor &fill, const QColor &border, const QColor &focusedBorder)
{
    // Writes each colour as rgba() with integer channels from 0 to 255, alpha included, so
    // translucent fills and borders survive.
    const auto css = [](const QColor &colour) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alpha());
    };
    // Focus changes only the border colour and keeps the 2 px width, so the text does not shift
    // when the field is focused.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 2px solid %2; border-radius: 4px;"
                                        " padding: 8px 10px 0 10px; font-size: 15px; }"
                                        "QLineEdit:focus { border-color: %3; }")
                             .arg(css(fill), css(border), css(focusedBorder)));
}

void AppStyle::setSubmitButton(QPushButton *button, const QColor &fill, const QColor &text, const QColor &disabledFill)
{
    // Unlike setFilledButton, this sheet has no border and no focus rule. Disabling changes only
    // the fill; the text keeps its colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px;"
                                         " font-size: 14px; font-weight: 500; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb),
                                   disabledFill.name(QColor::HexArgb)));
}

QColor AppStyle::statusGreen()
{
    // Same components as AppTheme::success() and as the sheet's #4caf50 for payButton and
    // rowMoney.
    return QColor(0x4c, 0xaf, 0x50);
}

QColor AppStyle::statusRed()
{
    // Same components as the sheet's #f44336 for rowDelete.
    return QColor(0xf4, 0x43, 0x36);
}

QColor AppStyle::statusBlue()
{
    return QColor(0x21, 0x96, 0xf3);
}

void AppStyle::setDatePickerTheme(QCalendarWidget *calendar)
{
    // Starts from the calendar's own palette, so roles not set here keep their colours.
    QPalette palette = calendar->palette();
    // setColor without a group sets the role in every colour group, so inactive and disabled days
    // get the same white and black.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
        palette.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::black);
    palette.setColor(QPalette::Highlight, AppTheme::primary());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    calendar->setPalette(palette);
}
