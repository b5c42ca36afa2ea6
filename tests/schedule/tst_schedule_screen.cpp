/*
 * Drives the schedule screen through the shell fixture against a scripted fake back office. Each
 * test scripts the replies it needs, opens the schedule section through openSchedule, waits for
 * the load, then checks the calendar entries, the tiles of the day, week and month views, the
 * professionals panel and the requests the server received. init scripts the users list and opens
 * the shell before every test, so openSchedule must come after any extra replies are scripted.
 * Appointment times are sent in UTC and compared on the calendar's clock, three hours behind UTC,
 * so the expected values hold in any machine zone.
 */
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/routes/app_routes.h"
#include "app/views/schedule/calendar_entries.h"
#include "app/views/schedule/professional_row.h"
#include "app/views/schedule/professionals_panel.h"
#include "app/views/schedule/schedule_screen.h"
#include "app/widgets/app_style.h"
#include "app/widgets/calendar/appointment_tile.h"
#include "app/widgets/calendar/avatar_pixmaps.h"
#include "app/widgets/circle_avatar.h"
#include "app/widgets/plain_text.h"
#include "app/widgets/calendar/calendar_slot.h"
#include "app/widgets/calendar/calendar_view.h"
#include "app/widgets/calendar/month_cell.h"
#include "app/widgets/calendar/month_grid.h"
#include "app/widgets/calendar/time_grid.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Scripted per test, either through openSchedule or directly; the users path is scripted once, in
// init.
const QString kAppointmentsPath = QStringLiteral("/appointments");
const QString kUsersPath = QStringLiteral("/private/v1/users/list");

// Today on the calendar's clock (UTC−3), whatever the machine's zone.
QDate calendarToday()
{
    // Shifting UTC back three hours before taking the date means that at 01:30 UTC the calendar is
    // still on the previous date, at 22:30.
    return QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).date();
}

std::string utcText(const QDate &day, int hour, int minute)
{
    // Gives an ISO timestamp with milliseconds and a Z suffix, so the back office text always
    // carries the zone.
    return QDateTime(day, QTime(hour, minute), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

// Builds one appointment record as the back office returns it. The professional id and times are
// Json so that tests can pass null, and tests erase keys afterwards to model missing fields. The
// fixed created_at matters: failedLoadsEmptyTheCalendar shows that a record without it makes the
// whole load fail.
Json scheduleAppointment(qint64 id, Json professionalId, std::string status, Json startedAt, Json endedAt,
                         std::string customer = "Maria Souza")
{
    Json appointment = {{"id", id},
                        {"customer_name", customer},
                        {"professional_id", professionalId},
                        {"status", status},
                        {"started_at", startedAt},
                        {"ended_at", endedAt},
                        {"created_at", "2024-03-01T10:00:00.000Z"}};
    return appointment;
}

// Three users in this order: two with profile PROFESSIONAL and one SALESMAN. Ana's avatar points
// at the fake server, so it can be served and counted. Bruno's is a file address that must never
// be requested, and Carla has no avatar.
Json scheduleUsers(const QString &avatarBase)
{
    return {{"content",
             Json::array({{{"id", 10}, {"name", "Ana Lima"}, {"profile", "PROFESSIONAL"},
                           {"avatar_url", (avatarBase + QStringLiteral("/avatar-ana.png")).toStdString()}},
                          {{"id", 11}, {"name", "Bruno Reis"}, {"profile", "PROFESSIONAL"},
                           {"avatar_url", "file:///etc/passwd"}},
                          {{"id", 12}, {"name", "Carla Dias"}, {"profile", "SALESMAN"}, {"avatar_url", nullptr}}})}};
}

} // namespace

// The appointments calendar against the scripted back office, on the
// calendar's fixed UTC−3 clock whatever the machine's zone.
class TestScheduleScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so every test gets a new server, a new shell and the users
    // reply.
    void init();
    void cleanup();
    // Each _data slot supplies the rows that the test slot of the same name runs once per row.
    void timesShowOnTheFixedClock_data();
    void timesShowOnTheFixedClock();
    void statusGivesColour_data();
    void statusGivesColour();
    void professionalsFilter();
    void slotAndTileOpenTheirDialogs();
    void oddAppointmentsDoNotBlankTheCalendar();
    void failedLoadsEmptyTheCalendar_data();
    void failedLoadsEmptyTheCalendar();
    void onlyTheNewestLoadIsApplied();
    void monthShowsThreeTilesACell();
    void weekendsAreShaded_data();
    void weekendsAreShaded();
    void narrowTilesCarryTheirWholeSubject();
    void aLoadIsBuiltIntoTheShownViewFirst();
    void hourLabelsFollowThePattern_data();
    void hourLabelsFollowThePattern();

private:
    // Returns null when the top route is not a ScheduleScreen. A null Json skips both scripting
    // the appointments reply and waiting for the professionals.
    ScheduleScreen *openSchedule(const Json &appointments);
    ProfessionalRow *row(const QString &objectName) const;

    // Owned per test and reset in cleanup, so no scripted reply or window survives into the next
    // test.
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestScheduleScreen::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    // Written before open() so the values are already stored when the shell starts.
    ShellFixture::write("authToken", "token-1");
    ShellFixture::write("companyId", 1);
    // Scripted only here; professionalsFilter relies on this single reply to show that the users
    // list is fetched once across several appointment loads.
    m_fixture->server.onJson(QStringLiteral("GET"), kUsersPath, 200, scheduleUsers(m_fixture->server.baseUrl()));
    m_fixture->open();
}

