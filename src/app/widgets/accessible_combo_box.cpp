/*
 * Replaces Qt's accessible interface for combo boxes passed to name(). name() sets a property flag
 * and gives the combo and its popup list the same accessible name. It installs factory once and
 * drops any interface already cached, so the next query goes through factory. The interface
 * reports the current text as its Value and Down as its accelerator, and takes its expanded state
 * from the popup's visibility. Its children are the popup list and, when editable, the line edit;
 * both show-menu and press toggle the popup.
 */
#include "app/widgets/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

constexpr char kNamed[] = "accessibleComboBox";

} // namespace

AccessibleComboBox::AccessibleComboBox(QComboBox *combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{
}

void AccessibleComboBox::name(QComboBox *combo, const QString &name)
{
    // Installed once the application exists, so that it is asked before
    // the factory of Qt's own widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleComboBox::factory);
        return true;
    }();
    Q_UNUSED(installed);
    combo->setProperty(kNamed, true);
    combo->setAccessibleName(name);
    // The list of entries is read under the same name.
    combo->view()->setAccessibleName(name);
    // A combo named "stateCombo" whose list has no name gets "stateComboList"; a list that already
    // has a name keeps it.
    if (combo->view()->objectName().isEmpty())
        combo->view()->setObjectName(combo->objectName() + QStringLiteral("List"));
    // A cached interface that is not ours is deleted, so the next query reaches factory and finds
    // the flag.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
    if (iface && !dynamic_cast<AccessibleComboBox *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QComboBox *AccessibleComboBox::combo() const
{
    // The widget is the combo box given to the constructor.
    return static_cast<QComboBox *>(widget());
}

QString AccessibleComboBox::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Value:
        // An editable combo reports its line edit text, which may match no entry; otherwise it
        // reports the current entry.
        return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
    case QAccessible::Accelerator:
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State AccessibleComboBox::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    s.editable = combo()->isEditable();
    return s;
}

// The list of entries comes first, then the editable combo box's line edit.
int AccessibleComboBox::childCount() const
{
    return combo()->isEditable() ? 2 : 1;
}

QAccessibleInterface *AccessibleComboBox::child(int index) const
{
    // Indices follow childCount: 0 is the list, 1 is the line edit only when editable, and
    // anything else gives nullptr.
    if (index == 0)
        return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == 1 && combo()->isEditable())
        return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (child->object() == combo()->view())
        return 0;
    if (combo()->isEditable() && child->object() == combo()->lineEdit())
        return 1;
    return -1;
}

QStringList AccessibleComboBox::actionNames() const
{
    // The two popup actions come ahead of the base class's.
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleComboBox::doAction(const QString &actionName)
{
    if (actionName == showMenuAction() || actionName == pressAction()) {
        // Both actions toggle: an open popup closes and a closed one opens.
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleComboBox::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == showMenuAction() || actionName == pressAction())
        return {QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

QAccessibleInterface *AccessibleComboBox::factory(const QString &, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    // Unflagged objects get nullptr, leaving them to the other factories.
    if (combo && combo->property(kNamed).toBool())
        return new AccessibleComboBox(combo);
    return nullptr;
}
