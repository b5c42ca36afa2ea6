/*
 * Drives the real window through an appointment's whole life for each demo unit and checks every
 * step twice: on screen, and in the back office's stored records. The steps share state: signIn
 * sets the company id that shownFor filters on, and bookAt sets the booked wall time and booking
 * id that the other helpers use. They must therefore run in the order the test method calls them.
 * Success cards are caught by a navigator hook into a list that each step consumes. Helpers fail
 * through QVERIFY, which returns only from the helper, so the test checks currentTestFailed after
 * each one.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/views/appointments/appointment_details.h"
#include "app/views/appointments/appointment_new.h"
#include "app/views/appointments/delete_appointment_dialog.h"
#include "app/views/appointments/history_modal.h"
#include "app/views/cashier/open_cashier.h"
#include "app/views/company_selection_dialog.h"
#include "app/views/morvil_pdv.h"
#include "app/views/sales/customer_results.h"
#include "app/views/sales/customer_results_view.h"
#include "app/views/sales/modal_sales_type.h"
#include "app/views/schedule/professional_row.h"
#include "app/views/schedule/professionals_panel.h"
#include "app/views/schedule/schedule_screen.h"
#include "app/widgets/app_style.h"
#include "app/widgets/calendar/appointment_tile.h"
#include "app/widgets/calendar/calendar_slot.h"
#include "app/widgets/calendar/calendar_view.h"
#include "app/widgets/calendar/month_cell.h"
#include "app/widgets/calendar/month_grid.h"
#include "app/widgets/calendar/time_grid.h"
#include "app/widgets/safe_text_browser.h"
#include "app/widgets/success_card.h"
#include "back_office_server.h"
#include "back_office_state.h"
#include "demo_window.h"
#include "support/test_registry.h"

#include <nlohmann/json.hpp>

namespace {

constexpr qint64 kCarlaId = 3; // a professional of both demo units
// The demo customer the picker must find; the stored booking's customer_id is compared with it.
constexpr qint64 kJulianaId = 3;

// Today on the calendar's fixed UTC−3 clock, held on the UTC clock as the
// calendar holds its wall times.
QDate appointmentRoadToday()
{
    // Shifts the UTC clock back three hours before taking the date: at 01:00 UTC on a given day,
    // the date at UTC−3 is still the previous day.
    return QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).date();
}

// A wall time held on the UTC clock, as the instant it names at UTC−3.
QDateTime onTheUnitsClock(const QDateTime &wall)
{
    // Keeps the date and time fields and reinterprets them at UTC−3: 12:00 held on the UTC clock
    // becomes 12:00−03:00, the instant 15:00 UTC that the stored started_at must hold.
    return QDateTime(wall.date(), wall.time(), Qt::OffsetFromUTC, -3 * 3600);
}

QString appointmentRoadText(const BackOfficeJson &record, const char *key)
{
    // A missing or non-string value yields an empty string, so a comparison fails with a message
    // and get<std::string> is never called on a non-string.
    const BackOfficeJson value = record.value(key, BackOfficeJson());
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

// An appointment's road through the real window against the local back
// office, for each demo unit: the calendar opened through the home shell's
// index, a free slot booked for a customer found with the picker, the booking
// seen in the day, week and month views and through the professionals
// filter, then confirmed, reopened, edited, its history read and cancelled.
class TestEndToEndAppointmentRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void booksAndKeepsAnAppointment_data();
    void booksAndKeepsAnAppointment();

private:
    template<typename T>
    T *top() const
    {
        // Null when the navigator's top page is not a T, which lets the waits poll for a page to
        // appear or go.
        return qobject_cast<T *>(m_demo.window().navigator()->top());
    }
    void signIn(int unit);
    ScheduleScreen *openTheCalendar();
    void bookAt(ScheduleScreen *screen, const QString &serviceName);
    void chooseInCombo(QComboBox *combo, const QString &text) const;
    void refresh(ScheduleScreen *screen) const;
    AppointmentDetails *openDetails(ScheduleScreen *screen) const;
    void expectSuccessAndStatus(const char *status);
    void checkTheViews(ScheduleScreen *screen, const QColor &colour) const;
    void filterByProfessional(ScheduleScreen *screen) const;
    void editTheBooking(ScheduleScreen *screen);
    void readTheHistory(ScheduleScreen *screen);
    qsizetype shownFor(std::optional<qint64> professionalId) const;
    const BackOfficeJson &booking() const;
    AppointmentTile *bookingTile(ScheduleScreen *screen, int view) const;

    DemoWindow m_demo;
    // Read in signIn from the server's company list at the same index the sign-in picked.
    qint64 m_companyId = 0;
    // Reset in init and set in bookAt from the last appointment the server stored.
    qint64 m_bookingId = 0;
    // Every success card the navigator has shown: one closes itself after a
    // second, which a loaded machine may spend between two looks.
    QStringList m_successTexts;
    QDateTime m_start; // the booked wall time, on the UTC clock
};

void TestEndToEndAppointmentRoad::initTestCase()
{
    // Configures the application once, before any test builds a window.
    MorvilPDV::configure(*qApp);
}

void TestEndToEndAppointmentRoad::init()
{
    m_demo.start();
    m_bookingId = 0;
    m_successTexts.clear();
    Navigator *navigator = m_demo.window().navigator();
    // The navigator is the connection's context, so the hook goes away with the window when stop
    // destroys it; each SuccessCard that reaches the top appends its text once per change.
    QObject::connect(navigator, &Navigator::changed, navigator, [this, navigator] {
        if (auto *card = qobject_cast<SuccessCard *>(navigator->top()))
            m_successTexts.append(card->text());
    });
}

void TestEndToEndAppointmentRoad::cleanup()
{
    m_demo.stop();
}

void TestEndToEndAppointmentRoad::signIn(int unit)
{
    m_demo.signIn(unit);
    // The demo units have no open register: the counter asks for one first.
    QTRY_VERIFY_WITH_TIMEOUT(top<OpenCashModal>(), 10000);
    // The company at index unit of the server's list is the one that companyButton<unit> chose.
    m_companyId = m_demo.server().state().list("companies").at(unit)["id"].get<qint64>();
}

// Section 3 has no way in from the drawer: the home shell is opened at it.
ScheduleScreen *TestEndToEndAppointmentRoad::openTheCalendar()
{
    m_demo.window().navigator()->replaceAll(Routes::home(3));
    ScheduleScreen *screen = nullptr;
    // Returns null on either timeout, so the caller's QVERIFY(screen) fails rather than the test
    // waiting forever.
    if (!QTest::qWaitFor([&] { return (screen = m_demo.window().findChild<ScheduleScreen *>()) != nullptr; }, 5000))
        return nullptr;
    // The calendar counts as loaded only once it shows exactly the unit's non-cancelled
    // appointments held by the server.
    if (!QTest::qWaitFor([&] { return screen->calendarEntries().size() == shownFor(std::nullopt); }, 10000))
        return nullptr;
    return screen;
}

// How many of the unit's appointments the calendar shows: every one not
// cancelled, of the professional when one is chosen.
qsizetype TestEndToEndAppointmentRoad::shownFor(std::optional<qint64> professionalId) const
{
    qsizetype shown = 0;
    for (const BackOfficeJson &a : m_demo.server().state().list("appointments")) {
        // Appointments of the other unit and cancelled ones never show on this unit's calendar.
        if (a.value("company_id", qint64(0)) != m_companyId || a.value("status", "") == "CANCELED")
            continue;
        const BackOfficeJson professional = a.value("professional_id", BackOfficeJson());
        // With a professional chosen, an appointment without an integer professional_id is skipped
        // as well.
        if (professionalId && (!professional.is_number_integer() || professional.get<qint64>() != *professionalId))
            continue;
        ++shown;
    }
    return shown;
}

// The booking's tile among those the view now holds.
AppointmentTile *TestEndToEndAppointmentRoad::bookingTile(ScheduleScreen *screen, int view) const
{
    for (AppointmentTile *tile : screen->view(view)->timeGrid()->tiles()) {
        // A calendar entry's notes carry the appointment id as text, which is how the booking's
        // tile is told apart from the demo appointments.
        if (tile->entry().notes == QString::number(m_bookingId))
            return tile;
    }
    return nullptr;
}

const BackOfficeJson &TestEndToEndAppointmentRoad::booking() const
{
    // A static empty value keeps the returned reference valid when the booking id is not in the
    // server's state.
    static const BackOfficeJson none;
    const BackOfficeJson *found = m_demo.server().state().find("appointments", m_bookingId);
    return found ? *found : none;
}

void TestEndToEndAppointmentRoad::chooseInCombo(QComboBox *combo, const QString &text) const
{
    QVERIFY(combo);
    // The combo fills in asynchronously; only a match above index 0 counts.
    QTRY_VERIFY_WITH_TIMEOUT(combo->findText(text) > 0, 10000);
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the signal for a user's choice, so it is
    // emitted by hand as a click would.
    emit combo->activated(index);
}

void TestEndToEndAppointmentRoad::refresh(ScheduleScreen *screen) const
{
    DemoWindow::click(screen->panel()->refreshButton());
    // Waits until the screen again matches the server's count after the refresh answers.
    QTRY_COMPARE_WITH_TIMEOUT(screen->calendarEntries().size(), shownFor(std::nullopt), 10000);
}

// A free hour of today in the day view, booked for 45 minutes for a customer
// found with the picker.
void TestEndToEndAppointmentRoad::bookAt(ScheduleScreen *screen, const QString &serviceName)
{
    screen->tabs()->setCurrentIndex(0);
    // Today's 12:00 held on the UTC clock, as the day view's slots hold their wall times.
    m_start = QDateTime(appointmentRoadToday(), QTime(12, 0), Qt::UTC);
    CalendarSlot *slot = nullptr;
    for (CalendarSlot *candidate : screen->view(0)->timeGrid()->slotButtons()) {
        if (candidate->start() == m_start)
            slot = candidate;
    }
    QVERIFY2(slot, "today's 12:00 is in the day view");
    DemoWindow::click(slot);
    QTRY_VERIFY(top<AppointmentNew>());
    AppointmentNew *form = top<AppointmentNew>();
    // The form holds the slot's wall time as an instant at UTC−3.
    QCOMPARE(form->start(), onTheUnitsClock(m_start));

    DemoWindow::click(form->findChild<QToolButton *>(QStringLiteral("appointmentCustomerSearch")));
    QTRY_VERIFY(top<ModalSalesType>());
    ModalSalesType *picker = top<ModalSalesType>();
    QTest::keyClicks(picker->searchField(), QStringLiteral("Juliana"));
    QTRY_VERIFY_WITH_TIMEOUT(picker->results()->cardCount() == 1, 10000);
    QCOMPARE(picker->customers().first().id, std::optional<qint64>(kJulianaId));
    CustomerResultsView *found = picker->results()->view();
    QTRY_VERIFY(found->isVisible());
    // The results view paints its cards, so the click goes to the viewport at a point inside the
    // first card's rectangle.
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->cardLayout(0).card.topLeft() + QPoint(20, 10));
    QTRY_COMPARE(top<AppointmentNew>(), form);
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("appointmentCustomer"))->text(),
             QStringLiteral("Juliana Martins"));

    chooseInCombo(form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional")),
                  QStringLiteral("Carla Mendes"));
    chooseInCombo(form->findChild<QComboBox *>(QStringLiteral("appointmentService")), serviceName);
    chooseInCombo(form->findChild<QComboBox *>(QStringLiteral("appointmentFilterDurationCombo")),
                  QStringLiteral("00:45"));
    // The end follows from the start plus the chosen duration: 12:00 + 00:45 = 12:45.
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("appointmentEndTime"))->text(), QStringLiteral("12:45"));
    QTest::keyClicks(form->findChild<QPlainTextEdit *>(QStringLiteral("appointmentNote")),
                     QStringLiteral("Primeira visita"));

    const qsizetype before = m_demo.server().state().list("appointments").size();
    DemoWindow::click(form->findChild<QPushButton *>(QStringLiteral("appointmentSubmitButton")));
    // Up to 10 s for the card, caught by the navigator hook because it may close itself before a
    // look at the top page.
    QTRY_COMPARE_WITH_TIMEOUT(m_successTexts.size(), 1, 10000);
    QCOMPARE(m_successTexts.takeFirst(), QStringLiteral("Agendamento concluído com sucesso!"));
    BackOfficeJson &appointments = m_demo.server().state().list("appointments");
    QCOMPARE(qsizetype(appointments.size()), before + 1);
    // The new booking is the last one the server appended.
    m_bookingId = appointments.back()["id"].get<qint64>();
    // The form's wall time is the unit's UTC−3 clock.
    const BackOfficeJson &stored = booking();
    QCOMPARE(stored["company_id"].get<qint64>(), m_companyId);
    QCOMPARE(stored["customer_id"].get<qint64>(), kJulianaId);
    QCOMPARE(stored["professional_id"].get<qint64>(), kCarlaId);
    QCOMPARE(appointmentRoadText(stored, "status"), QStringLiteral("SCHEDULED"));
    QCOMPARE(appointmentRoadText(stored, "note"), QStringLiteral("Primeira visita"));
    // 12:00 at UTC−3 is stored as 15:00 UTC, and 12:45 as 15:45.
    QCOMPARE(appointmentRoadText(stored, "started_at"),
             QDateTime(m_start.date(), QTime(15, 0), Qt::UTC).toString(Qt::ISODateWithMs));
    QCOMPARE(appointmentRoadText(stored, "ended_at"),
             QDateTime(m_start.date(), QTime(15, 45), Qt::UTC).toString(Qt::ISODateWithMs));
    // The card must be gone before the next step, whose top() lookups expect the screen or a form
    // beneath it.
    QTRY_VERIFY_WITH_TIMEOUT(!top<SuccessCard>(), 5000);
}

// The booking's tile in the day and week views and its cell of the month.
void TestEndToEndAppointmentRoad::checkTheViews(ScheduleScreen *screen, const QColor &colour) const
{
    const QString id = QString::number(m_bookingId);
    const QString subject = QStringLiteral(" 12:00 - Juliana Martins");
    // "Atualizar" answers later; the booking's entry says when.
    const auto entryColoured = [screen, &id, &colour] {
        const QList<CalendarEntry> &entries = screen->calendarEntries();
        return std::any_of(entries.begin(), entries.end(),
                           [&](const CalendarEntry &e) { return e.notes == id && e.colour == colour; });
    };
    // The colour is the status signal: red when late, blue when scheduled, green when confirmed.
    QTRY_VERIFY_WITH_TIMEOUT(entryColoured(), 10000);
    // Views 0 and 1 are the day and week tabs, both with time grids; view 2 is the month grid,
    // checked through its cell for the booked date.
    for (int view = 0; view < 2; ++view) {
        screen->tabs()->setCurrentIndex(view);
        const AppointmentTile *tile = bookingTile(screen, view);
        QVERIFY2(tile, qPrintable(QStringLiteral("tile in view %1").arg(view)));
        QCOMPARE(tile->entry().subject, subject);
        QCOMPARE(tile->entry().start, m_start);
        QCOMPARE(tile->entry().end, m_start.addSecs(45 * 60));
        QCOMPARE(tile->entry().colour, colour);
    }
    screen->tabs()->setCurrentIndex(2);
    CalendarMonthCell *cell = screen->view(2)->monthGrid()->cellOf(m_start.date());
    QVERIFY(cell);
    const QList<CalendarEntry> &entries = cell->entries();
    QVERIFY(std::any_of(entries.begin(), entries.end(), [&](const CalendarEntry &e) {
        return e.notes == id && e.subject == subject && e.colour == colour;
    }));
    // Back to the day view, where slots and tiles are looked up by default.
    screen->tabs()->setCurrentIndex(0);
}

// Carla's row shows only her appointments, the booking among them; the
// "Indiferente" row shows every one again.
void TestEndToEndAppointmentRoad::filterByProfessional(ScheduleScreen *screen) const
{
    const QString id = QString::number(m_bookingId);
    const auto shows = [screen, &id] {
        const QList<CalendarEntry> &entries = screen->calendarEntries();
        return std::any_of(entries.begin(), entries.end(), [&](const CalendarEntry &e) { return e.notes == id; });
    };
    // Carla must have fewer appointments than the whole unit, or filtering would not change the
    // count and the check would prove nothing.
    QVERIFY(shownFor(kCarlaId) < shownFor(std::nullopt));
    DemoWindow::click(m_demo.window().findChild<ProfessionalRow *>(QStringLiteral("scheduleProfessional_%1").arg(kCarlaId)));
    QTRY_COMPARE_WITH_TIMEOUT(screen->calendarEntries().size(), shownFor(kCarlaId), 10000);
    QVERIFY(shows());
    QCOMPARE(screen->selectedProfessional().value().id, std::optional<qint64>(kCarlaId));
    // The "none" row clears the filter, and every non-cancelled appointment returns.
    DemoWindow::click(m_demo.window().findChild<ProfessionalRow *>(QStringLiteral("scheduleProfessional_none")));
    QTRY_COMPARE_WITH_TIMEOUT(screen->calendarEntries().size(), shownFor(std::nullopt), 10000);
    QVERIFY(shows());
}

AppointmentDetails *TestEndToEndAppointmentRoad::openDetails(ScheduleScreen *screen) const
{
    screen->tabs()->setCurrentIndex(0);
    AppointmentTile *tile = bookingTile(screen, 0);
    if (!tile)
        return nullptr;
    QTest::mouseClick(tile, Qt::LeftButton);
    // The details page is pushed before its appointment has loaded; it counts as open only once
    // appointment() is set.
    if (!QTest::qWaitFor([this] { return top<AppointmentDetails>() && top<AppointmentDetails>()->appointment(); },
                         10000))
        return nullptr;
    return top<AppointmentDetails>();
}

void TestEndToEndAppointmentRoad::expectSuccessAndStatus(const char *status)
{
    QTRY_COMPARE_WITH_TIMEOUT(m_successTexts.size(), 1, 10000);
    // takeFirst empties the list again, so the next action's card is counted from zero.
    QCOMPARE(m_successTexts.takeFirst(), QStringLiteral("Agendamento concluído com sucesso!"));
    QCOMPARE(appointmentRoadText(booking(), "status"), QString::fromLatin1(status));
    QTRY_VERIFY_WITH_TIMEOUT(!top<SuccessCard>(), 5000);
}

// The note and the duration change; the booking stays at its start.
void TestEndToEndAppointmentRoad::editTheBooking(ScheduleScreen *screen)
{
    AppointmentDetails *details = openDetails(screen);
    QVERIFY(details);
    DemoWindow::click(details->findChild<QPushButton *>(QStringLiteral("appointmentDetailsEditButton")));
    QTRY_VERIFY(top<AppointmentNew>());
    AppointmentNew *form = top<AppointmentNew>();
    // Editing keeps the start and pre-fills the end 45 minutes later, both as instants at UTC−3.
    QCOMPARE(form->start(), onTheUnitsClock(m_start));
    QCOMPARE(form->end(), onTheUnitsClock(m_start.addSecs(45 * 60)));
    QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("appointmentCustomer"))->text(),
             QStringLiteral("Juliana Martins"));
    auto *professional = form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional"));
    QTRY_COMPARE_WITH_TIMEOUT(professional->currentText(), QStringLiteral("Carla Mendes"), 10000);
    // The booking's service is chosen once the services are listed.
    QTRY_VERIFY_WITH_TIMEOUT(form->findChild<QComboBox *>(QStringLiteral("appointmentService"))->currentIndex() > 0,
                             10000);
    auto *note = form->findChild<QPlainTextEdit *>(QStringLiteral("appointmentNote"));
    QCOMPARE(note->toPlainText(), QStringLiteral("Primeira visita"));
    // selectAll makes the typed text replace the old note instead of being added to it.
    note->selectAll();
    QTest::keyClicks(note, QStringLiteral("Trazer foto do corte"));
    chooseInCombo(form->findChild<QComboBox *>(QStringLiteral("appointmentFilterDurationCombo")),
                  QStringLiteral("01:00"));
    DemoWindow::click(form->findChild<QPushButton *>(QStringLiteral("appointmentSubmitButton")));
    expectSuccessAndStatus("SCHEDULED");
    QCOMPARE(appointmentRoadText(booking(), "note"), QStringLiteral("Trazer foto do corte"));
    // The duration 01:00 moves the end to 13:00 at UTC−3, stored as 16:00 UTC.
    QCOMPARE(appointmentRoadText(booking(), "ended_at"),
             QDateTime(m_start.date(), QTime(16, 0), Qt::UTC).toString(Qt::ISODateWithMs));
    refresh(screen);
    QTRY_VERIFY_WITH_TIMEOUT(bookingTile(screen, 0) && bookingTile(screen, 0)->entry().end == m_start.addSecs(60 * 60),
                             10000);
}

// Every change wrote a line of history; one with a picture shows its text
// and loads nothing.
void TestEndToEndAppointmentRoad::readTheHistory(ScheduleScreen *screen)
{
    // The history line with pictures is written straight into the server's state; one image points
    // at the server's own port and one at a local file.
    m_demo.server().state().list("appointment_history").push_back(
        {{"id", m_demo.server().state().nextId("appointment_history")},
         {"appointment_id", m_bookingId},
         {"user_name", "Ana Souza"},
         {"changes_to_text", QStringLiteral("<p>Foto do corte <b>enviada</b><img src=\"http://127.0.0.1:%1/foto.png\">"
                                            "<img src=\"file:///etc/passwd\"></p>")
                                 .arg(m_demo.server().port())
                                 .toStdString()},
         {"created_at", "2024-05-09T10:00:00.000-03:00"}});
    QStringList expected;
    for (const BackOfficeJson &h : m_demo.server().state().list("appointment_history")) {
        // Only this booking's history lines count; the modal's rows are expected in the order of
        // the server's list.
        if (h["appointment_id"] == BackOfficeJson(m_bookingId))
            expected << appointmentRoadText(h, "changes_to_text");
    }
    // Created, confirmed, reopened, edited and the picture.
    QCOMPARE(expected.size(), 5);

    AppointmentDetails *details = openDetails(screen);
    QVERIFY(details);
    DemoWindow::click(details->findChild<QPushButton *>(QStringLiteral("appointmentDetailsHistoryButton")));
    QTRY_VERIFY_WITH_TIMEOUT(top<HistoryModal>(), 10000);
    HistoryModal *history = top<HistoryModal>();
    for (int i = 0; i < expected.size(); ++i) {
        auto *change = history->findChild<SafeTextBrowser *>(QStringLiteral("historyChange%1").arg(i));
        QVERIFY2(change, qPrintable(QString::number(i)));
        QCOMPARE(history->findChild<QLabel *>(QStringLiteral("historyUser%1").arg(i))->text(), QStringLiteral("Ana Souza"));
        // The four lines from the actions must show their stored text unchanged; the pictured
        // fifth is checked apart.
        if (i < 4)
            QCOMPARE(change->toPlainText(), expected.at(i));
    }
    auto *pictured = history->findChild<SafeTextBrowser *>(QStringLiteral("historyChange4"));
    QCOMPARE(pictured->toPlainText(), QStringLiteral("Foto do corte enviada"));
    // The pictured line keeps only its text: no img tag survives in the HTML and no resource is
    // refused.
    QVERIFY(!pictured->toHtml().contains(QLatin1String("<img")));
    QCOMPARE(pictured->refusedResources(), 0);
    // No sixth row: the modal shows this booking's history only.
    QVERIFY(!history->findChild<QWidget *>(QStringLiteral("historyChange5")));
    DemoWindow::click(history->findChild<QPushButton *>(QStringLiteral("historyModalCloseButton")));
    QTRY_COMPARE(top<AppointmentDetails>(), details);
    // Closing the history returns to the details page, which back() then closes.
    m_demo.window().navigator()->back();
    QTRY_VERIFY(!top<AppointmentDetails>());
}

void TestEndToEndAppointmentRoad::booksAndKeepsAnAppointment_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("service");
    // Each unit books the same slot with a service it offers.
    QTest::newRow("SP unit") << 0 << QStringLiteral("Escova");
    QTest::newRow("MG unit") << 1 << QStringLiteral("Barba");
}

void TestEndToEndAppointmentRoad::booksAndKeepsAnAppointment()
{
    QFETCH(int, unit);
    QFETCH(QString, service);
    signIn(unit);
    // Each helper's QVERIFY returns only from that helper, so the test stops here instead of
    // running on with missing state.
    QVERIFY(!QTest::currentTestFailed());
    ScheduleScreen *screen = openTheCalendar();
    QVERIFY(screen);

    bookAt(screen, service);
    QVERIFY(!QTest::currentTestFailed());
    // The calendar does not reload after a booking: "Atualizar" shows it.
    const QString id = QString::number(m_bookingId);
    QVERIFY(std::none_of(screen->calendarEntries().begin(), screen->calendarEntries().end(),
                         [&](const CalendarEntry &e) { return e.notes == id; }));
    refresh(screen);
    // When the test runs after 12:00 at UTC−3, the booking is already late: red tile and
    // "ATRASADO" badge instead of blue and "AGENDADO".
    const bool late = onTheUnitsClock(m_start) < QDateTime::currentDateTimeUtc();
    checkTheViews(screen, late ? AppStyle::statusRed() : AppStyle::statusBlue());
    QVERIFY(!QTest::currentTestFailed());
    filterByProfessional(screen);
    QVERIFY(!QTest::currentTestFailed());

    // Its details, then "CONFIRMAR": green after "Atualizar".
    AppointmentDetails *details = openDetails(screen);
    QVERIFY(details);
    const auto line = [details](const char *name) {
        auto *label = details->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    };
    QCOMPARE(line("appointmentDetailsCustomer"), QStringLiteral("Juliana Martins"));
    QCOMPARE(line("appointmentDetailsProfessional"), QStringLiteral("Carla Mendes"));
    // The service name arrives later than the other lines, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(line("appointmentDetailsService"), service, 10000);
    QCOMPARE(line("appointmentDetailsSchedule"),
             m_start.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 12:00 - 12:45"));
    QCOMPARE(line("appointmentDetailsNote"), QStringLiteral("Primeira visita"));
    QCOMPARE(line("appointmentDetailsCreatedBy"), QStringLiteral("Ana Souza"));
    const auto badge = [](AppointmentDetails *shown) {
        auto *status = shown->findChild<QWidget *>(QStringLiteral("appointmentDetailsStatus"));
        // The badge's status is read from its accessible description.
        return status ? status->accessibleDescription() : QStringLiteral("<none>");
    };
    QCOMPARE(badge(details), late ? QStringLiteral("ATRASADO") : QStringLiteral("AGENDADO"));
    DemoWindow::click(details->findChild<QPushButton *>(QStringLiteral("appointmentDetailsConfirmButton")));
    // Confirming closes the details page before the success card appears.
    QTRY_VERIFY(!top<AppointmentDetails>());
    expectSuccessAndStatus("CONFIRMED");
    refresh(screen);
    checkTheViews(screen, AppStyle::statusGreen());
    QVERIFY(!QTest::currentTestFailed());

    // "REABRIR" makes it scheduled again.
    details = openDetails(screen);
    QVERIFY(details);
    // A confirmed booking offers no confirm button, only reopening.
    QVERIFY(!details->findChild<QPushButton *>(QStringLiteral("appointmentDetailsConfirmButton")));
    QCOMPARE(badge(details), QStringLiteral("CONFIRMADO"));
    DemoWindow::click(details->findChild<QPushButton *>(QStringLiteral("appointmentDetailsReopenButton")));
    expectSuccessAndStatus("SCHEDULED");
    refresh(screen);
    checkTheViews(screen, late ? AppStyle::statusRed() : AppStyle::statusBlue());
    QVERIFY(!QTest::currentTestFailed());

    editTheBooking(screen);
    QVERIFY(!QTest::currentTestFailed());
    readTheHistory(screen);
    QVERIFY(!QTest::currentTestFailed());

    // "EXCLUIR", then "OK": cancelled, and gone after "Atualizar".
    details = openDetails(screen);
    QVERIFY(details);
    DemoWindow::click(details->findChild<QPushButton *>(QStringLiteral("appointmentDetailsDeleteButton")));
    QTRY_VERIFY(top<DeleteAppointmentDialog>());
    DemoWindow::click(top<DeleteAppointmentDialog>()->findChild<QPushButton *>(QStringLiteral("deleteAppointmentDialogOkButton")));
    expectSuccessAndStatus("CANCELED");
    // After cancelling, no details page is left anywhere in the window, not just off the top.
    QVERIFY(!m_demo.window().findChild<AppointmentDetails *>());
    refresh(screen);
    // Cancelled appointments are left out by shownFor, so after the refresh the booking's entry is
    // gone.
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(screen->calendarEntries().begin(), screen->calendarEntries().end(),
                                          [&](const CalendarEntry &e) { return e.notes == id; }),
                             10000);
    // Neither the day nor the week grid keeps a tile for the cancelled booking.
    QVERIFY(!bookingTile(screen, 0));
    QVERIFY(!bookingTile(screen, 1));
}

PDV_TEST_MAIN(TestEndToEndAppointmentRoad)
#include "tst_e2e_appointment_road.moc"
