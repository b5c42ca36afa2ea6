/*
 * Paints a rounded bar filled with the current value of a looping colour animation that goes from
 * one grey to another and back. Each animation step repaints the widget. showEvent starts or
 * resumes the animation and hideEvent pauses it, so a hidden placeholder stops animating. showFor
 * schedules the swap to the real content and then the placeholder's own deletion.
 */
#include "app/widgets/pulsing_placeholder.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kBarHeight = 16;
constexpr int kBarWidth = 80;
} // namespace

PulsingPlaceholder::PulsingPlaceholder(QWidget *parent)
    : PulsingPlaceholder(lightGrey(), lighterGrey(), parent)
{
}

PulsingPlaceholder::PulsingPlaceholder(const QColor &from, const QColor &to, QWidget *parent)
    : QWidget(parent)
    , m_pulse(this)
{
    setObjectName(QStringLiteral("pulsingPlaceholder"));
    setAccessibleName(QStringLiteral("Carregando"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // There and back again: from, to, from.
    m_pulse.setStartValue(from);
    m_pulse.setKeyValueAt(0.5, to);
    m_pulse.setEndValue(from);
    m_pulse.setDuration(2 * kPulseMs);
    m_pulse.setLoopCount(-1);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QColor PulsingPlaceholder::color() const
{
    const QVariant value = m_pulse.currentValue();
    // Before the animation has produced a value, the start colour is used, so the first paint
    // never gets an invalid colour.
    return value.isValid() ? value.value<QColor>() : m_pulse.startValue().value<QColor>();
}

void PulsingPlaceholder::showFor(int ms, std::function<void()> then)
{
    // The timer is tied to this widget, so the callback never runs if the placeholder is destroyed
    // first. Otherwise it hides the placeholder, runs then, and deletes the placeholder later.
    QTimer::singleShot(ms, this, [this, then = std::move(then)] {
        hide();
        if (then)
            then();
        deleteLater();
    });
}

QSize PulsingPlaceholder::sizeHint() const
{
    return QSize(kBarWidth, kBarHeight);
}

void PulsingPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    // The radius is capped at half the height: a 16-pixel bar gets 8 and a 10-pixel bar gets 5, so
    // opposite corners never overlap.
    const qreal r = qMin<qreal>(m_radius, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), r, r);
}

void PulsingPlaceholder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pulse.state() == QAbstractAnimation::Paused)
        m_pulse.resume();
    else
        m_pulse.start();
}

void PulsingPlaceholder::hideEvent(QHideEvent *event)
{
    if (m_pulse.state() == QAbstractAnimation::Running)
        m_pulse.pause();
    QWidget::hideEvent(event);
}
