#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

class QPushButton;

namespace Reports {

// The report's date-range field: a grey-bordered box holding its label over
// the start day, a "-" and the end day, each a flat button showing
// "dd/MM/yyyy", and a calendar icon. A picked start is shown and the end
// picker opens at once; a picked end hands both days to the callback. The
// pickers offer 2000-01-01 to 2100-01-01; nothing orders the two days.
class FilterDate : public QFrame
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(QDateTime start, QDateTime end)>;

    FilterDate(const QString &label, QDateTime start, QDateTime end, OnChanged onChanged, QWidget *parent = nullptr);

    QDateTime selectedStartDate() const { return m_selectedStartDate; }
    QDateTime selectedEndDate() const { return m_selectedEndDate; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *endButton() const { return m_endButton; }
    // Opens the picker of the start or of the end; null when the field is on
    // no screen.
    QWidget *selectDate(bool start);

private:
    QPushButton *addDayButton(const QString &objectName, const QString &accessibleName);
    void pickedStart(QDateTime day);
    void pickedEnd(QDateTime day);
    static void showDay(QPushButton *button, const QDateTime &day);

    QDateTime m_selectedStartDate;
    QDateTime m_selectedEndDate;
    OnChanged m_onChanged;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_endButton = nullptr;
};

} // namespace Reports
