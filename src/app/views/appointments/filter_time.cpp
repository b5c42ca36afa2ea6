#include "app/views/appointments/filter_time.h"

#include <QPointer>
#include <QPushButton>

#include "app/views/appointments/time_picker_dialog.h"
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
    QPointer<FilterTime> self(this);
    return TimePickerDialog::open(this, m_selectedTime, [self](QTime time) {
        if (!self)
            return;
        self->setSelectedTime(time);
        if (self->m_onChanged)
            self->m_onChanged(time);
    });
}

void FilterTime::setSelectedTime(QTime time)
{
    m_selectedTime = time;
    const QString text = time.toString(QStringLiteral("HH:mm"));
    m_button->setText(text);
    m_button->setAccessibleDescription(text);
}
