/*
 * Assembles one calendar view from a header and either a scrolled time grid or a month grid with
 * an agenda. m_shown is the first day of the displayed period: firstOfPeriod sets it, and moveBy
 * and showPeriodOf step from it. m_display and m_source are kept, so a later setSource or
 * setDisplayDate can refresh the agenda. Exactly one of m_timeGrid and m_monthGrid is built, and
 * the methods branch on which is present.
 */
#include "app/widgets/calendar/calendar_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/calendar/calendar_agenda.h"
#include "app/widgets/calendar/calendar_look.h"
#include "app/widgets/calendar/month_grid.h"
#include "app/widgets/calendar/time_grid.h"

namespace {

constexpr int kViewTitleSize = 20;

QString calendarModeName(CalendarView::Mode mode)
{
    // Month and any value outside the enumerators both fall through to "Month".
    switch (mode) {
    case CalendarView::Mode::Day:
        return QStringLiteral("Day");
    case CalendarView::Mode::Week:
        return QStringLiteral("Week");
    case CalendarView::Mode::Month:
        break;
    }
    return QStringLiteral("Month");
}

} // namespace

CalendarView::CalendarView(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("calendar") + calendarModeName(mode) + QStringLiteral("View"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The header comes first because showPeriodOf writes into m_title.
    column->addWidget(buildHeader());
    if (mode == Mode::Month)
        buildMonthView();
    else
        buildTimeView();
    // Opens at now, shifted back three hours on the UTC clock the entries use. It comes last
    // because it needs both the title and the grid.
    setDisplayDate(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600));
}

QWidget *CalendarView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    const QString prefix = QStringLiteral("calendar") + calendarModeName(m_mode);
    m_previous = new QPushButton(QStringLiteral("<"), header);
    m_previous->setObjectName(prefix + QStringLiteral("Previous"));
    m_previous->setAccessibleName(QStringLiteral("Anterior"));
    m_next = new QPushButton(QStringLiteral(">"), header);
    m_next->setObjectName(prefix + QStringLiteral("Next"));
    m_next->setAccessibleName(QStringLiteral("Próximo"));
    m_title = new QLabel(header);
    m_title->setObjectName(prefix + QStringLiteral("Title"));
    m_title->setAlignment(Qt::AlignCenter);
    AppStyle::setText(m_title, kViewTitleSize);
    row->addWidget(m_previous);
    row->addWidget(m_title, 1);
    row->addWidget(m_next);
    connect(m_previous, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { moveBy(1); });
    return header;
}

