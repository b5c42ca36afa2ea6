/*
 * Holds timed messages in a first-in first-out queue and lasting ones in a list whose head is the
 * one shown, with m_showing recording which kind is on the bar. enqueue, dismiss, withdraw and the
 * timer all end in showNext, which tries timed messages first. A lasting message is only read,
 * never taken off, while it is shown, so only dismiss or withdraw remove it. place centres the bar
 * above the host's bottom edge, and the event filter on the host redoes this on each resize while
 * the bar is visible.
 */
#include "app/routes/snack_bar_host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "app/widgets/app_style.h"
#include "app/widgets/plain_text.h"

SnackBarHost::SnackBarHost(QWidget *host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    AppStyle::setRole(this, "snackBar");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_label = PlainText::label(this);
    m_label->setObjectName(QStringLiteral("snackBarText"));
    m_label->setWordWrap(true);
    layout->addWidget(m_label, 1);
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("snackBarClose"));
    m_closeButton->setText(QStringLiteral("Fechar"));
    m_closeButton->setAccessibleName(QStringLiteral("Fechar aviso"));
    m_closeButton->setFocusPolicy(Qt::StrongFocus);
    m_closeButton->hide();
    layout->addWidget(m_closeButton, 0, Qt::AlignVCenter);
    connect(m_closeButton, &QToolButton::clicked, this, &SnackBarHost::dismiss);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBarHost::dismiss);
    host->installEventFilter(this);
    hide();
}

void SnackBarHost::enqueue(const QString &text, int durationMs, const QString &key)
{
    // A duration of zero or less marks a lasting message. It takes the bar only when nothing is
    // shown, because a timed message on screen must run out and a lasting one on screen keeps its
    // place.
    if (durationMs <= 0) {
        m_lasting.append(Message{text, 0, key});
        if (m_showing == Showing::Nothing)
            showNext();
        return;
    }
    m_timed.enqueue(Message{text, durationMs, QString()});
    // A lasting message steps aside for it.
    if (m_showing != Showing::Timed)
        showNext();
}

void SnackBarHost::dismiss()
{
    if (m_showing == Showing::Nothing)
        return;
    m_timer->stop();
    // Only a lasting message stays in its list while shown; showNext already dequeued a timed one.
    if (m_showing == Showing::Lasting)
        m_lasting.removeFirst();
    m_showing = Showing::Nothing;
    hide();
    m_label->clear();
    showNext();
}

void SnackBarHost::withdraw(const QString &key)
{
    if (key.isEmpty())
        return;
    // Read before removal: the bar changes only when the message being shown is among those
    // withdrawn.
    const bool onScreen = m_showing == Showing::Lasting && m_lasting.first().key == key;
    m_lasting.removeIf([&key](const Message &message) { return message.key == key; });
    if (!onScreen)
        return;
    m_showing = Showing::Nothing;
    hide();
    m_label->clear();
    showNext();
}

QString SnackBarHost::currentText() const
{
    return isVisibleTo(parentWidget()) ? m_label->text() : QString();
}

int SnackBarHost::pendingCount() const
{
    // The lasting head counts as waiting unless it is on screen. With two lasting, one timed and a
    // lasting one shown, this gives 1 + 1 = 2.
    const qsizetype lastingWaiting = m_lasting.size() - (m_showing == Showing::Lasting ? 1 : 0);
    return int(m_timed.size() + lastingWaiting);
}

void SnackBarHost::showNext()
{
    Message message;
    if (!m_timed.isEmpty()) {
        message = m_timed.dequeue();
        m_showing = Showing::Timed;
    } else if (!m_lasting.isEmpty()) {
        message = m_lasting.first();
        // Marked so that coming back after a timed message does not emit shown a second time.
        m_lasting.first().wasShown = true;
        m_showing = Showing::Lasting;
    } else {
        m_showing = Showing::Nothing;
        return;
    }
    const bool lasting = m_showing == Showing::Lasting;
    m_label->setText(message.text);
    m_closeButton->setVisible(lasting);
    place();
    show();
    raise();
    if (lasting)
        m_timer->stop();
    else
        m_timer->start(message.durationMs);
    if (!message.wasShown)
        emit shown(message.text);
}

void SnackBarHost::place()
{
    const QRect area = parentWidget()->rect();
    // Leaves 32 pixels of margin, is capped at 600 and is never under 100. A 400-wide host gives
    // 368, and a 1000-wide one gives 600.
    const int width = qMin(area.width() - 32, 600);
    setFixedWidth(qMax(width, 100));
    adjustSize();
    move(area.center().x() - this->width() / 2, area.bottom() - height() - 24);
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisibleTo(parentWidget()))
        place();
    return QWidget::eventFilter(watched, event);
}
