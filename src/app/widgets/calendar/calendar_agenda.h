#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include "app/widgets/calendar/appointment_data_source.h"

// Under the month: the chosen day and its appointments, one painted tile a
// line, or "Sem agendamentos".
class CalendarAgenda : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLineHeight = 30;

    explicit CalendarAgenda(QWidget *parent = nullptr);

    void showDay(const QDate &day, const AppointmentDataSource &source);
    const QList<CalendarEntry> &entries() const { return m_entries; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_day;
    QList<CalendarEntry> m_entries;
};
