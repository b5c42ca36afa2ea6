#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The named routes of the application: only "/", the sign-in screen, which
// the root application opens first. Every later screen is reached by object
// through the Navigator.
class AppPages
{
public:
    struct Route {
        QString name;
        std::function<QWidget *()> builder;
    };

    static const QList<Route> &routes();
    static QString initialRoute();
    // A fresh page for the route of that name; null for an unknown name.
    static QWidget *build(const QString &name);
};
