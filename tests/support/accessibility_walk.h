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
    // One line for each interactive control without an accessible name or
    // without an object name.
    QStringList unnamedControls() const;

    // One line for each dialog route of navigator that the walk did not
    // reach, or reached with another role than a dialog's or without a title.
    QStringList dialogRouteFaults(const Navigator &navigator) const;

    static QString roleName(QAccessible::Role role);

private:
    void visit(QAccessibleInterface *iface, const QString &parentPath, int depth);

    QList<Node> m_nodes;
};
