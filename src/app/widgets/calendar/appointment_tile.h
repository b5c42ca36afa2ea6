#pragma once

#include <QAbstractButton>

#include "app/widgets/calendar/calendar_entry.h"

// A tile of the day and week views: the painted entry, which a tap, Space or
// Enter activates.
class AppointmentTile : public QAbstractButton
{
    Q_OBJECT
public:
    explicit AppointmentTile(CalendarEntry entry, QWidget *parent = nullptr);

    const CalendarEntry &entry() const { return m_entry; }

signals:
    void tapped(const CalendarEntry &entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    CalendarEntry m_entry;
};
