#include "support/accessibility_walk.h"

#include <QAccessibleInterface>
#include <QMetaEnum>
#include <QSet>
#include <QWidget>

#include "app/routes/navigator.h"

namespace {

constexpr int kMaxDepth = 64;

} // namespace

AccessibilityWalk::AccessibilityWalk(QObject *root)
{
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(root))
        visit(iface, QString(), 0);
}

void AccessibilityWalk::visit(QAccessibleInterface *iface, const QString &parentPath, int depth)
{
    QObject *object = iface->object();
    const QString step = object && !object->objectName().isEmpty() ? object->objectName() : QStringLiteral("?");
    const QString path = parentPath.isEmpty() ? step : parentPath + QLatin1Char('/') + step;
    m_nodes.append(Node{iface->role(), iface->text(QAccessible::Name), iface->state(), object, path});
    if (depth >= kMaxDepth)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (child && child->isValid())
            visit(child, path, depth + 1);
    }
}

const AccessibilityWalk::Node *AccessibilityWalk::find(const QObject *object) const
{
    for (const Node &node : m_nodes) {
        if (node.object == object)
            return &node;
    }
    return nullptr;
}

QList<const AccessibilityWalk::Node *> AccessibilityWalk::named(const QString &objectName) const
{
    QList<const Node *> found;
    for (const Node &node : m_nodes) {
        if (node.object && node.object->objectName() == objectName)
            found.append(&node);
    }
    return found;
}

bool AccessibilityWalk::isInteractive(QAccessible::Role role)
{
    static const QSet<QAccessible::Role> roles{
        QAccessible::Button,      QAccessible::ButtonMenu, QAccessible::ButtonDropDown, QAccessible::ButtonDropGrid,
        QAccessible::CheckBox,    QAccessible::RadioButton, QAccessible::ComboBox,      QAccessible::EditableText,
        QAccessible::SpinBox,     QAccessible::Slider,      QAccessible::Link,          QAccessible::PageTab,
    };
    return roles.contains(role);
}

QStringList AccessibilityWalk::unnamedControls() const
{
    QStringList faults;
    for (const Node &node : m_nodes) {
        if (!isInteractive(node.role))
            continue;
        const QString what = roleName(node.role) + QLatin1Char(' ') + node.path;
        if (node.name.trimmed().isEmpty())
            faults.append(what + QStringLiteral(": no accessible name"));
        if (!node.object || node.object->objectName().isEmpty())
            faults.append(what + QStringLiteral(": no object name"));
    }
    return faults;
}

QStringList AccessibilityWalk::dialogRouteFaults(const Navigator &navigator) const
{
    QStringList faults;
    for (int i = 0; i < navigator.count(); ++i) {
        if (navigator.kindAt(i) != Navigator::Kind::Dialog)
            continue;
        QWidget *dialog = navigator.at(i);
        const QString what = QStringLiteral("dialog route %1 (%2)").arg(i).arg(dialog ? dialog->objectName() : QString());
        const Node *node = find(dialog);
        if (!node) {
            faults.append(what + QStringLiteral(": not in the tree"));
            continue;
        }
        if (node->role != QAccessible::Dialog)
            faults.append(what + QStringLiteral(": announced as ") + roleName(node->role));
        if (node->name.trimmed().isEmpty())
            faults.append(what + QStringLiteral(": no title"));
    }
    return faults;
}

QString AccessibilityWalk::roleName(QAccessible::Role role)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char *key = roles.valueToKey(int(role));
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}
