/*
 * Walks the accessible interfaces below a root depth first and stores one Node per interface
 * reached, in visit order, then runs checks over that flat list. The constructor does the whole
 * walk, so find, named and the checks only read m_nodes, and the pointers they return stay valid
 * while the walk lives. unnamedControls and valueOnlyNames each scan every node and give one text
 * line per problem, and faults joins them. dialogRouteFaults matches a navigator's dialog routes
 * to nodes by object.
 */
#include "support/accessibility_walk.h"

#include <QAccessibleInterface>
#include <QLabel>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include "app/routes/navigator.h"
#include "app/widgets/accessible_decoration.h"
#include "app/widgets/accessible_label.h"

namespace {

// A node at this depth is stored but its children are not visited, so at most 65 levels below and
// including the root appear.
constexpr int kMaxDepth = 64;

} // namespace

AccessibilityWalk::AccessibilityWalk(QObject *root)
{
    // A root without an accessible interface leaves the walk empty.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(root))
        visit(iface, QString(), 0);
}

void AccessibilityWalk::visit(QAccessibleInterface *iface, const QString &parentPath, int depth)
{
    // The decoration check below returns before anything is stored, so a decoration's whole
    // subtree is left out, not only its own node.
    QObject *object = iface->object();
    // A decoration is no part of what an assistive tool reads.
    if (dynamic_cast<AccessibleDecoration *>(iface))
        return;
    // Each path step is the object's name, or "?" when there is no object or no name; e.g. a root
    // "main" with an unnamed child holding a "save" button gives "main/?/save".
    const QString step = object && !object->objectName().isEmpty() ? object->objectName() : QStringLiteral("?");
    const QString path = parentPath.isEmpty() ? step : parentPath + QLatin1Char('/') + step;
    // Texts and state are read now, while the interface is live; the object is kept as a QPointer,
    // which turns null if that object is destroyed later.
    m_nodes.append(Node{iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Value),
                        iface->text(QAccessible::Description), iface->state(), object, path});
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
    // Linear scan that returns the first match, as a pointer into m_nodes.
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
        // Several nodes can share an object name, so every match is returned in walk order.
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

bool AccessibilityWalk::isItem(QAccessible::Role role)
{
    static const QSet<QAccessible::Role> roles{QAccessible::Cell,      QAccessible::ListItem,   QAccessible::TreeItem,
                                               QAccessible::Row,       QAccessible::ColumnHeader, QAccessible::RowHeader};
    return roles.contains(role);
}

QStringList AccessibilityWalk::unnamedControls() const
{
    QStringList faults;
    for (const Node &node : m_nodes) {
        // A focusable panel counts as a control, but a focusable table cell does not.
        const bool control = isInteractive(node.role) || (node.state.focusable && !isItem(node.role));
        // Graphics reach only the accessible-name check, because the object-name check also
        // requires control.
        if (!control && node.role != QAccessible::Graphic)
            continue;
        const QString what = roleName(node.role) + QLatin1Char(' ') + node.path;
        if (node.name.trimmed().isEmpty())
            faults.append(what + QStringLiteral(": no accessible name"));
        // A tab bar's tabs have no object of their own: they are found through their bar.
        const bool tabOfABar = node.role == QAccessible::PageTab && !node.object;
        if (control && !tabOfABar && (!node.object || node.object->objectName().isEmpty()))
            faults.append(what + QStringLiteral(": no object name"));
    }
    return faults;
}

bool AccessibilityWalk::isOnlyAmount(const QString &text)
{
    // Allows a currency sign before or after an optional sign, then either digits with dot, comma
    // or space separators and an optional percent, or a lone dash; e.g. "R$ 5,00", "-12%" and "-"
    // match, "Total 5" does not.
    static const QRegularExpression amount(
        QStringLiteral("^\\s*(R\\$)?\\s*[-+\u2212]?\\s*(R\\$)?\\s*(\\d[\\d.,\\s]*%?|[-\u2013\u2014])\\s*$"));
    return amount.match(text).hasMatch();
}

bool AccessibilityWalk::lacksItsText(const Node &node)
{
    // Only labels are judged; any other static text passes.
    const auto *label = qobject_cast<const QLabel *>(node.object.data());
    if (!label)
        return false;
    const QString shown = AccessibleLabel::plainText(label).simplified();
    if (shown.isEmpty())
        return false;
    // A value beside its caption, or an amount given a name of its own.
    const bool amount = isOnlyAmount(shown) && shown.contains(QRegularExpression(QStringLiteral("\\d")));
    // The digit test keeps a lone dash from counting as an amount; e.g. a captioned label showing
    // "R$ 5,00" named "Total" fails, while the name "Total R$ 5,00" passes.
    const bool value = !AccessibleLabel::caption(label).isEmpty() || amount;
    return value && !node.name.simplified().contains(shown);
}

QStringList AccessibilityWalk::valueOnlyNames() const
{
    QStringList faults;
    for (const Node &node : m_nodes) {
        const bool interactive = isInteractive(node.role);
        if (!interactive && node.role != QAccessible::StaticText)
            continue;
        const QString name = node.name.trimmed();
        if (name.isEmpty())
            continue;
        const QString what = roleName(node.role) + QLatin1Char(' ') + node.path + QStringLiteral(" \"") + name
                             + QLatin1Char('"');
        static const QRegularExpression markup(
            QStringLiteral("</?(b|i|u|s|br|p|span|div|font|a|strong|em|small|big|center|html|body|table|tr|td)\\b[^>]*>"
                           "|&(amp|lt|gt|quot|nbsp|#\\d+);"),
            QRegularExpression::CaseInsensitiveOption);
        // The checks exclude each other in this order, so a node gives at most one line here; e.g.
        // a combo box whose name and value are both its selected entry is reported as named by its
        // value, unless that entry is an amount.
        if (markup.match(name).hasMatch())
            faults.append(what + QStringLiteral(": markup in the name"));
        else if (interactive && isOnlyAmount(name))
            faults.append(what + QStringLiteral(": named by an amount"));
        else if (!interactive && lacksItsText(node))
            faults.append(what + QStringLiteral(": name lacks the text it shows"));
        else if (interactive && name == node.value.trimmed())
            faults.append(what + QStringLiteral(": named by its value"));
    }
    return faults;
}

QStringList AccessibilityWalk::faults() const
{
    // A node can appear in both lists.
    return unnamedControls() + valueOnlyNames();
}

QStringList AccessibilityWalk::dialogRouteFaults(const Navigator &navigator) const
{
    QStringList faults;
    for (int i = 0; i < navigator.count(); ++i) {
        if (navigator.kindAt(i) != Navigator::Kind::Dialog)
            continue;
        QWidget *dialog = navigator.at(i);
        const QString what = QStringLiteral("dialog route %1 (%2)").arg(i).arg(dialog ? dialog->objectName() : QString());
        // A dialog the walk did not reach gives only the "not in the tree" line, while a reached
        // one can give both the role line and the title line.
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
    // Roles missing from the meta-enum fall back to their number, so every fault line still names
    // a role.
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}
