#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class Navigator;

// A window with its own navigator, for tests of what opens over a screen
// without the main window. The first page, when given, is pushed at once;
// the window shows on show(). With recordSnackBars() every snack bar is
// recorded as it shows and gives way at once to the next one.
struct NavigatorHost {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Navigator *navigator = nullptr;
    // The recorded snack bars' texts, and whether each stays until closed.
    QStringList snacks;
    QList<bool> lasting;
    // Snack bars that stay are left on screen rather than closed at once.
    bool keepLasting = false;

    NavigatorHost(QSize size, QWidget *firstPage);
    ~NavigatorHost();
    NavigatorHost(const NavigatorHost &) = delete;
    NavigatorHost &operator=(const NavigatorHost &) = delete;

    // Shows the window; false when it never got on screen.
    bool show();
    void recordSnackBars();
    // Deletes the window with its routes, and whatever they left to delete later.
    void close();

    QString topName() const;

    template<typename T>
    T *find(const QString &name) const
    {
        return window ? window->findChild<T *>(name) : nullptr;
    }
};