void TestScheduleScreen::cleanup()
{
    m_fixture.reset();
}

ScheduleScreen *TestScheduleScreen::openSchedule(const Json &appointments)
{
    // When the Json is null the caller has scripted the appointments itself, for example as a held
    // reply, and no second reply may be added.
    if (!appointments.is_null())
        m_fixture->server.onJson(QStringLiteral("GET"), kAppointmentsPath, 200, {{"appointments", appointments}});
    // The navigation happens after scripting, so the screen's first request meets the reply.
    m_fixture->navigator().replaceAll(Routes::section(3));
    auto *screen = m_fixture->top<ScheduleScreen>();
    if (screen && !appointments.is_null())
        (void)QTest::qWaitFor([screen] { return screen->professionals().has_value(); }, 5000);
    return screen;
}

ProfessionalRow *TestScheduleScreen::row(const QString &objectName) const
{
    return m_fixture->find<ProfessionalRow>(objectName);
}

// Each row gives a UTC start and end and the expected times on the calendar's clock, three hours
// earlier. In "across midnight", tomorrow at 02:00 UTC shows as today at 23:00, and 04:00 UTC
// shows as 01:00 tomorrow.
void TestScheduleScreen::timesShowOnTheFixedClock_data()
{
    QTest::addColumn<int>("startDay"); // days after today, UTC
    QTest::addColumn<QTime>("startUtc");
    QTest::addColumn<int>("endDay");
    QTest::addColumn<QTime>("endUtc");
    QTest::addColumn<QTime>("shownStart");
    QTest::addColumn<int>("shownEndDay"); // days after today, on the calendar's clock
    QTest::addColumn<QTime>("shownEnd");

    QTest::newRow("afternoon") << 0 << QTime(14, 30) << 0 << QTime(15, 30) << QTime(11, 30) << 0 << QTime(12, 30);
    QTest::newRow("across midnight") << 1 << QTime(2, 0) << 1 << QTime(4, 0) << QTime(23, 0) << 1 << QTime(1, 0);
    QTest::newRow("a quarter of an hour") << 0 << QTime(13, 0) << 0 << QTime(13, 15) << QTime(10, 0) << 0
                                          << QTime(10, 15);
}

