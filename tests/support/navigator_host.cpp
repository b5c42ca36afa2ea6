/*
 * Hosts a Navigator inside its own window, owned by a unique_ptr. Closing deletes that window and
 * then flushes any deferred deletions, and the destructor does the same.
 */
#include "support/navigator_host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include "app/routes/navigator.h"
#include "app/routes/snack_bar_host.h"

NavigatorHost::NavigatorHost(QSize size, QWidget *firstPage)
{
    window->resize(size);
    navigator = new Navigator(window.get());
    if (firstPage)
        navigator->push(firstPage);
}

NavigatorHost::~NavigatorHost()
{
    // close does nothing if the window is already gone, so an earlier explicit close is fine.
    close();
}

bool NavigatorHost::show()
{
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

void NavigatorHost::recordSnackBars()
{
    SnackBarHost *bars = navigator->snackBars();
    auto *timer = bars->findChild<QTimer *>();
    auto *closeButton = bars->findChild<QWidget *>(QStringLiteral("snackBarClose"));
    // Whether the snack bar stays is read from the visibility of its close button. Unless that
    // snack bar is kept, the first QTimer child found is restarted at 1 ms.
    QObject::connect(bars, &SnackBarHost::shown, window.get(), [this, bars, timer, closeButton](const QString &text) {
        const bool stays = closeButton->isVisibleTo(bars);
        snacks << text;
        lasting << stays;
        if (!(stays && keepLasting))
            timer->start(1);
    });
}

void NavigatorHost::close()
{
    if (!window)
        return;
    window.reset();
    navigator = nullptr;
    // Runs deleteLater requests now rather than leaving them for the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString NavigatorHost::topName() const
{
    // Empty after close or when nothing has been pushed.
    return navigator && navigator->top() ? navigator->top()->objectName() : QString();
}
