#include "app/routes/navigator.h"

#include <QDialog>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/routes/dialog_overlay.h"
#include "app/routes/snack_bar_host.h"

Navigator *Navigator::s_instance = nullptr;

Navigator::Navigator(QWidget *host)
    : QObject(host)
    , m_host(host)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(host);
    m_pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(m_pages);
    m_snackBars = new SnackBarHost(host);
    s_instance = this;
}

Navigator::~Navigator()
{
    if (s_instance == this)
        s_instance = nullptr;
    // Pages and dialogs go with the host; nothing must react to them any more.
    for (const Route &route : std::as_const(m_routes)) {
        if (route.widget)
            route.widget->disconnect(this);
    }
}

Navigator *Navigator::instance()
{
    return s_instance;
}

void Navigator::push(QWidget *page)
{
    addPage(page);
    afterChange();
}

void Navigator::replace(QWidget *page)
{
    removeTop();
    addPage(page);
    afterChange();
}

void Navigator::replaceAll(QWidget *page)
{
    while (!m_routes.isEmpty())
        removeAt(int(m_routes.size()) - 1);
    addPage(page);
    afterChange();
}

void Navigator::back()
{
    if (m_routes.size() <= 1)
        return;
    QWidget *restore = m_routes.last().focusBefore;
    removeTop();
    afterChange(restore);
}

void Navigator::popUntilFirst()
{
    if (m_routes.size() <= 1)
        return;
    while (m_routes.size() > 1)
        removeTop();
    afterChange();
}

void Navigator::showDialog(QWidget *dialog, bool dismissOnTapOutside)
{
    auto *overlay = new DialogOverlay(dialog, dismissOnTapOutside, m_host);
    m_routes.append(Route{Kind::Dialog, dialog, dialog, overlay, m_host->focusWidget()});
    const QPointer<QWidget> guard(dialog);
    connect(overlay, &DialogOverlay::dismissRequested, this, [this, guard] {
        if (guard)
            close(guard);
    });
    connect(dialog, &QObject::destroyed, this, &Navigator::forget);
    if (auto *qdialog = qobject_cast<QDialog *>(dialog)) {
        connect(qdialog, &QDialog::finished, this, [this, guard] {
            if (guard)
                close(guard);
        });
    }
    // Before the dialog shows, so that the focus leaving the page does not
    // land on whatever control of the dialog comes first.
    keepOnlyTopLive();
    overlay->show();
    overlay->raise();
    m_snackBars->raise();
    overlay->focusContent();
    emit changed();
}

bool Navigator::close(QWidget *widget)
{
    return widget && closeAt(indexOfRoute(widget));
}

bool Navigator::closeRouteOf(QWidget *child)
{
    return child && closeAt(indexOf(child));
}

bool Navigator::closeAt(int index)
{
    if (index < 0)
        return false;
    // The last page stays: there must always be a screen under the dialogs.
    if (m_routes.at(index).kind == Kind::Page) {
        const auto pages = std::count_if(m_routes.cbegin(), m_routes.cend(),
                                         [](const Route &route) { return route.kind == Kind::Page; });
        if (pages == 1)
            return false;
    }
    const bool wasTop = index == m_routes.size() - 1;
    QWidget *restore = wasTop ? m_routes.at(index).focusBefore.data() : nullptr;
    removeAt(index);
    afterChange(restore);
    return true;
}

void Navigator::showSnackBar(const QString &text, int durationMs)
{
    m_snackBars->enqueue(text, durationMs);
}

void Navigator::showPersistentSnackBar(const QString &text, const QString &key)
{
    m_snackBars->enqueue(text, 0, key);
}

void Navigator::withdrawSnackBars(const QString &key)
{
    m_snackBars->withdraw(key);
}

QWidget *Navigator::top() const
{
    return m_routes.isEmpty() ? nullptr : m_routes.last().widget.data();
}

QWidget *Navigator::at(int index) const
{
    return index >= 0 && index < m_routes.size() ? m_routes.at(index).widget.data() : nullptr;
}

Navigator::Kind Navigator::kindAt(int index) const
{
    return m_routes.at(index).kind;
}

QWidget *Navigator::currentPage() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (it->kind == Kind::Page)
            return it->widget;
    }
    return nullptr;
}

int Navigator::indexOf(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const int index = indexOfRoute(w);
        if (index >= 0)
            return index;
    }
    return -1;
}

int Navigator::indexOfRoute(const QObject *widget) const
{
    for (int i = int(m_routes.size()) - 1; i >= 0; --i) {
        if (m_routes.at(i).id == widget)
            return i;
    }
    return -1;
}

void Navigator::addPage(QWidget *page)
{
    m_routes.append(Route{Kind::Page, page, page, nullptr, nullptr});
    m_pages->addWidget(page);
    connect(page, &QObject::destroyed, this, &Navigator::forget);
}

void Navigator::removeTop()
{
    if (!m_routes.isEmpty())
        removeAt(int(m_routes.size()) - 1);
}

void Navigator::removeAt(int index)
{
    const Route route = m_routes.takeAt(index);
    if (route.widget) {
        route.widget->disconnect(this);
        // Hidden at once, so that nothing on it keeps the focus or the screen
        // until the deferred deletion.
        route.widget->hide();
    }
    if (route.kind == Kind::Page && route.widget) {
        m_pages->removeWidget(route.widget);
        route.widget->deleteLater();
    }
    if (route.overlay) {
        route.overlay->disconnect(this);
        route.overlay->hide();
        route.overlay->deleteLater();
    }
}

// A route's widget was deleted by someone else: its route goes with it, and
// its backdrop is taken down at once so that nothing can tap it any more.
void Navigator::forget(QObject *widget)
{
    const int index = indexOfRoute(widget);
    if (index < 0)
        return;
    const bool wasTop = index == m_routes.size() - 1;
    const Route route = m_routes.takeAt(index);
    if (route.overlay) {
        route.overlay->disconnect(this);
        route.overlay->hide();
        route.overlay->deleteLater();
    }
    afterChange(wasTop ? route.focusBefore.data() : nullptr);
}

// While a dialog is on top, everything under it (the pages and the dialogs
// below) is disabled: no click, key, Tab or assistive tool's action reaches it.
void Navigator::keepOnlyTopLive()
{
    const bool dialogOnTop = !m_routes.isEmpty() && m_routes.last().kind == Kind::Dialog;
    m_pages->setEnabled(!dialogOnTop);
    for (int i = 0; i < m_routes.size(); ++i) {
        if (m_routes.at(i).overlay)
            m_routes.at(i).overlay->setEnabled(i == m_routes.size() - 1);
    }
}

void Navigator::afterChange(QWidget *previousFocus)
{
    keepOnlyTopLive();
    if (QWidget *page = currentPage()) {
        m_pages->setCurrentWidget(page);
        page->show();
    }
    // A dialog shows only while no page was pushed over it.
    bool pageAbove = false;
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (it->kind == Kind::Page)
            pageAbove = true;
        else if (it->overlay) {
            it->overlay->setVisible(!pageAbove);
            // What lies beneath may have changed with the routes.
            it->overlay->refreshBackdrop();
        }
    }
    if (!m_routes.isEmpty() && m_routes.last().kind == Kind::Dialog) {
        if (m_routes.last().overlay)
            m_routes.last().overlay->focusContent();
    } else if (previousFocus) {
        previousFocus->setFocus(Qt::OtherFocusReason);
    }
    emit changed();
}
