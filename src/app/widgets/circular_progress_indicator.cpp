/*
 * Draws a spinning arc. A 16 ms timer advances the angle and repaints, and it runs only while the
 * widget is shown. The widget lets mouse events pass through.
 */
#include "app/widgets/circular_progress_indicator.h"

#include <QPainter>
#include <QTimer>

CircularProgressIndicator::CircularProgressIndicator(const QColor &color, int size, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("progressIndicator"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Worked: 8 degrees per 16 ms tick makes 45 ticks a turn, about 0.72 s.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void CircularProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, 3, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Inset by 2 so the 3-pixel pen is not cut off at the edges.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Qt measures arc angles in sixteenths of a degree, so a negative start turns the arc
    // clockwise. The 270-degree span leaves a quarter-circle gap.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void CircularProgressIndicator::showEvent(QShowEvent *event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void CircularProgressIndicator::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}
