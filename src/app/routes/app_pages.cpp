#include "app/routes/app_pages.h"

#include "app/views/login_page.h"

const QList<AppPages::Route> &AppPages::routes()
{
    static const QList<Route> table{
        {QStringLiteral("/"), [] { return static_cast<QWidget *>(new LoginPage); }},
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
