#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

class QPushButton;

namespace FilterMonthPage {

// The finance entries' one-day field: a grey box holding "Data do
// Lançamento" over a text button with the chosen day as "dd/MM/yyyy".
// Pressing it opens the themed picker from 2000-01-01 to 2100-01-01; a
// picked day is shown and handed to the callback as both start and end.
class FilterDate : public QFrame
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(QDateTime start, QDateTime end)>;

    FilterDate(const QString &label, QDateTime date, OnChanged onChanged, QWidget *parent = nullptr);

    QDateTime selectedStartDate() const { return m_selectedStartDate; }
    QPushButton *button() const { return m_button; }
    // Opens the picker; null when the field is on no screen.
    QWidget *selectDate();

private:
    void setSelectedStartDate(QDateTime day);

    QDateTime m_selectedStartDate;
    OnChanged m_onChanged;
    QPushButton *m_button = nullptr;
};

} // namespace FilterMonthPage
