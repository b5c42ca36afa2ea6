/*
 * Declares a fixed-size spinner whose arc colour and side, 22 by default, are set at construction.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinning arc shown while something is under way.
class CircularProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgressIndicator(const QColor &color, int size = 22, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_angle = 0;
    // Created in the constructor with the widget as parent.
    QTimer *m_timer = nullptr;
};
