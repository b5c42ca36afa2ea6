#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include "app/widgets/calendar/appointment_data_source.h"

class CalendarAgenda;
class CalendarMonthGrid;
class CalendarTimeGrid;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// One view of the calendar, a day, a week (Monday to Sunday) or a month with
// the chosen day's agenda under it: a centred title between buttons that
// move to the period before and after, over the grid. It opens at the
// display date, which it marks.
class CalendarView : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Day, Week, Month };

    explicit CalendarView(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setDisplayDate(const QDateTime &moment);
    void setSource(const AppointmentDataSource &source);
    QString title() const;

    CalendarTimeGrid *timeGrid() const { return m_timeGrid; }
    CalendarMonthGrid *monthGrid() const { return m_monthGrid; }
    CalendarAgenda *agenda() const { return m_agenda; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }

signals:
    // A slot or a day was tapped: its start on the calendar's clock.
    void tapped(const QDateTime &moment);
    void tileTapped(const CalendarEntry &entry);

private:
    QWidget *buildHeader();
    void buildTimeView();
    void buildMonthView();
    void moveBy(int steps);
    void showPeriodOf(const QDate &day);
    void refreshDayNames();
    QDate firstOfPeriod(const QDate &day) const;

    Mode m_mode;
    QDate m_shown;
    QDateTime m_display;
    AppointmentDataSource m_source;
    QLabel *m_title = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QHBoxLayout *m_dayNames = nullptr;
    QScrollArea *m_scroll = nullptr;
    CalendarTimeGrid *m_timeGrid = nullptr;
    CalendarMonthGrid *m_monthGrid = nullptr;
    CalendarAgenda *m_agenda = nullptr;
};
