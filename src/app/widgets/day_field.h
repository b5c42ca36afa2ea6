#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/widgets/bounded_date_picker.h"

class QPushButton;

namespace DayField {

// What sets one day field apart from another.
struct Look {
    // The field's name; its caption and button take it with "Label" and "Button".
    QString objectName;
    // The date-range icon beside the day.
    QColor iconColor;
    int iconSize = 24;
    // The last day the picker offers; none for today, as of the picker's opening.
    std::optional<QDate> lastDay;
    BoundedDatePicker::Look pickerLook = BoundedDatePicker::Look::Plain;

    // The sales list's: dark icon, themed picker, no day after today.
    static Look salesList();
    // The appointment form's: primary-coloured icon of 18, plain picker up to 2100-01-01.
    static Look appointmentForm();
};

// A one-day field: an outlined button under its label showing the chosen day
// as "dd/MM/yyyy". Pressing it opens the picker from 2000-01-01 to the look's
// last day; a picked day (at 00:00) is shown and handed to the callback.
class FilterDate : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(QDateTime day)>;

    FilterDate(const Look &look, const QString &label, QDateTime date, OnChanged onChanged,
               QWidget *parent = nullptr);

    QDateTime selectedDate() const { return m_selectedDate; }
    QPushButton *button() const { return m_button; }
    // Opens the picker; null when the field is on no screen.
    QWidget *selectDate();

private:
    void setSelectedDate(QDateTime day);

    Look m_look;
    QDateTime m_selectedDate;
    OnChanged m_onChanged;
    QPushButton *m_button = nullptr;
};

} // namespace DayField
