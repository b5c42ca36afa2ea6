#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QStringList>

class Navigator;

// The accessibility tree under one widget as an assistive tool reads it,
// walked through the accessible interfaces from the top down (not through
// the widgets' children), so a control that the tree does not reach is not
// in it.
class AccessibilityWalk
{
public:
    struct Node {
        QAccessible::Role role;
        QString name;
        QString value;
        QString description;
        QAccessible::State state;
        QPointer<QObject> object;
        // Object names from the top of the walk, "/"-separated ("?" for none).
        QString path;
    };

    explicit AccessibilityWalk(QObject *root);

    const QList<Node> &nodes() const { return m_nodes; }
    // The node of object, null when the walk did not reach it.
    const Node *find(const QObject *object) const;
    // The nodes whose object has that object name.
    QList<const Node *> named(const QString &objectName) const;

    // Buttons, text fields, combo boxes, check boxes and the like: what an
    // operator acts on.
    static bool isInteractive(QAccessible::Role role);
    // Cells, rows and list entries: named by their model's data, not by us.
    static bool isItem(QAccessible::Role role);
    // One line for each interactive or focusable control without an
    // accessible name or without an object name, and for each picture (a
    // logo, an avatar, an icon) without an accessible name.
    QStringList unnamedControls() const;
    // One line for each control whose name is only what it holds: an amount
    // or a number, or its own value (a combo box named by its current entry,
    // a field by what was typed), so that a screen reader would never say
    // what it is; each value shown beside its caption (or amount) whose name
    // lacks the text it shows, so that a screen reader browsing names would
    // never hear it; and each name that carries markup, which a screen reader
    // would spell out.
    QStringList valueOnlyNames() const;
    // Both of the above: what fails a screen.
    QStringList faults() const;
    // "R$ 5,00", "12", "-": a text that says how much, not what.
    static bool isOnlyAmount(const QString &text);

    // One line for each dialog route of navigator that the walk did not
    // reach, or reached with another role than a dialog's or without a title.
    QStringList dialogRouteFaults(const Navigator &navigator) const;

    static QString roleName(QAccessible::Role role);

private:
    static bool lacksItsText(const Node &node);
    void visit(QAccessibleInterface *iface, const QString &parentPath, int depth);

    QList<Node> m_nodes;
};
