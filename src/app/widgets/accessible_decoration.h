#pragma once

#include <QAccessibleWidget>

// How assistive tools meet a widget that only decorates (an icon beside a
// text that says it all, a placeholder picture): as nothing to read, with
// nothing under it, so that a screen reader passes over it.
class AccessibleDecoration : public QAccessibleWidget
{
public:
    explicit AccessibleDecoration(QWidget *widget);

    // From now on widget is hidden from assistive tools.
    static void hide(QWidget *widget);
    static bool isHidden(const QWidget *widget);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

private:
    static QAccessibleInterface *factory(const QString &className, QObject *object);
};
