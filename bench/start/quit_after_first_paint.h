#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

// Ends the application once its window has had its first paint (of the
// window or of any widget in it, which is painted in the same pass): the quit
// is queued, so the whole pass is painted and flushed before it.
class QuitAfterFirstPaint : public QObject
{
public:
    explicit QuitAfterFirstPaint(const QWidget *window)
        : m_window(window)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_quitting && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_quitting = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget *m_window;
    bool m_quitting = false;
};

