// Must not compile in a layer under the application layer.
#include <QWidget>

QWidget *widgetProbe()
{
    return nullptr;
}
