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

    static QPalette palette();
    static void apply(QApplication &app);
};
