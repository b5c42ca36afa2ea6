#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QList>

#include "app/widgets/calendar/calendar_entry.h"

// One day of the month view: its number and up to three tiles painted inside
// it (the tiles take no tap); a tap, Space or Enter reports the day.
class CalendarMonthCell : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kTilesACell = 3;
    static constexpr int kTileHeight = 15;

    CalendarMonthCell(QDate day, bool inMonth, QWidget *parent = nullptr);

    const QDate &day() const { return m_day; }
    void setEntries(QList<CalendarEntry> entries);
    const QList<CalendarEntry> &entries() const { return m_entries; }
    // The tiles painted: the first three entries.
    QList<CalendarEntry> shownEntries() const { return m_entries.mid(0, kTilesACell); }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    void tapped(const QDate &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateDescription();

    QDate m_day;
    bool m_inMonth;
    bool m_selected = false;
    QList<CalendarEntry> m_entries;
};
