/*
 * Builds the report's two-day range field and walks the user through picking both days. Each day
 * button opens a themed picker starting at the day it shows. A picked start is stored and shown,
 * and the end picker then opens at once. Only a picked end calls the callback, which gets the
 * stored start and the new end. A start picked without a later end is therefore kept and shown but
 * never reported.
 */
#include "app/widgets/filter_date.h"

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

namespace Reports {

FilterDate::FilterDate(const QString &label, QDateTime start, QDateTime end, OnChanged onChanged, QWidget *parent)
    : QFrame(parent)
    , m_selectedStartDate(std::move(start))
    , m_selectedEndDate(std::move(end))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("reportFilterDate"));
    AppStyle::setRole(this, QStringLiteral("dateRange"));
    auto *title = new QLabel(label, this);
    title->setObjectName(QStringLiteral("reportFilterDateLabel"));
    AppStyle::setText(title, 16, AppStyle::Weight::Bold);

    // The accessible names join the label with ", início" or ", fim", so the two buttons can be
    // told apart when read aloud.
    m_startButton = addDayButton(QStringLiteral("reportFilterStartButton"), label + QStringLiteral(", início"));
    m_endButton = addDayButton(QStringLiteral("reportFilterEndButton"), label + QStringLiteral(", fim"));
    connect(m_startButton, &QPushButton::clicked, this, [this] { selectDate(true); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { selectDate(false); });
    // The title's mnemonic moves focus to the start button.
    title->setBuddy(m_startButton);
    auto *dash = new QLabel(QStringLiteral("-"), this);
    dash->setObjectName(QStringLiteral("reportFilterDateDash"));
    // The dash is read as "até" rather than as a symbol.
    dash->setAccessibleName(QStringLiteral("até"));
    AppStyle::setWeight(dash, AppStyle::Weight::Bold);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("reportFilterDateIcon"));
    icon->setAccessibleName(QStringLiteral("Calendário"));
    icon->setPixmap(Icons::pixmap(Icons::Glyph::DateRange, AppTheme::darkGrey()));

    auto *days = new QHBoxLayout;
    days->setContentsMargins(0, 0, 0, 0);
    days->setSpacing(0);
    days->addWidget(m_startButton);
    days->addWidget(dash);
    days->addWidget(m_endButton);
    days->addSpacing(5);
    days->addWidget(icon);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(days);
    showDay(m_startButton, m_selectedStartDate);
    showDay(m_endButton, m_selectedEndDate);
}

QPushButton *FilterDate::addDayButton(const QString &objectName, const QString &accessibleName)
{
    auto *button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    // With autoDefault off, the button never becomes the default button that Enter presses inside
    // a dialog.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(button, QStringLiteral("plainTextButton"));
    AppStyle::setLook(button, "look", QStringLiteral("darkGrey"));
    return button;
}

QWidget *FilterDate::selectDate(bool start)
{
    // The picker's callback may run after this field is deleted; the QPointer then reads null and
    // the pick is ignored. start is captured by value to choose which day gets the result.
    QPointer<FilterDate> self(this);
    return openOver(this, new BoundedDatePicker((start ? m_selectedStartDate : m_selectedEndDate).date(),
                                                QDate(2000, 1, 1), QDate(2100, 1, 1), BoundedDatePicker::Look::Themed,
                                                [self, start](QDateTime day) {
                                                    if (!self)
                                                        return;
                                                    if (start)
                                                        self->pickedStart(std::move(day));
                                                    else
                                                        self->pickedEnd(std::move(day));
                                                }));
}

void FilterDate::pickedStart(QDateTime day)
{
    m_selectedStartDate = std::move(day);
    showDay(m_startButton, m_selectedStartDate);
    // Chaining into the end picker makes picking a start the first half of one range pick.
    selectDate(false);
}

void FilterDate::pickedEnd(QDateTime day)
{
    m_selectedEndDate = std::move(day);
    showDay(m_endButton, m_selectedEndDate);
    if (m_onChanged)
        m_onChanged(m_selectedStartDate, m_selectedEndDate);
}

void FilterDate::showDay(QPushButton *button, const QDateTime &day)
{
    const QString text = day.toString(QStringLiteral("dd/MM/yyyy"));
    // The same text goes into the accessible description, so the day is heard as well as seen.
    button->setText(text);
    button->setAccessibleDescription(text);
}

} // namespace Reports
