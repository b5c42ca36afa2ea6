/*
 * Builds the one-day field's button from a Look, which sets the object name, icon colour and size,
 * picker style and last pickable day. The constructor shows the starting day. Pressing the button
 * opens a picker over the field. A picked day is stored and shown on the button before the
 * callback runs, so the callback always sees the field already updated.
 */
#include "app/widgets/day_field.h"

#include <QPointer>
#include <QPushButton>

#include "app/routes/navigator_of.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/captioned_button.h"
#include "app/widgets/icons.h"

namespace DayField {

Look Look::salesList()
{
    // With no last day, each opening of the picker ends it at the current date of that moment,
    // through value_or in selectDate.
    return Look{QStringLiteral("salesFilterDate"), AppTheme::darkGrey(), 24, std::nullopt,
                BoundedDatePicker::Look::Themed};
}

Look Look::appointmentForm()
{
    return Look{QStringLiteral("appointmentFilterDate"), AppTheme::primary(), 18, QDate(2100, 1, 1),
                BoundedDatePicker::Look::Plain};
}

FilterDate::FilterDate(const Look &look, const QString &label, QDateTime date, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
    , m_onChanged(std::move(onChanged))
{
    m_button = CaptionedButton::build(this, m_look.objectName, label);
    m_button->setIcon(Icons::icon(Icons::Glyph::DateRange, m_look.iconColor, m_look.iconSize));
    connect(m_button, &QPushButton::clicked, this, &FilterDate::selectDate);
    setSelectedDate(date);
}

QWidget *FilterDate::selectDate()
{
    QPointer<FilterDate> self(this);
    return openOver(this, new BoundedDatePicker(m_selectedDate.date(), QDate(2000, 1, 1),
                                                m_look.lastDay.value_or(QDate::currentDate()), m_look.pickerLook,
                                                [self](QDateTime day) {
                                                    // The QPointer turns null once the field is deleted,
                                                    // so a pick that arrives after that does nothing.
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
    const QString text = day.toString(QStringLiteral("dd/MM/yyyy"));
    m_button->setText(text);
    m_button->setAccessibleDescription(text);
}

} // namespace DayField
