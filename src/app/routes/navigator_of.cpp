/*
 * Finds a widget's navigator among the direct children of its top-level window; the on-screen test
 * and openOver both build on that lookup.
 */
#include "app/routes/navigator_of.h"

#include <QWidget>

#include "app/routes/navigator.h"

Navigator *navigatorOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<Navigator *>(QString(), Qt::FindDirectChildrenOnly);
}

bool isOnScreen(const QWidget *widget)
{
    const Navigator *navigator = navigatorOf(widget);
    // The widget must be the last route: with three routes, it must sit at index 2.
    return navigator && navigator->count() > 0 && navigator->indexOf(widget) == navigator->count() - 1;
}

QWidget *openOver(const QWidget *screen, QWidget *dialog, bool tapOutsideCloses, OpenOver over)
{
    Navigator *navigator = navigatorOf(screen);
    const bool shown = navigator && (over == OpenOver::Window || isOnScreen(screen));
    if (!shown) {
        delete dialog;
        return nullptr;
    }
    if (dialog)
        navigator->showDialog(dialog, tapOutsideCloses);
    return dialog;
}
