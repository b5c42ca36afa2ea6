#include "app/widgets/bounded_date_picker.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "platform/local_date_time.h"

// Precondition: first must not be after last, since std::clamp requires it. Only Look::Themed
// themes the calendar and colours "Cancelar" with the primary colour; Plain leaves the calendar as
// it is and makes "Cancelar" grey.
BoundedDatePicker::BoundedDatePicker(QDate initial, QDate first, QDate last, Look look, OnPicked onPicked,
                                     QWidget *parent)
    : ModalDialog(QStringLiteral("datePicker"), QStringLiteral("Selecione a data"), parent)
    , m_onPicked(std::move(onPicked))
{
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setAccessibleName(QStringLiteral("Calendário"));
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(std::clamp(initial, first, last));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (look == Look::Themed)
        AppStyle::setDatePickerTheme(m_calendar);
    // Return on a day confirms it, as a double click does.
    keepEnter(m_calendar);
    // activated also fires on a double click, so it confirms as "OK" does.
    connect(m_calendar, &QCalendarWidget::activated, this, &BoundedDatePicker::confirm);
    body()->addWidget(m_calendar);

    const QColor buttons = look == Look::Themed ? AppTheme::primary() : AppTheme::disabled();
    QPushButton *cancel = addButton(QStringLiteral("datePickerCancel"), QStringLiteral("Cancelar"), buttons);
    // "OK" keeps the primary colour whatever the look.
    QPushButton *ok = addButton(QStringLiteral("datePickerOk"), QStringLiteral("OK"), AppTheme::primary());
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(ok, &QPushButton::clicked, this, &BoundedDatePicker::confirm);
    setDefaultButton(ok);
}

void BoundedDatePicker::pick(QDate day)
{
    // The calendar's range, set in the constructor, governs a day outside first..last.
    m_calendar->setSelectedDate(day);
    confirm();
}

void BoundedDatePicker::confirm()
{
    // The selected day at midnight, built through LocalDateTime.
    const QDateTime day = LocalDateTime::at(m_calendar->selectedDate(), QTime(0, 0));
    // The callback may replace what is on screen: close first.
    OnPicked onPicked = m_onPicked;
    closeDialog();
    if (onPicked)
        onPicked(day);
}
