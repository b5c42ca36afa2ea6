#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

// Wraps a widget and reports how much of it is on screen, from 0 to 1: the
// part of it inside the window and inside every widget that contains it.
// Only geometry counts, so a dialog drawn over it does not reduce it. Reports
// are gathered every 500 ms: the first comes shortly after it is first shown,
// later ones only when the fraction changed.
class VisibilityDetector : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kReportMs = 500;

    explicit VisibilityDetector(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // The last fraction reported; none before the first report.
    std::optional<double> reported() const { return m_reported; }

    // The visible fraction of widget now.
    static double visibleFraction(const QWidget *widget);

signals:
    void visibilityChanged(double fraction);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void report();

    QPointer<QWidget> m_child;
    QTimer m_timer;
    std::optional<double> m_reported;
};