void TestScheduleScreen::timesShowOnTheFixedClock()
{
    QFETCH(int, startDay);
    QFETCH(QTime, startUtc);
    QFETCH(int, endDay);
    QFETCH(QTime, endUtc);
    QFETCH(QTime, shownStart);
    QFETCH(int, shownEndDay);
    QFETCH(QTime, shownEnd);

    const QDate today = calendarToday();
    ScheduleScreen *screen = openSchedule(Json::array(
        {scheduleAppointment(1, 10, "CONFIRMED", utcText(today.addDays(startDay), startUtc.hour(), startUtc.minute()),
                             utcText(today.addDays(endDay), endUtc.hour(), endUtc.minute()))}));
    QVERIFY(screen);
    // The load is asynchronous, so the count is retried until the single entry arrives.
    QTRY_COMPARE(screen->calendarEntries().size(), 1);
    const CalendarEntry entry = screen->calendarEntries().first();
    // Entries hold the calendar's wall time in a QDateTime marked UTC, which is why the expected
    // value is built with Qt::UTC and the shifted time.
    QCOMPARE(entry.start, QDateTime(today, shownStart, Qt::UTC));
    QCOMPARE(entry.end, QDateTime(today.addDays(shownEndDay), shownEnd, Qt::UTC));
    // The subject is a leading space, the shown start as HH:mm, a dash and the customer, for
    // example " 11:30 - Maria Souza".
    QCOMPARE(entry.subject, QStringLiteral(" ") + shownStart.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - Maria Souza"));

    // The day view opens on today: the tile sits at its shown time, at least 30 minutes tall, cut at midnight.
    CalendarTimeGrid *grid = screen->view(0)->timeGrid();
    QCOMPARE(grid->tiles().size(), 1);
    const QRect tile = grid->tiles().first()->geometry();
    // The minutes are counted from midnight on the calendar's clock. For an end on the next day
    // the count is capped at 1440, so the tile stops at midnight.
    const int startMinute = shownStart.hour() * 60 + shownStart.minute();
    const int endMinute = shownEndDay > 0 ? 24 * 60 : shownEnd.hour() * 60 + shownEnd.minute();
    QCOMPARE(tile.top(), startMinute * CalendarTimeGrid::kHourHeight / 60);
    // Worked case: "a quarter of an hour" spans 600 to 615 minutes, so its height is max(15, 30) =
    // 30 minutes, half of kHourHeight. "across midnight" spans 1380 to 1440, one full hour.
    QCOMPARE(tile.height(), qMax(endMinute - startMinute, 30) * CalendarTimeGrid::kHourHeight / 60);
    if (shownEndDay > 0) {
        // A tile that is cut at midnight still has its entry listed on the next day by the data
        // source, while today's month cell also holds it.
        QCOMPARE(AppointmentDataSource(screen->calendarEntries()).entriesOn(today.addDays(1)).size(), 1);
        QCOMPARE(screen->view(2)->monthGrid()->cellOf(today)->entries().size(), 1);
    }
}

void TestScheduleScreen::statusGivesColour_data()
{
    // The legend label depends on the status and on whether the start has passed. CONFIRMED gives
    // green, SCHEDULED turns red once it has begun and blue before that, a missing or other status
    // gives blue, and CANCELED gives no entry at all.
    QTest::addColumn<QString>("status"); // "-" for none
    QTest::addColumn<int>("hoursFromNow");
    QTest::addColumn<QString>("label"); // of the legend, empty for no tile

    QTest::newRow("confirmed, begun") << "CONFIRMED" << -2 << "CONFIRMADO";
    QTest::newRow("scheduled, begun") << "SCHEDULED" << -2 << "ATRASADO";
    QTest::newRow("scheduled, later") << "SCHEDULED" << 2 << "AGENDADO";
    QTest::newRow("no status, begun") << "-" << -2 << "AGENDADO";
    QTest::newRow("another status") << "DONE" << -2 << "AGENDADO";
    QTest::newRow("cancelled") << "CANCELED" << 2 << "";
}

void TestScheduleScreen::statusGivesColour()
{
    QFETCH(QString, status);
    QFETCH(int, hoursFromNow);
    QFETCH(QString, label);

    // The start is taken relative to now in UTC, so "begun" and "later" hold whatever the machine
    // zone. The end comes 30 minutes later.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(hoursFromNow * 3600);
    Json appointment = scheduleAppointment(
        7, 10, status.toStdString(), start.toString(Qt::ISODateWithMs).toStdString(),
        start.addSecs(1800).toString(Qt::ISODateWithMs).toStdString());
    // "-" removes the key entirely, rather than sending an empty status.
    if (status == u"-")
        appointment.erase("status");
    // A second, plain appointment tells when the load has been applied.
    ScheduleScreen *screen = openSchedule(Json::array(
        {appointment, scheduleAppointment(8, 10, "CONFIRMED", "2024-03-05T14:30:00.000Z", "2024-03-05T15:00:00.000Z")}));
    QVERIFY(screen);
    QTRY_VERIFY(!screen->calendarEntries().isEmpty());
    const auto &entries = screen->calendarEntries();
    // When appointment 7 is kept it is the first entry. When it is dropped, the first entry is the
    // plain appointment 8, so the comparison tells whether the tile was shown.
    const bool shown = entries.first().notes == u"7";
    QCOMPARE(shown, !label.isEmpty());
    if (!shown)
        return;
    const QMap<QString, QColor> colours{{"CONFIRMADO", AppStyle::statusGreen()},
                                        {"ATRASADO", AppStyle::statusRed()},
                                        {"AGENDADO", AppStyle::statusBlue()}};
    QCOMPARE(entries.first().colour, colours.value(label));
    // The tile is looked up only if the day view built it; a start two hours away from now can
    // fall on another calendar day, so the check stays conditional.
    auto *tile = m_fixture->find<AppointmentTile>(QStringLiteral("appointmentTile_7"));
    if (tile)
        QVERIFY2(tile->accessibleName().endsWith(label), qPrintable(tile->accessibleName()));
}

void TestScheduleScreen::professionalsFilter()
{
    const QDate today = calendarToday();
    // A small 4 by 4 PNG, served as Ana's avatar so that a loaded picture can be told apart from
    // the default.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    FakeBackOffice::Reply avatar = FakeBackOffice::Reply::with(200, png, "image/png");
    // The reply is held so the test can count the pending fetch and release it later.
    avatar.held = true;
    m_fixture->server.on(QStringLiteral("GET"), QStringLiteral("/avatar-ana.png"), avatar);
    ScheduleScreen *screen = openSchedule(Json::array(
        {scheduleAppointment(1, 10, "CONFIRMED", utcText(today, 13, 0), utcText(today, 14, 0)),
         scheduleAppointment(2, 11, "CONFIRMED", utcText(today, 15, 0), utcText(today, 16, 0)),
         scheduleAppointment(3, nullptr, "CONFIRMED", utcText(today, 17, 0), utcText(today, 18, 0))}));
    QVERIFY(screen);
    QTRY_COMPARE(screen->calendarEntries().size(), 3);
    QStringList names;
    for (ProfessionalRow *line : screen->panel()->rows())
        names.append(line->professional().name.value_or(QString()));
    // "Indiferente" comes first, then only the PROFESSIONAL users in reply order; the salesman
    // gets no row.
    QCOMPARE(names, (QStringList{"Indiferente", "Ana Lima", "Bruno Reis"}));
    // Only the http avatar is fetched; a file address gives the default.
    // The row and the tiles share one fetch of the address.
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    QCOMPARE(screen->view(0)->timeGrid()->tiles().size(), 3);
    screen->window()->repaint(); // the tiles ask for their avatars as they are drawn
    QTest::qWait(50);
    // After a repaint the tiles have asked for the same address as the row, yet the server still
    // saw a single request.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/avatar-ana.png")).size(), 1);
    // Releasing the held reply lets the row avatar reach Loaded and replaces the default picture
    // in the shared pixmap cache.
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    auto *rowAvatar = row(QStringLiteral("scheduleProfessional_10"))->findChild<CircleAvatar *>();
    QTRY_COMPARE(rowAvatar->state(), CircleAvatar::State::Loaded);
    const QString ana = screen->calendarEntries().first().avatarUrl;
    QTRY_VERIFY(AvatarPixmaps::instance().pixmap(ana).cacheKey() != AvatarPixmaps::defaultAvatar().cacheKey());
    // No request path may contain the file address's name, so that address was never turned into a
    // server request.
    for (const FakeBackOffice::Request &request : m_fixture->server.requests())
        QVERIFY2(!request.path.contains(QStringLiteral("passwd")), qPrintable(request.path));

    // The notes of each entry hold the appointment id as text, so this list tells which
    // appointments are shown.
    const auto notesShown = [screen] {
        QStringList notes;
        for (const CalendarEntry &entry : screen->calendarEntries())
            notes.append(entry.notes);
        return notes;
    };
    // Tapping Ana's row keeps only appointment 1, the only one with professional 10.
    QTest::mouseClick(row(QStringLiteral("scheduleProfessional_10")), Qt::LeftButton);
    QTRY_COMPARE(notesShown(), QStringList{"1"});
    QVERIFY(row(QStringLiteral("scheduleProfessional_10"))->isSelected());
    QCOMPARE(screen->selectedProfessional()->id, std::optional<qint64>(10));

    // Every later tap filters again: "Indiferente" shows all, another professional only its own.
    QTest::mouseClick(row(QStringLiteral("scheduleProfessional_none")), Qt::LeftButton);
    QTRY_COMPARE(notesShown(), (QStringList{"1", "2", "3"}));
    // Index 0 is the "Indiferente" row and index 2 is Bruno's, matching the order of the names
    // checked above.
    QCOMPARE(screen->panel()->selectedIndex(), 0);
    QVERIFY(!row(QStringLiteral("scheduleProfessional_10"))->isSelected());

    QTest::mouseClick(row(QStringLiteral("scheduleProfessional_11")), Qt::LeftButton);
    QTRY_COMPARE(notesShown(), QStringList{"2"});
    QCOMPARE(screen->selectedProfessional()->id, std::optional<qint64>(11));
    QCOMPARE(screen->panel()->selectedIndex(), 2);

    // After a refresh all three appointments show again, even though Bruno's row stays selected.
    QTest::mouseClick(screen->panel()->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(notesShown(), (QStringList{"1", "2", "3"}));
    QVERIFY(row(QStringLiteral("scheduleProfessional_11"))->isSelected());
    // The users were asked for once, the appointments on every load.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kUsersPath).size(), 1);
    // Five appointment loads: the first open, the three taps and the refresh.
    QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("GET"), kAppointmentsPath).size(), 5);
}

