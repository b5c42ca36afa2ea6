/*
 * Hides marked widgets from assistive tools. hide() flags the widget with a property, installs
 * factory once and discards an interface cached earlier. factory then builds an
 * AccessibleDecoration for flagged widgets: it has no role and empty text, reports no children,
 * and says it is invisible and not focusable.
 */
#include "app/widgets/accessible_decoration.h"

#include <QWidget>

namespace {

constexpr char kAccessibleDecorationFlag[] = "accessibleDecoration";

} // namespace

AccessibleDecoration::AccessibleDecoration(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::NoRole)
{
}

void AccessibleDecoration::hide(QWidget *widget)
{
    // The function-local static runs the lambda once, so repeated hide() calls install the factory
    // a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleDecoration::factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kAccessibleDecorationFlag, true);
    // An interface made before would go on reading the widget.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<AccessibleDecoration *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

bool AccessibleDecoration::isHidden(const QWidget *widget)
{
    // A null widget counts as not hidden.
    return widget && widget->property(kAccessibleDecorationFlag).toBool();
}

QAccessible::State AccessibleDecoration::state() const
{
    QAccessible::State shown = QAccessibleWidget::state();
    // Reported invisible and not focusable whatever the widget's real visibility.
    shown.invisible = true;
    shown.focusable = false;
    return shown;
}

QString AccessibleDecoration::text(QAccessible::Text) const
{
    // Empty for every kind of text, name and description included.
    return QString();
}

QAccessibleInterface *AccessibleDecoration::factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && isHidden(widget))
        return new AccessibleDecoration(widget);
    return nullptr;
}
