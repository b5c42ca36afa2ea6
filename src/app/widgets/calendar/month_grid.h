#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include "app/widgets/calendar/appointment_data_source.h"

class CalendarMonthCell;
class QGridLayout;

// Six weeks from the Monday on or before the first of a month, with the days
// of the months around it; each day a cell with up to three tiles.
class CalendarMonthGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWeeks = 6;

    explicit CalendarMonthGrid(QWidget *parent = nullptr);

    // Shows the month holding day.
    void setMonth(const QDate &day);
    void setSource(const AppointmentDataSource &source);
    void setSelected(const QDate &day);

    QDate firstShown() const;
    const QList<CalendarMonthCell *> &cells() const { return m_cells; }
    CalendarMonthCell *cellOf(const QDate &day) const;

signals:
    void dayTapped(const QDate &day);

private:
    void rebuildCells();
    void fillCells();

    QDate m_month;
    QDate m_selected;
    AppointmentDataSource m_source;
    QGridLayout *m_grid;
    QList<CalendarMonthCell *> m_cells;
};