void TestScheduleScreen::slotAndTileOpenTheirDialogs()
{
    const QDate today = calendarToday();
    ScheduleScreen *screen = openSchedule(
        Json::array({scheduleAppointment(42, 10, "SCHEDULED", utcText(today, 18, 0), utcText(today, 19, 0))}));
    QVERIFY(screen);
    QTRY_COMPARE(screen->calendarEntries().size(), 1);
    QSignalSpy forms(screen, &ScheduleScreen::formOpened);
    QSignalSpy details(screen, &ScheduleScreen::detailsOpened);
    Navigator &navigator = m_fixture->navigator();

    // Tab 1 holds the week grid, whose slots are named by their start time.
    screen->tabs()->setCurrentIndex(1);
    // This goes back to the Monday of the current week, because dayOfWeek runs from 1 to 7. A
    // Wednesday (3) goes back two days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDateTime tuesdayNine(monday.addDays(1), QTime(9, 0), Qt::UTC);
    // The slot name is calendarSlot_ followed by the slot's start as yyyyMMdd_HHmm, so Tuesday
    // 09:00 ends in _0900.
    auto *slot = m_fixture->find<CalendarSlot>(QStringLiteral("calendarSlot_")
                                               + tuesdayNine.toString(QStringLiteral("yyyyMMdd_HHmm")));
    QVERIFY(slot);
    slot->setFocus();
    // Space on the focused slot acts like a click. It emits formOpened with the slot's start,
    // moves the display date there and pushes a dialog route.
    QTest::keyClick(slot, Qt::Key_Space);
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first().first().toDateTime(), tuesdayNine);
    QCOMPARE(screen->displayDate(), tuesdayNine);
    QCOMPARE(navigator.kindAt(navigator.count() - 1), Navigator::Kind::Dialog);
    // The dialog is popped first, so the tile click below lands on the calendar.
    navigator.back();

    auto *tile = m_fixture->find<AppointmentTile>(QStringLiteral("appointmentTile_42"));
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    // A tile emits detailsOpened with its appointment id and opens no new form.
    QCOMPARE(details.size(), 1);
    QCOMPARE(details.first().first().toLongLong(), 42);
    QCOMPARE(forms.size(), 1);
    QCOMPARE(navigator.kindAt(navigator.count() - 1), Navigator::Kind::Dialog);
    navigator.back();

    // A day of the month only moves the display date.
    screen->tabs()->setCurrentIndex(2);
    const int routes = navigator.count();
    CalendarMonthCell *cell = screen->view(2)->monthGrid()->cellOf(monday);
    QTRY_VERIFY(cell->isVisible() && cell->width() > 0);
    // A month day only changes the display date, to midnight of that day; it pushes no route and
    // emits no formOpened.
    cell->click();
    QCOMPARE(screen->displayDate(), QDateTime(monday, QTime(0, 0), Qt::UTC));
    QCOMPARE(navigator.count(), routes);
    QCOMPARE(forms.size(), 1);
}

