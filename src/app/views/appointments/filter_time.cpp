/*
 * Time field that shows its time on a captioned button and opens the routed time picker over
 * itself when pressed. A pick updates the button, then calls the callback.
 */
#include "app/views/appointments/filter_time.h"

#include <QPushButton>

#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/captioned_button.h"
#include "app/widgets/icons.h"

FilterTime::FilterTime(const QString &label, QTime time, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    m_button = CaptionedButton::build(this, QStringLiteral("appointmentFilterTime"), label);
    m_button->setIcon(Icons::icon(Icons::Glyph::Schedule, AppTheme::primary(), 18));
    connect(m_button, &QPushButton::clicked, this, &FilterTime::selectTime);
    setSelectedTime(time);
}

QWidget *FilterTime::selectTime()
{
    // The picker starts at the current selection.
    return openOver(this, Routes::timePicker(this, m_selectedTime, [this](QTime time) {
        setSelectedTime(time);
        if (m_onChanged)
            m_onChanged(time);
    }));
}

void FilterTime::setSelectedTime(QTime time)
{
    m_selectedTime = time;
    // Hours are in 24-hour form and both parts are zero-padded; the accessible description repeats
    // the shown text.
    const QString text = time.toString(QStringLiteral("HH:mm"));
    m_button->setText(text);
    m_button->setAccessibleDescription(text);
}
