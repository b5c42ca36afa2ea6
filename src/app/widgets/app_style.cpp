#include "app/widgets/app_style.h"

#include <QStyle>
#include <QWidget>

#include "app/widgets/app_theme.h"

QString AppStyle::sheet()
{
    const QString primary = AppTheme::primary().name();
    const QString secondary = AppTheme::secondary().name();
    const QString primaryPressed = AppTheme::primary().darker(140).name();
    return QStringLiteral(
               "QLabel[role=\"title\"] { font-size: 20px; font-weight: 500; }"
               "QLabel[role=\"bodyText\"] { font-size: 15px; color: #555555; }"
               "QLabel[role=\"placeholder\"] { font-size: 24px; color: #616161; }"

               "QPushButton[role=\"textButton\"] { color: %1; font-size: 14px; font-weight: 500;"
               " padding: 8px 12px; border: none; }"
               "QPushButton[role=\"link\"] { border: none; color: %2; font-size: 14px; }"
               "QPushButton[role=\"choice\"] { background: %1; color: white; border: none;"
               " border-radius: 4px; padding: 0 16px; font-size: 14px; }"
               "QPushButton[role=\"choice\"][selected=\"true\"] { background: %3; }"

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
               "QWidget[role=\"snackBar\"] QLabel { color: white; font-size: 14px; }")
        .arg(primary, secondary, primaryPressed);
}

void AppStyle::apply(QWidget &root)
{
    root.setStyleSheet(sheet());
}

void AppStyle::setLook(QWidget *widget, const char *property, const QVariant &value)
{
    widget->setProperty(property, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
