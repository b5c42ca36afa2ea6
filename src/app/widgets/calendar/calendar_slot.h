#pragma once

#include <QAbstractButton>
#include <QDateTime>

// One hour of one day in the day and week views: a tap, Space or Enter
// reports its date and time.
class CalendarSlot : public QAbstractButton
{
    Q_OBJECT
public:
    CalendarSlot(QDateTime start, bool workingDay, QWidget *parent = nullptr);

    const QDateTime &start() const { return m_start; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // "terça-feira, 05/03, 09:00"
    static QString spokenTime(const QDateTime &start);

signals:
    void tapped(const QDateTime &start);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDateTime m_start;
    bool m_workingDay;
    bool m_selected = false;
};