void TestScheduleScreen::oddAppointmentsDoNotBlankTheCalendar()
{
    const QDate today = calendarToday();
    Json withoutId = scheduleAppointment(5, 10, "CONFIRMED", utcText(today, 13, 0), utcText(today, 14, 0));
    withoutId.erase("id");
    Json withoutEnd = scheduleAppointment(6, 10, "CONFIRMED", utcText(today, 13, 0), nullptr);
    withoutEnd.erase("ended_at");
    Json withoutName = scheduleAppointment(9, 10, "CONFIRMED", utcText(today, 20, 0), utcText(today, 21, 0));
    withoutName["customer_name"] = nullptr;
    // Six records give three entries. Those without an id, without an end, or with a start that
    // does not parse are dropped one by one, without failing the load. The unknown professional 99
    // and the null customer name are kept.
    ScheduleScreen *screen = openSchedule(Json::array(
        {scheduleAppointment(1, 10, "CONFIRMED", utcText(today, 12, 0), utcText(today, 13, 0)),
         scheduleAppointment(2, 99, "CONFIRMED", utcText(today, 14, 0), utcText(today, 15, 0)), withoutId, withoutEnd,
         scheduleAppointment(7, 10, "CONFIRMED", "amanhã", utcText(today, 15, 0)), withoutName}));
    QVERIFY(screen);
    QTRY_COMPARE(screen->calendarEntries().size(), 3);
    const auto &entries = screen->calendarEntries();
    QCOMPARE(entries.at(0).notes, QStringLiteral("1"));
    QCOMPARE(entries.at(1).notes, QStringLiteral("2"));
    // Professional 99 is not in the users list, so the entry gets an empty avatar address.
    QCOMPARE(entries.at(1).avatarUrl, QString()); // unknown professional: the default avatar
    // A null customer gives an empty name after the dash. 20:00 UTC shows as 17:00 on the
    // calendar's clock.
    QCOMPARE(entries.at(2).subject, QStringLiteral(" 17:00 - "));

    // The unknown professional's appointment follows its own professional id.
    QTest::mouseClick(row(QStringLiteral("scheduleProfessional_10")), Qt::LeftButton);
    QTRY_COMPARE(screen->calendarEntries().size(), 2);
    QCOMPARE(screen->calendarEntries().at(0).notes, QStringLiteral("1"));
}