void CalendarView::buildTimeView()
{
    m_dayNames = new QHBoxLayout;
    // The left margin matches the time grid's hour column, so each day name sits over its own
    // column.
    m_dayNames->setContentsMargins(CalendarTimeGrid::kTimeColumn, 0, 0, 0);
    m_dayNames->setSpacing(0);
    // The cast holds because the constructor set a QVBoxLayout on this widget.
    static_cast<QVBoxLayout *>(layout())->addLayout(m_dayNames);
    // Created without a parent; setWidget below gives the scroll area ownership of it.
    m_timeGrid = new CalendarTimeGrid;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(objectName() + QStringLiteral("Scroll"));
    m_scroll->setAccessibleName(QStringLiteral("Horários"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_timeGrid);
    layout()->addWidget(m_scroll);
    connect(m_timeGrid, &CalendarTimeGrid::slotTapped, this, &CalendarView::tapped);
    connect(m_timeGrid, &CalendarTimeGrid::tileTapped, this, &CalendarView::tileTapped);
}

void CalendarView::buildMonthView()
{
    m_monthGrid = new CalendarMonthGrid(this);
    m_agenda = new CalendarAgenda(this);
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The month grid gets three parts of the height and the agenda one, with the agenda capped at
    // 160 pixels.
    column->addWidget(m_monthGrid, 3);
    auto *agendaScroll = new QScrollArea(this);
    agendaScroll->setObjectName(QStringLiteral("calendarAgendaScroll"));
    agendaScroll->setAccessibleName(QStringLiteral("Agenda do dia"));
    agendaScroll->setWidgetResizable(true);
    agendaScroll->setWidget(m_agenda);
    agendaScroll->setMaximumHeight(160);
    column->addWidget(agendaScroll, 1);
    connect(m_monthGrid, &CalendarMonthGrid::dayTapped, this,
            [this](const QDate &day) { emit tapped(AppointmentDataSource::startOf(day)); });
}

QDate CalendarView::firstOfPeriod(const QDate &day) const
{
    switch (m_mode) {
    case Mode::Day:
        return day;
    case Mode::Week:
        // dayOfWeek counts Monday as 1, so a Thursday (4) steps back 3 days to its Monday.
        return day.addDays(1 - day.dayOfWeek());
    case Mode::Month:
        break;
    }
    // In Month mode the period starts on the first of the month.
    return QDate(day.year(), day.month(), 1);
}

void CalendarView::setDisplayDate(const QDateTime &moment)
{
    // Stored so that setSource can later show this day's agenda.
    m_display = moment;
    showPeriodOf(moment.date());
    if (m_timeGrid) {
        // The hour before the display time comes to the top: 09:30 scrolls to 8 hours' height.
        // qMax keeps midnight at 0.
        m_timeGrid->setSelected(moment);
        // The display date's hour comes into view, with a little before it.
        m_scroll->verticalScrollBar()->setValue(qMax(0, moment.time().hour() - 1) * CalendarTimeGrid::kHourHeight);
    } else {
        m_monthGrid->setSelected(moment.date());
        m_agenda->showDay(moment.date(), m_source);
    }
}

void CalendarView::setSource(const AppointmentDataSource &source)
{
    // The copy is what setDisplayDate later hands to the agenda.
    m_source = source;
    if (m_timeGrid)
        m_timeGrid->setSource(source);
    else {
        m_monthGrid->setSource(source);
        // The agenda follows the display date, not the month shown, so browsing months leaves it
        // on the marked day.
        m_agenda->showDay(m_display.date(), source);
    }
}

void CalendarView::moveBy(int steps)
{
    switch (m_mode) {
    case Mode::Day:
        // m_shown is already the start of a period. Stepping from it keeps weeks on Mondays, and
        // months step from the 1st, so no day is clipped at a month's end.
        showPeriodOf(m_shown.addDays(steps));
        break;
    case Mode::Week:
        showPeriodOf(m_shown.addDays(7 * steps));
        break;
    case Mode::Month:
        showPeriodOf(m_shown.addMonths(steps));
        break;
    }
}

void CalendarView::showPeriodOf(const QDate &day)
{
    // Normalising here lets moveBy and setDisplayDate pass any day of the period.
    m_shown = firstOfPeriod(day);
    const QLocale locale = CalendarLook::locale();
    if (m_mode == Mode::Day)
        m_title->setText(locale.toString(m_shown, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")));
    else
        m_title->setText(locale.toString(m_shown, QStringLiteral("MMMM 'de' yyyy")));
    if (m_timeGrid) {
        // setDays runs before refreshDayNames, which reads dayCount back from the grid.
        m_timeGrid->setDays(m_shown, m_mode == Mode::Day ? 1 : 7);
        refreshDayNames();
    } else {
        m_monthGrid->setMonth(m_shown);
    }
}

QString CalendarView::title() const
{
    return m_title->text();
}

// Over each column: the short name of its day ("EE") and its number ("d").
void CalendarView::refreshDayNames()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop. Both the old label and
    // its layout item are deleted.
    while (QLayoutItem *item = m_dayNames->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QLocale locale = CalendarLook::locale();
    for (int i = 0; i < m_timeGrid->dayCount(); ++i) {
        const QDate day = m_shown.addDays(i);
        auto *name = new QLabel(locale.dayName(day.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char('\n')
                                    + QString::number(day.day()),
                                this);
        name->setAlignment(Qt::AlignCenter);
        m_dayNames->addWidget(name, 1);
    }
}
