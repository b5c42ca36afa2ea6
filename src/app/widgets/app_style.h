#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// The application's one style sheet. Widgets take a look by role
// (setProperty("role", "title")) instead of carrying sheets of their own:
//   title, bodyText, placeholder          labels
//   dialogTitle, strongText, mutedText, largeHint, hint
//   textButton, link, choice (+ selected), outlined  push buttons (outlined keeps the palette's text colour)
//   closeButton, plainTextButton, outlinedAction, iconButton, tile
//   catalogueCard, payButton, rowMoney, rowDelete, panelEntry
//   totalText, codeText                   the counter's labels
//   itemTile                              frames
//   drawerItem (+ look, selected, indent) the drawer's entries
//   passwordField                         the underlined password fields
//   card, footer, appBar, scrim, drawer, snackBar   containers
class AppStyle
{
public:
    static QString sheet();
    // On the main window: every screen and dialog lives inside it, and the
    // application keeps its own style (a sheet on the application would wrap it).
    static void apply(QWidget &root);
    // Sets a role (or another property a rule looks at) and has the style see it now.
    static void setLook(QWidget *widget, const char *property, const QVariant &value);
};
