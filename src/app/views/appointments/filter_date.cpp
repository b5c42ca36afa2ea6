/*
 * Date field that shows its day on a captioned button and, when pressed, opens a bounded picker
 * over itself. A picked day updates the button before the callback runs, so the callback already
 * sees selectedDate set.
 */
#include "app/views/appointments/filter_date.h"

#include <QPointer>
#include <QPushButton>

#include "app/routes/navigator_of.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/captioned_button.h"
#include "app/widgets/icons.h"

namespace AppointmentForm {

FilterDate::FilterDate(const QString &label, QDateTime date, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    m_button = CaptionedButton::build(this, QStringLiteral("appointmentFilterDate"), label);
    m_button->setIcon(Icons::icon(Icons::Glyph::DateRange, AppTheme::primary(), 18));
    connect(m_button, &QPushButton::clicked, this, &FilterDate::selectDate);
    setSelectedDate(date);
}

QWidget *FilterDate::selectDate()
{
    // The guarded pointer turns null if this field is destroyed while the picker is open, so a
    // late pick is ignored instead of touching a deleted widget.
    QPointer<FilterDate> self(this);
    return openOver(this, new BoundedDatePicker(m_selectedDate.date(), QDate(2000, 1, 1), QDate(2100, 1, 1),
                                                BoundedDatePicker::Look::Plain, [self](QDateTime day) {
                                                    if (!self)
                                                        return;
                                                    self->setSelectedDate(day);
                                                    if (self->m_onChanged)
                                                        self->m_onChanged(day);
                                                }));
}

void FilterDate::setSelectedDate(QDateTime day)
{
    m_selectedDate = day;
    // Day and month are zero-padded to two digits and the year has four; the accessible
    // description repeats the same text.
    const QString text = day.toString(QStringLiteral("dd/MM/yyyy"));
    m_button->setText(text);
    m_button->setAccessibleDescription(text);
}

} // namespace AppointmentForm
