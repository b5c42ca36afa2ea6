#pragma once

#include <QTime>
#include <QWidget>

#include <functional>

class QPushButton;

// The form's time field: its label over a button showing the chosen time as
// "HH:mm". Pressing it opens the time picker at that time; a picked time is
// shown and handed to the callback.
class FilterTime : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(QTime time)>;

    FilterTime(const QString &label, QTime time, OnChanged onChanged, QWidget *parent = nullptr);

    QTime selectedTime() const { return m_selectedTime; }
    QPushButton *button() const { return m_button; }
    // Opens the picker; null when the field is on no screen.
    QWidget *selectTime();

private:
    void setSelectedTime(QTime time);

    QTime m_selectedTime;
    OnChanged m_onChanged;
    QPushButton *m_button = nullptr;
};
