/*
 * The route table is built once on first use with its single "/" entry, and build finds a route by
 * a linear search on its name.
 */
#include "app/routes/app_pages.h"

#include "app/routes/app_routes.h"

const QList<AppPages::Route> &AppPages::routes()
{
    static const QList<Route> table{
        {QStringLiteral("/"), [] { return Routes::login(); }},
    };
    return table;
}

QString AppPages::initialRoute()
{
    return QStringLiteral("/");
}

QWidget *AppPages::build(const QString &name)
{
    for (const Route &route : routes()) {
        if (route.name == name)
            return route.builder();
    }
    return nullptr;
}
