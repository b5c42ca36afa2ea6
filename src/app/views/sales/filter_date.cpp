/*
 * Builds the sales list's date field as a captioned button with a date icon. Pressing it opens
 * BoundedDatePicker, and a picked day updates the button's text and accessible description before
 * it reaches the callback.
 */
#include "app/views/sales/filter_date.h"

#include <QPointer>
#include <QPushButton>

#include "app/widgets/app_theme.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/captioned_button.h"
#include "app/widgets/icons.h"

namespace SalesList {

FilterDate::FilterDate(const QString &label, QDateTime date, OnChanged onChanged, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onChanged(std::move(onChanged))
{
    m_button = CaptionedButton::build(this, QStringLiteral("salesFilterDate"), label);
    m_button->setIcon(Icons::icon(Icons::Glyph::DateRange, AppTheme::darkGrey()));
    connect(m_button, &QPushButton::clicked, this, &FilterDate::selectDate);
    // Runs after the button exists, since setSelectedDate writes its text.
    setSelectedDate(date);
}

QWidget *FilterDate::selectDate()
{
    // The picker can outlive this field; the QPointer turns a late pick after the field's
    // destruction into nothing.
    QPointer<FilterDate> self(this);
    return BoundedDatePicker::open(this, m_selectedDate.date(), QDate(2000, 1, 1), QDate::currentDate(),
                                   BoundedDatePicker::Look::Themed, [self](QDateTime day) {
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
    // The accessible description repeats the shown day, so assistive tools read the chosen date.
    m_button->setAccessibleDescription(text);
}

} // namespace SalesList
