#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/models/professional.h"
#include "app/widgets/calendar/calendar_entry.h"
#include "app/widgets/latest_answer.h"

class CalendarView;
class ProfessionalsPanel;
class QTabWidget;
class ScheduleController;

// The appointments calendar of the home shell: the professionals filter and
// legend on the left, and the day, week and month views of the unit's
// appointments on the right. A tap on a slot of the day or week view opens
// the appointment form at its date and time, a tap on a tile the
// appointment's details; a tap in the month view only moves the display
// date. The calendar loads when first shown, on "Atualizar" and on a tap on
// a professional; only the newest load is applied.
class ScheduleScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleScreen(QWidget *parent = nullptr);
    ~ScheduleScreen() override;

    const QList<CalendarEntry> &calendarEntries() const { return m_entries; }
    const std::optional<QList<Professional>> &professionals() const { return m_professionals; }
    std::optional<Professional> selectedProfessional() const { return m_selected; }
    QDateTime displayDate() const { return m_displayDate; }
    QTabWidget *tabs() const { return m_tabs; }
    // The view at index, holding the entries loaded last.
    CalendarView *view(int index) const;
    ProfessionalsPanel *panel() const { return m_panel; }

signals:
    // What a tap opened: the form at a date and time, or the details of an id.
    void formOpened(const QDateTime &date);
    void detailsOpened(qint64 appointmentId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadCalendarAppointments(std::optional<qint64> selectedProfessionalId);
    QCoro::Task<QList<CalendarEntry>> getCalendarAppointments(std::shared_ptr<ScheduleController> controller,
                                                              std::optional<qint64> selectedProfessionalId);
    QCoro::Task<QList<Professional>> fetchProfessionals(std::shared_ptr<ScheduleController> controller);
    void rebuild();
    void bringUpToDate(int index) const;
    void selectProfessional(int index);
    void setDisplayDate(const QDateTime &moment);
    void onSlotTapped(const QDateTime &moment);
    void onMonthTapped(const QDateTime &moment);
    void onTileTapped(const CalendarEntry &entry);

    std::shared_ptr<ScheduleController> m_controller;
    LatestAnswer m_loads;
    bool m_shownOnce = false;
    QDateTime m_displayDate;
    QList<CalendarEntry> m_entries;
    std::optional<Professional> m_selected;
    std::optional<QList<Professional>> m_professionals;
    ProfessionalsPanel *m_panel = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<CalendarView *> m_views;
    // The views behind the one shown that have not taken the entries loaded
    // last: each takes them when it is shown (or asked for).
    mutable QList<bool> m_viewsBehind;
};
