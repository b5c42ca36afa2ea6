#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;

// The form's duration field: its label over a drop-down of the bookable
// durations, each shown as "hh:mm". A duration outside the list shows no
// choice until one is made.
class FilterDuration : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(int minutes)>;

    FilterDuration(const QString &label, int minutes, OnChanged onChanged, QWidget *parent = nullptr);

    // The durations offered, in minutes, in their order.
    static const QList<int> &choices();
    // "01:15" for 75 minutes.
    static QString text(int minutes);

    int selectedDuration() const { return m_selectedDuration; }

private:
    void choose(int index);

    int m_selectedDuration;
    OnChanged m_onChanged;
    QComboBox *m_combo = nullptr;
};
