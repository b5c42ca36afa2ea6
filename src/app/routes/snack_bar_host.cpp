#include "app/routes/snack_bar_host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

SnackBarHost::SnackBarHost(QWidget *host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("role", "snackBar");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("snackBarText"));
    m_label->setWordWrap(true);
    layout->addWidget(m_label);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        hide();
        m_label->clear();
        showNext();
    });
    host->installEventFilter(this);
    hide();
}

void SnackBarHost::enqueue(const QString &text, int durationMs)
{
    m_queue.enqueue(Message{text, durationMs});
    if (!m_timer->isActive())
        showNext();
}

QString SnackBarHost::currentText() const
{
    return isVisibleTo(parentWidget()) ? m_label->text() : QString();
}

void SnackBarHost::showNext()
{
    if (m_queue.isEmpty())
        return;
    const Message message = m_queue.dequeue();
    m_label->setText(message.text);
    place();
    show();
    raise();
    m_timer->start(message.durationMs);
    emit shown(message.text);
}

void SnackBarHost::place()
{
    const QRect area = parentWidget()->rect();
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
