#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

// The one look of the application: fixed light colours whatever the system
// theme, on the Fusion style so that no platform style changes them.
class AppTheme
{
public:
    static QColor primary();   // 0xff00374b
    static QColor disabled();  // 0xff999999
    static QColor secondary(); // the default scheme's secondary, used by the sign-in forms
    static QColor success();   // the green of success cards

    // The screens' other colours, for what a role of the style sheet cannot carry:
    // icons, painted cells and palettes, and the fills a caller gives a button.
    static QColor actionBlue();     // 0xff435f7a: the sign-in forms' submit buttons
    static QColor darkGrey();       // 0xff212121: dark icons (the connection, a report's details)
    static QColor headingGrey();    // 0xff424242: the professionals' filter heading, a counter sale's picture
    static QColor iconGrey();       // 0xff616161: the action icons of lists, cards and search fields
    static QColor captionGrey();    // 0xff757575: the payment dialog's captions
    static QColor mutedGrey();      // 0xff9e9e9e: muted text, grey fills, a broken picture
    static QColor lightGrey();      // 0xffe0e0e0: light rules, a picture not given, the reports' total row
    static QColor paleGrey();       // 0xffeeeeee: the payment totals' panel, a picture still loading
    static QColor stripGrey();      // 0xfff7f7f7: the professionals' filter strip
    static QColor searchGrey();     // Qt::gray: the search icon of the list screens
    static QColor drawerIcon();     // 0x8a000000: the drawer's icons
    static QColor errorRed();       // 0xffd32f2f: error texts, removing a payment or a customer
    static QColor createGreen();    // 0xff388e3c: the customer picker's new-customer button
    static QColor finishGreen();    // 0xff148605: the payment dialog's finish button
    static QColor paidGreen();      // 0xff2e7d32: the amount paid
    static QColor dueYellow();      // 0xffc69c00: the amount still due
    static QColor changeBlue();     // 0xff1565c0: the change
    static QColor courtesyYellow(); // 0xffffc107: the courtesy mark of a sale

    static QPalette palette();
    static void apply(QApplication &app);
};
