#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

#include "app/routes/navigator.h"
#include "app/views/morvil_pdv.h"
#include "support/fake_back_office.h"
#include "support/fake_connectivity_source.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/store_policy.h"

// One main window over an empty store in a fresh folder, a scripted back
// office and a connectivity source the test drives.
struct ShellFixture {
    QTemporaryDir folder;
    FakeBackOffice server;
    FakeConnectivitySource connectivity;
    std::unique_ptr<MorvilPDV> window;

    ShellFixture()
    {
        LocalStore &store = StorePolicy::store();
        store.setFolder(folder.path());
        store.clearMemory();
        server.makeCurrent();
        // The sales counter of the home shell finds an open register, so that
        // no open-register dialog comes over the screens under test.
        server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/cashiers/check_cashier"), 200,
                      {{"content", {{"id", 1}, {"start_amount", "0.0"}}}});
    }

    ~ShellFixture()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settings::instance().reset();
    }

    MorvilPDV &open()
    {
        window = std::make_unique<MorvilPDV>();
        window->resize(1280, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window not exposed");
        return *window;
    }

    Navigator &navigator() { return *window->navigator(); }

    template<typename T>
    T *top() const
    {
        return qobject_cast<T *>(window->navigator()->top());
    }

    template<typename T>
    T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }

    static Json read(const char *key) { return StorePolicy::store().read(QString::fromLatin1(key)); }
    // The stored value as JSON text, "null" for a key never written.
    static QString text(const char *key) { return QString::fromStdString(read(key).dump()); }
    static void write(const char *key, Json value) { StorePolicy::store().write(QString::fromLatin1(key), std::move(value)); }
};
