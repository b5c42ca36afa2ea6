/*
 * Gathers one window's key releases through an application-wide event filter and turns them into
 * scanner codes. eventFilter keeps only the release aimed at the focused widget, stamps it for
 * followsPreviousKey, and passes it to handleRelease. handleRelease gathers printable text while
 * keys come within m_bufferMs of each other, and emits scanned on Enter. Both timestamps use -1
 * for "no key yet".
 */
#include "app/widgets/barcode_listener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

qint64 monotonicMs()
{
    // Starts on the first call, so readings count from then. A first reading of 0 is still a valid
    // stamp, distinct from the -1 sentinel.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

bool isPasswordField(QObject *object)
{
    const auto *edit = qobject_cast<QLineEdit *>(object);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

} // namespace

BarcodeListener::BarcodeListener(QWidget *window, int bufferMs, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_bufferMs(bufferMs)
    , m_clock(monotonicMs)
{
    qApp->installEventFilter(this);
}

BarcodeListener::~BarcodeListener()
{
    qApp->removeEventFilter(this);
}

bool BarcodeListener::belongsToWindow(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && m_window && widget->window() == m_window->window();
}

bool BarcodeListener::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && belongsToWindow(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A release reaches every widget up the chain that ignores it: only
        // the one the key went to counts.
        QWidget *target = QApplication::focusWidget();
        // With no focus widget, the window itself is the target.
        if (!target)
            target = m_window ? m_window->window() : nullptr;
        if (!key->isAutoRepeat() && watched == target) {
            m_lastReleaseAt = m_clock();
            handleRelease(watched, key->key(), key->text());
        }
    }
    // Events always pass on: the listener reads keys but never takes them from the widgets.
    return QObject::eventFilter(watched, event);
}

bool BarcodeListener::followsPreviousKey() const
{
    return m_lastReleaseAt >= 0 && m_clock() - m_lastReleaseAt <= m_bufferMs;
}

void BarcodeListener::handleRelease(QObject *watched, int key, const QString &text)
{
    // Dropping the buffer here keeps a password's characters out of any later code.
    if (isPasswordField(watched) || (m_accepting && !m_accepting())) {
        m_buffer.clear();
        m_lastKeyAt = -1;
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool character = !text.isEmpty() && text.at(0).isPrint();
    // Shift and other keys without text return before the timer, so they neither widen nor break
    // the gap between characters.
    if (!enter && !character)
        return;
    const qint64 now = m_clock();
    // With 200 ms: "1" at 0, "2" at 50 and Enter at 90 emit "12". A "2" at 500 restarts the buffer
    // with "2" alone. An Enter 500 ms after the last key empties the buffer here and emits
    // nothing.
    if (m_lastKeyAt >= 0 && now - m_lastKeyAt > m_bufferMs)
        m_buffer.clear();
    m_lastKeyAt = now;

    if (enter) {
        const QString code = m_buffer;
        m_buffer.clear();
        m_lastKeyAt = -1;
        if (!code.isEmpty())
            emit scanned(code);
        return;
    }
    m_buffer += text;
}