void TestScheduleScreen::failedLoadsEmptyTheCalendar_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withoutCreatedAt");
    // A server error with a messages body, or a 200 whose only record lacks created_at. Both must
    // clear the entries already shown, unlike the odd records above, which are only skipped.
    QTest::newRow("server error") << 500 << false;
    QTest::newRow("record refused") << 200 << true;
}

void TestScheduleScreen::failedLoadsEmptyTheCalendar()
{
    QFETCH(int, status);
    QFETCH(bool, withoutCreatedAt);

    const QDate today = calendarToday();
    ScheduleScreen *screen = openSchedule(
        Json::array({scheduleAppointment(1, 10, "CONFIRMED", utcText(today, 12, 0), utcText(today, 13, 0))}));
    QVERIFY(screen);
    QTRY_COMPARE(screen->calendarEntries().size(), 1);

    Json refused = scheduleAppointment(2, 10, "CONFIRMED", utcText(today, 12, 0), utcText(today, 13, 0));
    if (withoutCreatedAt)
        refused.erase("created_at");
    // The earlier appointments reply is dropped, so the refresh meets only the new one.
    m_fixture->server.clearScript();
    m_fixture->server.onJson(QStringLiteral("GET"), kAppointmentsPath, status,
                             status == 200 ? Json{{"appointments", Json::array({refused})}} : Json{{"messages", "falhou"}});
    QTest::mouseClick(screen->panel()->refreshButton(), Qt::LeftButton);
    QTRY_VERIFY(screen->calendarEntries().isEmpty());
    QCOMPARE(screen->view(0)->timeGrid()->tiles().size(), 0);
}

void TestScheduleScreen::onlyTheNewestLoadIsApplied()
{
    const QDate today = calendarToday();
    const Json older = Json::array({scheduleAppointment(1, 10, "CONFIRMED", utcText(today, 12, 0), utcText(today, 13, 0)),
                                    scheduleAppointment(2, 11, "CONFIRMED", utcText(today, 14, 0), utcText(today, 15, 0))});
    FakeBackOffice::Reply held = FakeBackOffice::Reply::with(200, QByteArray::fromStdString(Json{{"appointments", older}}.dump()));
    held.held = true;
    // The held reply is scripted first and the immediate one second; the screen's first load waits
    // on the held one and the refresh gets the immediate one.
    m_fixture->server.on(QStringLiteral("GET"), kAppointmentsPath, held);
    m_fixture->server.onJson(QStringLiteral("GET"), kAppointmentsPath, 200,
                             {{"appointments", Json::array({scheduleAppointment(3, 10, "CONFIRMED", utcText(today, 16, 0),
                                                                               utcText(today, 17, 0))})}});
    // A null Json adds no reply and skips the professionals wait, because the first load is held.
    ScheduleScreen *screen = openSchedule(Json());
    QVERIFY(screen);
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    QTest::mouseClick(screen->panel()->refreshButton(), Qt::LeftButton);
    // The newer load, holding only appointment 3, is applied while the older one is still pending.
    QTRY_COMPARE(screen->calendarEntries().size(), 1);
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    // The older answer arrives last and is dropped.
    QTest::qWait(300);
    QCOMPARE(screen->calendarEntries().size(), 1);
    QCOMPARE(screen->calendarEntries().first().notes, QStringLiteral("3"));
}

