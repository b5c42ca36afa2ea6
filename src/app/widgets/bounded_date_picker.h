#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

#include "app/widgets/modal_dialog.h"

class QCalendarWidget;

// A calendar dialog that offers the days from first to last only. "OK" hands
// the chosen day, at 00:00, to the callback and closes; "Cancelar", a tap
// outside or Escape close it and change nothing.
class BoundedDatePicker : public ModalDialog
{
    Q_OBJECT
public:
    using OnPicked = std::function<void(QDateTime day)>;

    enum class Look { Plain, Themed };

    BoundedDatePicker(QDate initial, QDate first, QDate last, Look look, OnPicked onPicked,
                      QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    // Chooses day (kept within the bounds) and confirms it, as "OK" does.
    void pick(QDate day);

private:
    void confirm();

    QCalendarWidget *m_calendar = nullptr;
    OnPicked m_onPicked;
};
