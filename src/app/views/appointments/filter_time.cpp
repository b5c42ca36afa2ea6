#include "app/views/appointments/filter_time.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/views/appointments/time_picker_dialog.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"

FilterTime::FilterTime(const QString &label, QTime time, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("appointmentFilterTime"));
    setFixedWidth(200);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("appointmentFilterTimeLabel"));
    AppStyle::setRole(caption, QStringLiteral("hint"));
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("appointmentFilterTimeButton"));
    m_button->setAccessibleName(label);
    m_button->setAutoDefault(false);
    m_button->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(m_button, QStringLiteral("outlined"));
    connect(m_button, &QPushButton::clicked, this, &FilterTime::selectTime);
    caption->setBuddy(m_button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addWidget(m_button);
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
