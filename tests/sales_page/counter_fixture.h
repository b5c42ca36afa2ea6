#pragma once

#include <QTest>
#include <QWidget>

#include "app/routes/navigator.h"
#include "app/views/sales/sales_page.h"
#include "platform/json.h"
#include "services/store_policy.h"
#include "platform/local_store.h"
#include "support/back_office_fixture.h"
#include "support/navigator_host.h"

namespace CounterPaths {
inline const QString items = QStringLiteral("/private/v1/items/list");
inline const QString barcode = QStringLiteral("/private/v1/products/get_product_by_barcode");
inline const QString check = QStringLiteral("/private/v1/cashiers/check_cashier");
} // namespace CounterPaths

// A main window whose first page is a sales counter, over a fresh store with
// a signed-in operator and the fake back office. The catalogue and the
// register check are scripted before the counter is built.
struct CounterFixture : NavigatorHost {
    BackOfficeFixture backOffice;
    QPointer<SalesPage> page;

    CounterFixture()
        : NavigatorHost(QSize(1280, 800), nullptr)
    {
        StorePolicy::store().write(QStringLiteral("operatorName"), "Ana");
        StorePolicy::store().write(QStringLiteral("operatorId"), 3);
        StorePolicy::store().write(QStringLiteral("operatorPhoto"), "");
    }

    // The window goes before the back office it may still use.
    ~CounterFixture() { close(); }

    FakeBackOffice &server() { return backOffice.server(); }

    void scriptCatalogue(const Json &items) { server().onJson("GET", CounterPaths::items, 200, {{"content", items}}); }
    void scriptRegister(qint64 id)
    {
        if (id < 0)
            server().onJson("GET", CounterPaths::check, 404, {{"messages", "Failed to load check cashiers"}});
        else
            server().onJson("GET", CounterPaths::check, 200,
                            {{"content", {{"id", id}, {"start_amount", "100.0"}}}});
    }

    // Builds and shows the counter; waits for the catalogue and the check.
    SalesPage *open(bool waitForAnswers = true)
    {
        page = new SalesPage;
        navigator->push(page);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
        if (waitForAnswers) {
            if (!QTest::qWaitFor([this] { return page && !page->cashierCheck().isEmpty(); }))
                qWarning("the register check did not answer");
        }
        return page;
    }

    template<typename T>
    T *top() const
    {
        return qobject_cast<T *>(navigator->top());
    }

    int requestsTo(const QString &path) { return int(server().requestsTo("GET", path).size()); }
};

inline Json catalogueItem(qint64 id, const QString &name, const QString &type, Json available, bool weighed = false,
                          const QString &price = QStringLiteral("10.00"))
{
    Json item{{"id", id},
              {"name", name.toStdString()},
              {"price", price.toStdString()},
              {"type", type.toStdString()},
              {"available", std::move(available)},
              {"photos", ""},
              {"capture_weight_on_scale", weighed}};
    return item;
}
