/*
 * Wraps a child widget and polls, on a timer started at the first show, how much of it lies inside
 * its ancestors and its window. It emits a signal only when that fraction differs from the last
 * one reported.
 */
#include "app/widgets/visibility_detector.h"

#include <QVBoxLayout>

VisibilityDetector::VisibilityDetector(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    setObjectName(QStringLiteral("visibilityDetector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    m_timer.setInterval(kReportMs);
    connect(&m_timer, &QTimer::timeout, this, &VisibilityDetector::report);
}

double VisibilityDetector::visibleFraction(const QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return 0.0;
    const QWidget *window = widget->window();
    if (window->isMinimized())
        return 0.0;
    // The area is computed in 64 bits so that width times height cannot overflow int; a zero-sized
    // widget counts as hidden instead of being divided by.
    const qint64 whole = static_cast<qint64>(widget->width()) * widget->height();
    if (whole <= 0)
        return 0.0;
    // Everything in the window's coordinates.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // Each ancestor clips the rect in turn. For example, a 100×100 widget half scrolled out of a
    // 100×50 viewport keeps 100×50, which gives 0.5. The loop stops early once nothing is left.
    for (const QWidget *outer = widget->parentWidget(); outer && !shown.isEmpty(); outer = outer->parentWidget()) {
        // The window's origin is taken as (0,0) because every rect is already in its coordinates.
        const QPoint origin = outer == window ? QPoint(0, 0) : outer->mapTo(window, QPoint(0, 0));
        shown &= QRect(origin, outer->size());
        if (outer == window)
            break;
    }
    if (shown.isEmpty())
        return 0.0;
    return static_cast<double>(static_cast<qint64>(shown.width()) * shown.height()) / static_cast<double>(whole);
}

void VisibilityDetector::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The timer is started only once, so later shows do not restart the interval; it keeps running
    // while the widget is hidden, and those reports give 0.
    if (!m_timer.isActive())
        m_timer.start();
}

void VisibilityDetector::report()
{
    // If the child has been destroyed, the detector measures itself instead.
    const double fraction = visibleFraction(m_child ? m_child.data() : this);
    // The comparison is exact: a report follows only a change, and the first report always goes
    // out because m_reported starts empty.
    if (m_reported && *m_reported == fraction)
        return;
    m_reported = fraction;
    emit visibilityChanged(fraction);
}
