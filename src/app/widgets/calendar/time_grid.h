#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include "app/widgets/calendar/appointment_data_source.h"

class AppointmentTile;
class CalendarSlot;

// The body of the day and week views: 24 one-hour slots 40 pixels high for
// each day shown, the hours in a column on the left, and the tiles of the
// entries over them. An entry shorter than 30 minutes is drawn 30 minutes
// tall; entries that overlap share their day's width.
class CalendarTimeGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHourHeight = 40;
    static constexpr int kHours = 24;
    static constexpr int kMinimumMinutes = 30;
    static constexpr int kTimeColumn = 56;

    explicit CalendarTimeGrid(QWidget *parent = nullptr);

    void setDays(const QDate &first, int count);
    void setSource(const AppointmentDataSource &source);
    // Marks the slot holding moment.
    void setSelected(const QDateTime &moment);

    int dayCount() const { return m_count; }
    const QList<CalendarSlot *> &slotButtons() const { return m_slots; }
    const QList<AppointmentTile *> &tiles() const { return m_tiles; }
    // The left edge and width of a day's column.
    int columnLeft(int dayIndex) const;
    int columnWidth() const;

    // "12 AM", "1 AM", ..., "11 PM"
    static QString hourLabel(int hour);

signals:
    void slotTapped(const QDateTime &start);
    void tileTapped(const CalendarEntry &entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed {
        CalendarEntry entry;
        int dayIndex;
        int fromMinute;
        int toMinute;
        int lane;
        int lanes;
    };

    void rebuildSlots();
    void rebuildTiles();
    QList<Placed> placeDay(int dayIndex) const;
    void layoutChildren();

    QDate m_first;
    int m_count = 1;
    AppointmentDataSource m_source;
    QDateTime m_selected;
    QList<CalendarSlot *> m_slots;
    QList<AppointmentTile *> m_tiles;
    QList<Placed> m_placed;
};
