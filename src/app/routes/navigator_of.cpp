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
    return navigator && navigator->count() > 0 && navigator->indexOf(widget) == navigator->count() - 1;
}
