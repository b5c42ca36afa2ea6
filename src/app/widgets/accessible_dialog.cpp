#include "app/widgets/accessible_dialog.h"

#include <QWidget>

namespace {

constexpr char kMarked[] = "accessibleDialog";

} // namespace

AccessibleDialog::AccessibleDialog(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Dialog)
{
}

void AccessibleDialog::mark(QWidget *widget)
{
    // Installed once the application exists, so that it is asked before
    // the factory of Qt's own widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleDialog::factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kMarked, true);
    // An interface made before the mark would keep the old role.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<AccessibleDialog *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QString AccessibleDialog::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return widget()->windowTitle();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleDialog::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.modal = true;
    return s;
}

QAccessibleInterface *AccessibleDialog::factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(kMarked).toBool())
        return new AccessibleDialog(widget);
    return nullptr;
}