void TestScheduleScreen::monthShowsThreeTilesACell()
{
    const QDate today = calendarToday();
    Json appointments = Json::array();
    // Five one-hour appointments today, starting at 12:00 to 16:00 UTC.
    for (int i = 0; i < 5; ++i)
        appointments.push_back(scheduleAppointment(i + 1, 10, "CONFIRMED", utcText(today, 12 + i, 0), utcText(today, 13 + i, 0)));
    ScheduleScreen *screen = openSchedule(appointments);
    QVERIFY(screen);
    QTRY_COMPARE(screen->calendarEntries().size(), 5);
    CalendarMonthGrid *month = screen->view(2)->monthGrid();
    // 42 cells make six weeks of seven days, and the first shown day is a Monday.
    QCOMPARE(month->cells().size(), 42);
    QCOMPARE(month->firstShown().dayOfWeek(), 1);
    CalendarMonthCell *cell = month->cellOf(today);
    // Today's cell is selected because the display date starts on today.
    QVERIFY(cell && cell->isSelected());
    QCOMPARE(cell->entries().size(), 5);
    // Only kTilesACell of the five entries are drawn, starting with the earliest, appointment 1.
    QCOMPARE(cell->shownEntries().size(), 3);
    QCOMPARE(cell->shownEntries().first().notes, QStringLiteral("1"));

    // On a 1024 by 768 window the six weeks still leave each day room for its three tiles.
    m_fixture->window->resize(1024, 768);
    screen->tabs()->setCurrentIndex(2);
    QTRY_VERIFY(cell->isVisible());
    // Each of the three tiles needs kTileHeight plus one pixel, and the cell must have 20 more
    // pixels on top of that.
    QTRY_VERIFY(cell->height() >= CalendarMonthCell::kTilesACell * (CalendarMonthCell::kTileHeight + 1) + 20);
}

void TestScheduleScreen::weekendsAreShaded_data()
{
    QTest::addColumn<int>("dayOfWeek");
    QTest::addColumn<bool>("shaded");
    const char *names[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    // One row per weekday, Monday (1) to Sunday (7); only 6 and 7 are expected shaded.
    for (int day = 1; day <= 7; ++day)
        QTest::newRow(names[day - 1]) << day << (day >= 6);
}

void TestScheduleScreen::weekendsAreShaded()
{
    QFETCH(int, dayOfWeek);
    QFETCH(bool, shaded);
    // Weekend slots and cells are light grey, weekdays plain white.
    const QColor expected = shaded ? QColor(0xF5, 0xF5, 0xF5) : QColor(Qt::white);
    ScheduleScreen *screen = openSchedule(Json::array());
    QVERIFY(screen);
    const QDate today = calendarToday();
    // The chosen weekday of the current week. With today a Wednesday (3) and dayOfWeek 6, this is
    // today plus three days.
    const QDate day = today.addDays(dayOfWeek - today.dayOfWeek());

    screen->tabs()->setCurrentIndex(1);
    // Hours at night, midday and evening, so the shading must cover the whole column and not one
    // band of it.
    for (int hour : {3, 12, 21}) {
        const QDateTime start(day, QTime(hour, 0), Qt::UTC);
        auto *slot = m_fixture->find<CalendarSlot>(QStringLiteral("calendarSlot_")
                                                   + start.toString(QStringLiteral("yyyyMMdd_HHmm")));
        QVERIFY2(slot, qPrintable(start.toString()));
        QTRY_VERIFY(slot->width() > 8 && slot->height() > 8);
        const QImage drawn = slot->grab().toImage();
        // The centre pixel is sampled, away from the borders; with no appointments loaded, no tile
        // covers it.
        QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).rgb(), expected.rgb());
    }

    screen->tabs()->setCurrentIndex(2);
    CalendarMonthCell *cell = screen->view(2)->monthGrid()->cellOf(day);
    QVERIFY(cell);
    QTRY_VERIFY(cell->isVisible() && cell->width() > 8 && cell->height() > 8);
    const QImage drawn = cell->grab().toImage();
    // With an empty load the cell holds no tiles, so a pixel near its bottom shows only the
    // background.
    QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() - 4).rgb(), expected.rgb());
}

