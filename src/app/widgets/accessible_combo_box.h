#pragma once

#include <QAccessibleWidget>

class QComboBox;

// How assistive tools read a combo box: named by what it chooses ("Estado"),
// its current entry as its value. Qt's own interface on Linux names a combo
// box by its current entry, whatever name it was given.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(QComboBox *combo);

    // From now on combo is read as name, holding its current entry.
    static void name(QComboBox *combo, const QString &name);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QComboBox *combo() const;
    static QAccessibleInterface *factory(const QString &className, QObject *object);
};
