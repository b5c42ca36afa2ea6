/*
 * Builds the calendar screen from a professionals panel and three calendar views in tabs, and
 * feeds the views appointments loaded through the schedule controller. Each load takes a ticket
 * from m_loads, and only the result carrying the latest ticket replaces m_entries. rebuild marks
 * every view as behind but hands the entries only to the current tab. The other views take them in
 * bringUpToDate, when their tab becomes current or view() asks for them. The professionals list is
 * fetched once and kept, and it fills the panel when it first arrives.
 */
#include "app/views/schedule/schedule_screen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/schedule_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/views/schedule/calendar_entries.h"
#include "app/views/schedule/professionals_panel.h"
#include "app/widgets/app_style.h"
#include "app/widgets/calendar/appointment_data_source.h"
#include "app/widgets/calendar/calendar_view.h"
#include "platform/log.h"
#include "platform/whole_number_text.h"

namespace {

QString scheduleErrorText(std::exception_ptr error)
{
    // Rethrowing is the way to reach the exception's type; anything not derived from
    // std::exception gets a fixed text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

ScheduleScreen::ScheduleScreen(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<ScheduleController>(this))
    , m_displayDate(CalendarEntries::shifted(QDateTime::currentDateTimeUtc()))
{
    setObjectName(QStringLiteral("scheduleScreen"));
    auto *row = new QHBoxLayout(this);
    m_panel = new ProfessionalsPanel(this);
    row->addWidget(m_panel, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("scheduleTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Visualização da agenda"));
    const QList<std::pair<CalendarView::Mode, QString>> modes{{CalendarView::Mode::Day, QStringLiteral("Dia")},
                                                              {CalendarView::Mode::Week, QStringLiteral("Semana")},
                                                              {CalendarView::Mode::Month, QStringLiteral("Mês")}};
    // Day and week views connect both tap signals, while the month view connects only tapped, to
    // its own handler.
    for (const auto &[mode, label] : modes) {
        auto *view = new CalendarView(mode, m_tabs);
        m_tabs->addTab(view, label);
        // count() - 1 is the tab just added.
        m_tabs->tabBar()->setTabTextColor(m_tabs->count() - 1, AppStyle::statusBlue());
        m_views.append(view);
        if (mode == CalendarView::Mode::Month)
            connect(view, &CalendarView::tapped, this, &ScheduleScreen::onMonthTapped);
        else {
            connect(view, &CalendarView::tapped, this, &ScheduleScreen::onSlotTapped);
            connect(view, &CalendarView::tileTapped, this, &ScheduleScreen::onTileTapped);
        }
    }
    row->addWidget(m_tabs, 4);
    // One flag per view, in the same order as m_views and the tabs; all start false because
    // nothing has been loaded yet.
    m_viewsBehind = QList<bool>(m_views.size(), false);
    // currentChanged passes a tab index, which works as a view index because the tabs and m_views
    // were filled in the same order.
    connect(m_tabs, &QTabWidget::currentChanged, this, &ScheduleScreen::bringUpToDate);

    // A refresh loads with no professional filter, even after a professional was tapped;
    // m_selected and the panel highlight stay as they were.
    connect(m_panel, &ProfessionalsPanel::refreshRequested, this, [this] { loadCalendarAppointments(std::nullopt); });
    connect(m_panel, &ProfessionalsPanel::professionalTapped, this, &ScheduleScreen::selectProfessional);
    // Runs after the loop so that all three views receive the starting date.
    setDisplayDate(m_displayDate);
}

ScheduleScreen::~ScheduleScreen() = default;

CalendarView *ScheduleScreen::view(int index) const
{
    // An index outside the views makes value() return nullptr.
    bringUpToDate(index);
    return m_views.value(index);
}

void ScheduleScreen::bringUpToDate(int index) const
{
    // Indices outside the views, such as -1, and views already up to date do nothing.
    if (index < 0 || index >= m_views.size() || !m_viewsBehind.at(index))
        return;
    m_viewsBehind[index] = false;
    // Each view gets its own data source built from the entries current at this moment.
    m_views.at(index)->setSource(AppointmentDataSource(m_entries));
}

void ScheduleScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    // Only the first show loads; showing the screen again keeps what is loaded.
    m_shownOnce = true;
    loadCalendarAppointments(std::nullopt);
}

void ScheduleScreen::loadCalendarAppointments(std::optional<qint64> selectedProfessionalId)
{
    // The ticket is taken before the coroutine starts, so a later call supersedes this one even if
    // this one finishes last.
    const LatestAnswer::Ticket ticket = m_loads.next();
    startWithoutWaiting(m_controller, this, QStringLiteral("Calendar load"),
                        [ticket, selectedProfessionalId](std::shared_ptr<ScheduleController> controller,
                                                         QPointer<ScheduleScreen> screen) -> QCoro::Task<> {
                            // screen is null once the screen is destroyed, so it is checked both
                            // before the request and again after it.
                            if (!screen)
                                co_return;
                            QList<CalendarEntry> entries =
                                co_await screen->getCalendarAppointments(controller, selectedProfessionalId);
                            if (!screen) {
                                Log::warning(QStringLiteral("Erro ao carregar os compromissos da API: ")
                                             + QStringLiteral("the screen is gone"));
                                co_return;
                            }
                            // With loads A then B, if A finishes after B, A's ticket is no longer
                            // the latest and its entries are dropped, so B's entries stay.
                            if (!screen->m_loads.isLatest(ticket))
                                co_return;
                            screen->m_entries = std::move(entries);
                            screen->rebuild();
                        });
}

// Never fails: any error gives an empty list and one console line.
QCoro::Task<QList<CalendarEntry>> ScheduleScreen::getCalendarAppointments(
    std::shared_ptr<ScheduleController> controller, std::optional<qint64> selectedProfessionalId)
{
    // Only screen is used after the first await, since this may be destroyed while the coroutine
    // is suspended.
    QPointer<ScheduleScreen> screen(this);
    std::exception_ptr failure;
    try {
        // Appointments come first, then professionals; an exception from either one lands in the
        // catch.
        const QList<AppoitmentModel> appointments = co_await controller->appointments();
        if (!screen)
            co_return {};
        const QList<Professional> professionals = co_await screen->fetchProfessionals(controller);
        co_return CalendarEntries::build(appointments, professionals, selectedProfessionalId,
                                         QDateTime::currentDateTimeUtc());
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only through the catch, since both paths in the try end in co_return.
    Log::warning(QStringLiteral("Error fetching appointments from API: ") + scheduleErrorText(failure));
    co_return {};
}

QCoro::Task<QList<Professional>> ScheduleScreen::fetchProfessionals(std::shared_ptr<ScheduleController> controller)
{
    // A copy: QCoro's co_return moves from any non-const lvalue, which would empty the kept list.
    if (m_professionals)
        co_return QList<Professional>(*m_professionals);
    QPointer<ScheduleScreen> screen(this);
    const QList<Professional> professionals = CalendarEntries::professionalsOf(co_await controller->users());
    // Checked again after the await: another load may have stored the list meanwhile, and then the
    // kept list and the panel rows stay as they are. A destroyed screen still gets the fetched
    // list returned.
    if (screen && !screen->m_professionals) {
        screen->m_professionals = professionals;
        screen->m_panel->setProfessionals(professionals);
    }
    co_return professionals;
}

// Only the view shown is built again now; the others when they are shown.
void ScheduleScreen::rebuild()
{
    // Every view is marked first, so that bringUpToDate then clears the flag of the current one
    // only.
    m_viewsBehind.fill(true);
    bringUpToDate(m_tabs->currentIndex());
}

void ScheduleScreen::selectProfessional(int index)
{
    // Taps are ignored until the professionals have arrived, and for indices outside the list.
    if (!m_professionals || index < 0 || index >= m_professionals->size())
        return;
    m_selected = m_professionals->at(index);
    m_panel->setSelected(index);
    // The selection and panel highlight change at once, before the filtered load ends.
    loadCalendarAppointments(m_selected->id);
}

void ScheduleScreen::setDisplayDate(const QDateTime &moment)
{
    m_displayDate = moment;
    for (CalendarView *view : std::as_const(m_views))
        view->setDisplayDate(moment);
}

void ScheduleScreen::onSlotTapped(const QDateTime &moment)
{
    // Invalid moments are ignored.
    if (!moment.isValid())
        return;
    setDisplayDate(moment);
    emit formOpened(moment);
    openOver(this, Routes::appointmentNew(moment, std::nullopt));
}

void ScheduleScreen::onMonthTapped(const QDateTime &moment)
{
    if (moment.isValid())
        setDisplayDate(moment);
}

// A tile whose notes hold no id opens nothing.
void ScheduleScreen::onTileTapped(const CalendarEntry &entry)
{
    // Opens details only when the notes read as a whole number, which is then used as the
    // appointment id.
    const std::optional<qint64> read = WholeNumberText::read(entry.notes);
    if (!read)
        return;
    const qint64 id = *read;
    emit detailsOpened(id);
    openOver(this, Routes::appointmentDetails(id));
}