void TestScheduleScreen::narrowTilesCarryTheirWholeSubject()
{
    // Two overlapping appointments share a week column: each tile is far
    // narrower than its text.
    const QDate today = calendarToday();
    // Appointments 1 and 3 overlap between 12:30 and 13:00 UTC today and split a week column.
    // Appointment 2 lies far outside the shown week, so it gets no tile.
    ScheduleScreen *screen = openSchedule(Json::array(
        {scheduleAppointment(1, 10, "CONFIRMED", utcText(today, 12, 0), utcText(today, 13, 0),
                             "Maria Aparecida de Souza Albuquerque"),
         scheduleAppointment(2, 10, "SCHEDULED", "2100-01-01T12:00:00.000Z", "2100-01-01T13:00:00.000Z"),
         scheduleAppointment(3, 11, "CONFIRMED", utcText(today, 12, 30), utcText(today, 13, 30),
                             "<b>João</b> & Filhos Ltda")}));
    QVERIFY(screen);
    QTRY_COMPARE(screen->calendarEntries().size(), 3);
    screen->tabs()->setCurrentIndex(1);
    CalendarTimeGrid *week = screen->view(1)->timeGrid();
    QTRY_VERIFY(week->isVisible());
    // The expected tile subjects use the calendar's clock (12:00 UTC shows as 09:00) and lack the
    // leading space that entry subjects carry.
    const QMap<QString, QString> subjects{{"1", "09:00 - Maria Aparecida de Souza Albuquerque"},
                                          {"3", "09:30 - <b>João</b> & Filhos Ltda"}};
    QStringList seen;
    for (AppointmentTile *tile : week->tiles()) {
        const QString subject = subjects.value(tile->entry().notes);
        QVERIFY2(!subject.isEmpty(), qPrintable(tile->entry().notes));
        seen << tile->entry().notes;
        // The text is wider than the tile, yet the tooltip and the accessible name still carry the
        // whole subject, markup characters included.
        QVERIFY(QFontMetrics(tile->font()).horizontalAdvance(subject) > tile->width());
        QCOMPARE(tile->toolTip(), PlainText::toolTip(subject));
        // The accessible name appends the status legend label after a comma.
        QCOMPARE(tile->accessibleName(), subject + QStringLiteral(", CONFIRMADO"));
    }
    seen.sort();
    QCOMPARE(seen, (QStringList{"1", "3"}));
}

// A load builds the view shown; a view behind it takes the load when it is
// shown, and a later load it has not been shown with is the one it takes.
void TestScheduleScreen::aLoadIsBuiltIntoTheShownViewFirst()
{
    const QDate today = calendarToday();
    const auto appointments = [&today](int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back(scheduleAppointment(i + 1, 10, "CONFIRMED", utcText(today, 12 + i, 0), utcText(today, 13 + i, 0)));
        return list;
    };
    ScheduleScreen *screen = openSchedule(appointments(1));
    QVERIFY(screen);
    QTRY_COMPARE(screen->calendarEntries().size(), 1);
    QWidget *day = screen->tabs()->widget(0);
    // The day view is shown first, so it has built its single tile.
    QTRY_COMPARE(day->findChildren<AppointmentTile *>().size(), 1);
    // Showing the month builds it with the current load, one entry in today's cell.
    screen->tabs()->setCurrentIndex(2);
    QWidget *week = screen->tabs()->widget(1);
    const auto monthTiles = [screen, today] {
        return screen->tabs()->widget(2)->findChild<CalendarMonthCell *>(QStringLiteral("calendarDay_")
                                                                          + today.toString(QStringLiteral("yyyyMMdd")));
    };
    QVERIFY(monthTiles());
    QCOMPARE(monthTiles()->entries().size(), 1);

    // Two refreshes while the month is shown. The month updates each time, the day view keeps its
    // one tile, and the week, never shown, keeps none.
    for (int count : {2, 3}) {
        m_fixture->server.clearScript();
        m_fixture->server.onJson(QStringLiteral("GET"), kAppointmentsPath, 200, {{"appointments", appointments(count)}});
        screen->panel()->refreshButton()->click();
        QTRY_COMPARE(screen->calendarEntries().size(), count);
        QCOMPARE(monthTiles()->entries().size(), count);
        // The day and week views are behind the month: built as they were.
        QCOMPARE(day->findChildren<AppointmentTile *>().size(), 1);
        QCOMPARE(week->findChildren<AppointmentTile *>().size(), 0);
    }
    // Showing the week builds it from the newest load, three tiles, while the day view stays at
    // one until it is shown.
    screen->tabs()->setCurrentIndex(1);
    QCOMPARE(week->findChildren<AppointmentTile *>().size(), 3);
    QCOMPARE(day->findChildren<AppointmentTile *>().size(), 1);
    screen->tabs()->setCurrentIndex(0);
    QCOMPARE(day->findChildren<AppointmentTile *>().size(), 3);
}

void TestScheduleScreen::hourLabelsFollowThePattern_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("label");
    // Labels use a 12-hour clock with AM and PM: hour 0 is "12 AM", 12 is "12 PM" and 23 is "11
    // PM".
    QTest::newRow("midnight") << 0 << "12 AM";
    QTest::newRow("morning") << 9 << "9 AM";
    QTest::newRow("noon") << 12 << "12 PM";
    QTest::newRow("evening") << 23 << "11 PM";
}

void TestScheduleScreen::hourLabelsFollowThePattern()
{
    QFETCH(int, hour);
    QFETCH(QString, label);
    QCOMPARE(CalendarTimeGrid::hourLabel(hour), label);
}

PDV_TEST_MAIN(TestScheduleScreen)
#include "tst_schedule_screen.moc"
