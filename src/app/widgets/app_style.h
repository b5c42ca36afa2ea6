#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The application's one style sheet. Widgets take a look by role
// (AppStyle::setRole(label, "title")) instead of carrying sheets of their own:
//   title, bodyText, placeholder          labels
//   dialogTitle, strongText, mutedText, largeHint, hint, mutedHint, errorText
//   textButton, link, choice (+ selected), outlined  push buttons (outlined keeps the palette's text colour)
//   closeButton, plainTextButton (+ look darkGrey), outlinedAction, iconButton, tile
//   catalogueCard, payButton, rowMoney, rowDelete, panelEntry
//   totalText, codeText                   the counter's labels
//   itemTile                              frames
//   drawerItem (+ look, selected, indent) the drawer's entries
//   passwordField                         the underlined password fields
//   card, footer, appBar, scrim, drawer, snackBar   containers
//   largeEntry (+ padded)                 line edits of a single large value
//   flatLine, shadedLine                  push buttons that are a whole line
//   outlinedCardButton                    an outlined card button (the customer cards paint their own)
//   customerCards                         the list of found customers (painted cards)
//   sidePanel, methodArea, paymentsList   the payment dialog's panels
//   divider, greyRule                     rules
//   dateRange                             the report's date-range box
//   recordTable                           the tables of records (a light selection)
// Fonts go through here too: a size of the screens' type scale and a weight.
// Looks whose colours the caller gives (a button's fill, a badge) are the rules
// below with those colours, on that one widget.
class AppStyle
{
public:
    static QString sheet();
    // On the main window: every screen and dialog lives inside it, and the
    // application keeps its own style (a sheet on the application would wrap it).
    static void apply(QWidget &root);
    // Sets a role (or another property a rule looks at) and has the style see it now.
    static void setLook(QWidget *widget, const char *property, const QVariant &value);
    // Puts a widget on a role of the sheet, dropping any look of its own.
    static void setRole(QWidget *widget, const QString &role);

    // The type scale of the screens, in pixels.
    static constexpr int textSizes[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 80};
    enum class Weight { Inherited, Normal, Medium, Bold };
    // base at one size of the scale, with a weight (Inherited keeps base's).
    static QFont font(QFont base, int pixelSize, Weight weight = Weight::Inherited);
    // base at its own size, with a weight.
    static QFont font(QFont base, Weight weight);
    static void setText(QWidget *widget, int pixelSize, Weight weight = Weight::Inherited);
    // The tables' column titles: the "Roboto" family at one size of the scale,
    // falling back to base's family where it is not installed.
    static QFont headingFont(QFont base, int pixelSize);
    static void setHeadingText(QWidget *widget, int pixelSize);
    static void setWeight(QWidget *widget, Weight weight);
    // A single-value field at pixelSize while its whole text fits its width, else
    // at the largest size below it (off the scale, down to the smallest) that fits.
    static void fitText(QLineEdit *field, int pixelSize);
    static Weight boldIf(bool bold) { return bold ? Weight::Bold : Weight::Normal; }

    // The three colours of a record's state: done (green), cancelled or closed
    // (red) and informational (blue), for status strips, badges and the calendar.
    static QColor statusGreen();
    static QColor statusRed();
    static QColor statusBlue();

    // The date pickers' light theme: primary 0xff00374b on white, black text.
    static void setDatePickerTheme(QCalendarWidget *calendar);

    // A push button filled with one colour (white text unless told), greyed when disabled.
    static void setFilledButton(QPushButton *button, const QColor &fill, const QColor &text = Qt::white,
                                int pixelSize = 0);
    // The colour of the ring around a focused control filled with fill.
    static QColor focusRing(const QColor &fill);
    // A multi-line field in a thin grey box, at 16 px. On the field itself, so that
    // its frame and font are known at once (a height may follow them).
    static void setOutlinedTextEdit(QPlainTextEdit *field);
    static void setBadge(QLabel *badge, const QColor &fill);
    static void setTextColour(QLabel *label, const QColor &colour);
    // The sign-in forms' outlined fields (a label painted over the field) and buttons.
    static void setFormField(QLineEdit *field, const QColor &fill, const QColor &border, const QColor &focusedBorder);
    static void setSubmitButton(QPushButton *button, const QColor &fill, const QColor &text,
                                const QColor &disabledFill);
};
