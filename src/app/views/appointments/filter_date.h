#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class QPushButton;

namespace AppointmentForm {

// The form's date field: its label over a button showing the chosen day as
// "dd/MM/yyyy". Pressing it opens the picker from 2000-01-01 to 2100-01-01;
// a picked day (at 00:00) is shown and handed to the callback.
class FilterDate : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(QDateTime day)>;

    FilterDate(const QString &label, QDateTime date, OnChanged onChanged, QWidget *parent = nullptr);

    QDateTime selectedDate() const { return m_selectedDate; }
    QPushButton *button() const { return m_button; }
    // Opens the picker; null when the field is on no screen.
    QWidget *selectDate();

private:
    void setSelectedDate(QDateTime day);

    QDateTime m_selectedDate;
    OnChanged m_onChanged;
    QPushButton *m_button = nullptr;
};

} // namespace AppointmentForm
