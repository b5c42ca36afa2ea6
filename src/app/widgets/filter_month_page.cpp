/*
 * Builds the finance entries' single-day field: a captioned text button beside a calendar icon,
 * inside a card-styled frame. The button's picker starts at the shown day. A pick is stored and
 * shown before the callback runs. The callback gets that one day as both ends of its range, which
 * fits the two-day signature of a range callback.
 */
#include "app/widgets/filter_month_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/icons.h"

namespace FilterMonthPage {

FilterDate::FilterDate(const QString &label, QDateTime date, OnChanged onChanged, QWidget *parent)
    : QFrame(parent)
    , m_onChanged(std::move(onChanged))
{
    Q_UNUSED(label); // the field always reads "Data do Lançamento"
    const QString caption = QStringLiteral("Data do Lançamento");
    setObjectName(QStringLiteral("entryFilterDate"));
    AppStyle::setRole(this, QStringLiteral("card"));
    auto *title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("entryFilterDateLabel"));
    AppStyle::setText(title, 16, AppStyle::Weight::Bold);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("entryFilterDateButton"));
    // The accessible name stays the fixed caption, while the accessible description carries the
    // shown day.
    m_button->setAccessibleName(caption);
    // With autoDefault off, Enter inside a dialog never presses this button.
    m_button->setAutoDefault(false);
    m_button->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(m_button, QStringLiteral("textButton"));
    connect(m_button, &QPushButton::clicked, this, &FilterDate::selectDate);
    // The caption's mnemonic focuses the button.
    title->setBuddy(m_button);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("entryFilterDateIcon"));
    icon->setAccessibleName(QStringLiteral("Calendário"));
    icon->setPixmap(Icons::pixmap(Icons::Glyph::DateRange, AppTheme::darkGrey()));

    auto *field = new QVBoxLayout;
    field->setContentsMargins(0, 0, 0, 0);
    field->setSpacing(0);
    field->addWidget(title);
    field->addWidget(m_button);
    // The caption and button stack vertically, with the icon 5 pixels to their right.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addLayout(field);
    layout->addSpacing(5);
    layout->addWidget(icon);
    // Stores and shows the starting day, so the first picker opens on it.
    setSelectedStartDate(date);
}

QWidget *FilterDate::selectDate()
{
    // Guards the callback against the field being deleted before a day is picked; a null QPointer
    // ends it.
    QPointer<FilterDate> self(this);
    return openOver(this, new BoundedDatePicker(m_selectedStartDate.date(), QDate(2000, 1, 1), QDate(2100, 1, 1),
                                                BoundedDatePicker::Look::Themed, [self](QDateTime day) {
                                                    if (!self)
                                                        return;
                                                    self->setSelectedStartDate(day);
                                                    if (self->m_onChanged)
                                                        self->m_onChanged(day, day);
                                                }));
}

void FilterDate::setSelectedStartDate(QDateTime day)
{
    m_selectedStartDate = day;
    const QString text = day.toString(QStringLiteral("dd/MM/yyyy"));
    m_button->setText(text);
    m_button->setAccessibleDescription(text);
}

} // namespace FilterMonthPage
