#pragma once

#include <QAccessibleWidget>

// How assistive tools see a widget shown as a dialog route: a modal dialog
// named by its accessible name, else by its window title. A widget drawn
// inside the main window is no window, so Qt would neither give it the
// dialog role nor read its title.
class AccessibleDialog : public QAccessibleWidget
{
public:
    explicit AccessibleDialog(QWidget *widget);

    // From now on widget is announced as a dialog.
    static void mark(QWidget *widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

private:
    static QAccessibleInterface *factory(const QString &className, QObject *object);
};
