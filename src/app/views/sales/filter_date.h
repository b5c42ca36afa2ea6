#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace SalesList {

// The sales list's one-day field: an outlined button under its label showing
// the chosen day as "dd/MM/yyyy". Pressing it opens the themed picker from
// 2000-01-01 to today; a picked day is shown and handed to the callback.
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

    QString m_label;
    QDateTime m_selectedDate;
    OnChanged m_onChanged;
    QPushButton *m_button = nullptr;
};

} // namespace SalesList
