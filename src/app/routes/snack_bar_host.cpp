#include "app/routes/snack_bar_host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "app/widgets/plain_text.h"

SnackBarHost::SnackBarHost(QWidget *host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("role", "snackBar");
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

void SnackBarHost::enqueue(const QString &text, int durationMs)
{
    m_queue.enqueue(Message{text, durationMs});
    if (!m_showing)
        showNext();
}

void SnackBarHost::dismiss()
{
    if (!m_showing)
        return;
    m_timer->stop();
    m_showing = false;
    hide();
    m_label->clear();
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
    const bool persistent = message.durationMs <= 0;
    m_showing = true;
    m_label->setText(message.text);
    m_closeButton->setVisible(persistent);
    place();
    show();
    raise();
    if (!persistent)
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
