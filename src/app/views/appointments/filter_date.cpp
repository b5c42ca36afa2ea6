#include "app/views/appointments/filter_date.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/icons.h"

namespace AppointmentForm {

FilterDate::FilterDate(const QString &label, QDateTime date, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("appointmentFilterDate"));
    setFixedWidth(200);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("appointmentFilterDateLabel"));
    AppStyle::setRole(caption, QStringLiteral("hint"));
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("appointmentFilterDateButton"));
    m_button->setAccessibleName(label);
    m_button->setAutoDefault(false);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setIcon(Icons::icon(Icons::Glyph::List, AppTheme::primary(), 18));
    AppStyle::setRole(m_button, QStringLiteral("outlined"));
    connect(m_button, &QPushButton::clicked, this, &FilterDate::selectDate);
    caption->setBuddy(m_button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addWidget(m_button);
    setSelectedDate(date);
}

QWidget *FilterDate::selectDate()
{
    QPointer<FilterDate> self(this);
    return BoundedDatePicker::open(this, m_selectedDate.date(), QDate(2000, 1, 1), QDate(2100, 1, 1),
                                   BoundedDatePicker::Look::Plain, [self](QDateTime day) {
                                       if (!self)
                                           return;
                                       self->setSelectedDate(day);
                                       if (self->m_onChanged)
                                           self->m_onChanged(day);
                                   });
}

void FilterDate::setSelectedDate(QDateTime day)
{
    m_selectedDate = day;
    const QString text = day.toString(QStringLiteral("dd/MM/yyyy"));
    m_button->setText(text);
    m_button->setAccessibleDescription(text);
}

} // namespace AppointmentForm
