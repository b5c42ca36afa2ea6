#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// A rounded grey bar whose colour pulses between two greys, shown in place of
// content that is not there yet.
class PulsingPlaceholder : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPulseMs = 1000;

    explicit PulsingPlaceholder(QWidget *parent = nullptr);
    PulsingPlaceholder(const QColor &from, const QColor &to, QWidget *parent = nullptr);

    // The greys of the item picker's bars.
    static QColor lightGrey() { return QColor(0xE0, 0xE0, 0xE0); }
    static QColor lighterGrey() { return QColor(0xF5, 0xF5, 0xF5); }

    QColor color() const;
    QVariantAnimation &animation() { return m_pulse; }

    // After ms calls then, which puts the content in the placeholder's place;
    // the placeholder is deleted right after. Nothing runs if it went first.
    void showFor(int ms, std::function<void()> then);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation m_pulse;
    int m_radius = 8;
};
