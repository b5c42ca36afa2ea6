/*
 * Drives the appointment details dialog end to end against a scripted fake back office. Each test
 * opens the dialog for appointment 5 through the app's routes, waits for its labels to appear,
 * then reads them and the action buttons by object name. A fresh shell fixture per test holds the
 * fake server and the navigator, so scripted answers, held replies and recorded requests never
 * carry over between tests. Status changes are judged by the PUT body the dialog sends, and held
 * replies let tests watch what happens before and after an answer lands. Expected times sit three
 * hours behind the UTC values given.
 */
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "app/routes/app_routes.h"
#include "app/views/appointments/appointment_details.h"
#include "app/views/appointments/appointment_new.h"
#include "app/views/appointments/history_modal.h"
#include "app/views/home_page.h"
#include "app/views/schedule/calendar_entries.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/status_badge.h"
#include "app/widgets/success_card.h"
#include "appointment_dialogs/appointment_answers.h"
#include "support/shell_fixture.h"
#include "support/json_meta_type.h"
#include "support/test_registry.h"

namespace {

// Every action button the dialog can build; the badge test checks each name is present exactly
// when its status expects it.
const QStringList kAllActions{"History", "NewSale", "Reopen", "Edit", "Confirm", "Delete"};

// Id 5 matches the route and the PUT path, professional 7 and service 3 match the scripted users
// and services, and the end defaults to one hour after the usual 13:00Z start.
Json detailsAppointment(const char *status, Json startedAt, Json endedAt = "2024-05-10T14:00:00.000Z")
{
    return {{"id", 5},
            {"customer_id", 11},
            {"customer_name", "Carla"},
            {"customer_phone", "11 99999-0000"},
            {"professional_id", 7},
            {"service_id", 3},
            {"status", status},
            {"started_at", startedAt},
            {"ended_at", endedAt},
            {"created_by_id", 7},
            {"created_at", "2024-05-01T10:20:00.000Z"}};
}

} // namespace

class TestAppointmentDetails : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheAppointment();
    void valuesWrapToTheirWholeHeight_data();
    void valuesWrapToTheirWholeHeight();
    void actionsShowTheirGlyphs_data();
    void actionsShowTheirGlyphs();
    void badgeAndActionsFollowTheStatus_data();
    void badgeAndActionsFollowTheStatus();
    void serviceLine_data();
    void serviceLine();
    void statusChangesSendTheAppointmentBack_data();
    void statusChangesSendTheAppointmentBack();
    void unreadableTimesRefuseChanges_data();
    void unreadableTimesRefuseChanges();
    void timesWithoutZoneReadAsTheCalendarReadsThem_data();
    void timesWithoutZoneReadAsTheCalendarReadsThem();
    void editOpensTheFormOnTheWallClock();
    void historyOpensOverTheDetails();
    void newSaleOpensTheCounterOverTheDetails();
    void fetchFailureSaysErro();
    void lateAnswersReachNoClosedDialog();

private:
    // Scripts the back office with this one appointment, opens the dialog and returns once it has
    // loaded.
    AppointmentDetails *open(const Json &appointment, int servicesStatus = 200);
    // Reads the label named "appointmentDetails" plus the given suffix.
    QString line(const char *name) const;
    // Looks up "appointmentDetails<name>Button"; null when the dialog did not build that action
    // for the appointment's status.
    QPushButton *action(const QString &name) const;

    // Rebuilt in init and torn down in cleanup, so each test starts with an empty fake server.
    std::unique_ptr<ShellFixture> m_fixture;
    // Goes null when the dialog is destroyed, which tests use to see that it closed.
    QPointer<AppointmentDetails> m_details;
};

void TestAppointmentDetails::init()
{
    // The shell has to be open before the token is written and before any dialog is shown on its
    // navigator.
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    // Stores a token so the dialog's requests go out authenticated.
    ShellFixture::write("authToken", "token-1");
}

void TestAppointmentDetails::cleanup()
{
    // Destroying the fixture takes the dialogs and the fake server down with it.
    m_fixture.reset();
}

AppointmentDetails *TestAppointmentDetails::open(const Json &appointment, int servicesStatus)
{
    scriptAppointmentBackOffice(m_fixture->server, Json::array({appointment}), servicesStatus);
    // Built through the app's route, the same way the app opens it, rather than constructed
    // directly.
    m_details = qobject_cast<AppointmentDetails *>(Routes::appointmentDetails(5));
    m_fixture->navigator().showDialog(m_details);
    // The created-at label only exists once the fetch has been answered, so its presence marks the
    // end of loading. QTRY_VERIFY returns from its enclosing function on failure, which a function
    // returning a pointer cannot do, so it runs inside a void lambda: a timeout records the
    // failure and open still returns.
    [&] { QTRY_VERIFY(m_details->findChild<QLabel *>(QStringLiteral("appointmentDetailsCreatedAt"))); }();
    return m_details;
}

QString TestAppointmentDetails::line(const char *name) const
{
    auto *label = m_details->findChild<QLabel *>(QStringLiteral("appointmentDetails") + QString::fromLatin1(name));
    // A placeholder instead of null keeps a missing label a readable comparison failure rather
    // than a crash.
    return label ? label->text() : QStringLiteral("<missing>");
}

QPushButton *TestAppointmentDetails::action(const QString &name) const
{
    return m_details->findChild<QPushButton *>(QStringLiteral("appointmentDetails%1Button").arg(name));
}

void TestAppointmentDetails::showsTheAppointment()
{
    Json appointment = detailsAppointment("SCHEDULED", "2024-05-10T13:00:00.000Z");
    // Without a professional the line reads "Indiferente"; created_by_id 99 matches no scripted
    // user, so that line reads "N/A".
    appointment.erase("professional_id");
    appointment["created_by_id"] = 99;
    open(appointment);
    QCOMPARE(m_details->title(), QStringLiteral("Detalhes do Compromisso"));
    QCOMPARE(line("Customer"), QStringLiteral("Carla"));
    QCOMPARE(line("Phone"), QStringLiteral("11 99999-0000"));
    QCOMPARE(line("Email"), QStringLiteral("-"));
    QCOMPARE(line("Professional"), QStringLiteral("Indiferente"));
    // 13:00Z to 14:00Z shows as 10:00 - 11:00.
    QCOMPARE(line("Schedule"), QStringLiteral("10/05/2024 10:00 - 11:00"));
    QCOMPARE(line("Note"), QStringLiteral("-"));
    QCOMPARE(line("CreatedBy"), QStringLiteral("N/A"));
    // The creation time is shown as written, not shifted the way the schedule is.
    QCOMPARE(line("CreatedAt"), QStringLiteral("01/05/2024 10:20"));
    // Fetched once, when the dialog opened.
    m_details->repaint();
    // The repaint and short wait give any repeated fetch a chance to show up in the request log
    // before counting.
    QTest::qWait(50);
    QCOMPARE(m_fixture->server.requestsTo("GET", "/appointments").size(), 1);
}

void TestAppointmentDetails::valuesWrapToTheirWholeHeight_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    // Long enough to wrap onto several lines at the dialog's width.
    const QString longName = QStringLiteral("Maria Aparecida dos Santos Albuquerque de Oliveira Pereira da Costa "
                                            "Ferreira Neto, Cabeleireira e Manicure do Salão Central");
    const QString longNote = QStringLiteral("Cliente prefere ser atendida pela manhã; trazer a tintura que ela "
                                            "comprou na última visita e confirmar por telefone na véspera do horário.");
    QTest::newRow("customer") << "Customer" << longName;
    QTest::newRow("schedule") << "Schedule" << "16/12/2026 10:00 - 11:30";
    QTest::newRow("note") << "Note" << longNote;
}

void TestAppointmentDetails::valuesWrapToTheirWholeHeight()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    // 13:00Z to 14:30Z shows as 16/12/2026 10:00 - 11:30.
    Json appointment = detailsAppointment("SCHEDULED", "2026-12-16T13:00:00.000Z", "2026-12-16T14:30:00.000Z");
    appointment["customer_name"] = "Maria Aparecida dos Santos Albuquerque de Oliveira Pereira da Costa "
                                   "Ferreira Neto, Cabeleireira e Manicure do Salão Central";
    appointment["note"] = "Cliente prefere ser atendida pela manhã; trazer a tintura que ela comprou na última "
                          "visita e confirmar por telefone na véspera do horário.";
    open(appointment);
    auto *label = m_details->findChild<QLabel *>(QStringLiteral("appointmentDetails") + line);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QTRY_VERIFY(label->isVisible());
    // Lets pending layout finish so the label has its final size before it is measured.
    QCoreApplication::processEvents();
    // Laid out at the label's width, the text needs no more room than the label
    // has, and the label lies inside the dialog's scrolling column.
    const QRect box = label->contentsRect();
    // The 100000-pixel height leaves the wrap unconstrained, so the rectangle gives the height the
    // text really needs at the label's width.
    const QRect needed =
        QFontMetrics(label->font()).boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text);
    QVERIFY2(needed.width() <= box.width() && needed.height() <= box.height(),
             qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                            .arg(needed.width()).arg(needed.height()).arg(box.width()).arg(box.height())));
    QWidget *column = m_details->scrollArea()->widget();
    // Mapping the label's origin into the column's coordinates checks that it is not clipped by
    // the scrolling area.
    QVERIFY(column->rect().contains(QRect(label->mapTo(column, QPoint()), label->size())));
}

void TestAppointmentDetails::actionsShowTheirGlyphs_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<QColor>("colour");
    // Neutral actions use the theme colour; confirm and delete use the status green and red.
    const QColor primary = AppTheme::primary();
    // Each row picks a status under which that button exists: History, NewSale and Reopen under
    // CONFIRMED, and the rest under SCHEDULED.
    QTest::newRow("history") << "CONFIRMED" << "History" << int(Icons::Glyph::History) << primary;
    QTest::newRow("new sale") << "CONFIRMED" << "NewSale" << int(Icons::Glyph::Add) << primary;
    QTest::newRow("reopen") << "CONFIRMED" << "Reopen" << int(Icons::Glyph::Undo) << primary;
    QTest::newRow("edit") << "SCHEDULED" << "Edit" << int(Icons::Glyph::Edit) << primary;
    QTest::newRow("confirm") << "SCHEDULED" << "Confirm" << int(Icons::Glyph::CheckCircle) << AppStyle::statusGreen();
    QTest::newRow("delete") << "SCHEDULED" << "Delete" << int(Icons::Glyph::Close) << AppStyle::statusRed();
}

void TestAppointmentDetails::actionsShowTheirGlyphs()
{
    QFETCH(QString, status);
    QFETCH(QString, button);
    QFETCH(int, glyph);
    QFETCH(QColor, colour);
    open(detailsAppointment(status.toUtf8().constData(), "2024-05-10T13:00:00.000Z"));
    QPushButton *shown = action(button);
    QVERIFY(shown);
    // Both sides are rendered at 20 px and converted to ARGB32, so only the pixels are compared,
    // not the image formats.
    const QImage expected =
        Icons::pixmap(Icons::Glyph(glyph), colour, 20).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32), expected);
}

void TestAppointmentDetails::badgeAndActionsFollowTheStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("startedAt");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("actions");
    const QStringList confirmed{"History", "NewSale", "Reopen"};
    const QStringList other{"History", "Edit", "Confirm", "Delete"};
    // The 2020 and 2100 starts lie well in the past and the future of any run, so lateness does
    // not depend on when the test is run.
    QTest::newRow("confirmed") << "CONFIRMED" << "2020-01-01T10:00:00.000Z" << "CONFIRMADO" << AppStyle::statusGreen()
                               << confirmed;
    // A scheduled appointment whose start has passed reads ATRASADO in red.
    QTest::newRow("scheduled, started") << "SCHEDULED" << "2020-01-01T10:00:00.000Z" << "ATRASADO"
                                        << AppStyle::statusRed() << other;
    QTest::newRow("scheduled, later") << "SCHEDULED" << "2100-01-01T10:00:00.000Z" << "AGENDADO"
                                      << AppStyle::statusBlue() << other;
    // A cancelled appointment shows the scheduled badge and actions even when its start has
    // passed.
    QTest::newRow("cancelled, started") << "CANCELED" << "2020-01-01T10:00:00.000Z" << "AGENDADO"
                                        << AppStyle::statusBlue() << other;
    // A start that cannot be parsed never counts as late.
    QTest::newRow("scheduled, unreadable start") << "SCHEDULED" << "amanhã" << "AGENDADO" << AppStyle::statusBlue()
                                                 << other;
}

void TestAppointmentDetails::badgeAndActionsFollowTheStatus()
{
    QFETCH(QString, status);
    QFETCH(QString, startedAt);
    QFETCH(QString, badge);
    QFETCH(QColor, colour);
    QFETCH(QStringList, actions);
    open(detailsAppointment(status.toUtf8().constData(), startedAt.toStdString()));
    auto *shown = m_details->findChild<StatusBadge *>(QStringLiteral("appointmentDetailsStatus"));
    QVERIFY(shown);
    QCOMPARE(shown->text(), badge);
    QCOMPARE(shown->background(), colour);
    // Checks both ways: every expected button exists, and no other button does.
    for (const QString &name : kAllActions)
        QVERIFY2(bool(action(name)) == actions.contains(name), qPrintable(name));
}

void TestAppointmentDetails::serviceLine_data()
{
    QTest::addColumn<Json>("serviceId");
    QTest::addColumn<int>("servicesStatus");
    QTest::addColumn<QString>("shown");
    QTest::newRow("found") << Json(3) << 200 << "Corte";
    // A null service_id means no service was booked, which reads "N/A" rather than an error.
    QTest::newRow("none booked") << Json() << 200 << "N/A";
    // A list that loads but lacks the id and a list that fails give different error texts.
    QTest::newRow("not in the list") << Json(99) << 200 << "Error: Serviço não encontrado.";
    QTest::newRow("list fails") << Json(3) << 500 << "Error: Não foi possível buscar os serviços.";
}

void TestAppointmentDetails::serviceLine()
{
    QFETCH(Json, serviceId);
    QFETCH(int, servicesStatus);
    QFETCH(QString, shown);
    Json appointment = detailsAppointment("SCHEDULED", "2024-05-10T13:00:00.000Z");
    appointment["service_id"] = serviceId;
    open(appointment, servicesStatus);
    // The service line fills in after the services list answers, so it is polled rather than read
    // once.
    QTRY_COMPARE(line("Service"), shown);
    // Editing stays available whatever happened to the service lookup.
    QVERIFY(action(QStringLiteral("Edit")));
}

void TestAppointmentDetails::statusChangesSendTheAppointmentBack_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("sent");
    QTest::newRow("confirm") << "SCHEDULED" << "Confirm" << "CONFIRMED";
    QTest::newRow("reopen") << "CONFIRMED" << "Reopen" << "SCHEDULED";
    QTest::newRow("delete") << "SCHEDULED" << "Delete" << "CANCELED";
}

void TestAppointmentDetails::statusChangesSendTheAppointmentBack()
{
    QFETCH(QString, status);
    QFETCH(QString, press);
    QFETCH(QString, sent);
    const int routesBefore = m_fixture->navigator().count();
    // The held reply keeps the PUT unanswered until released, so the test can look at the dialog
    // before the outcome arrives.
    FakeBackOffice::Reply held = FakeBackOffice::Reply::with(200, "{}");
    held.held = true;
    m_fixture->server.on(QStringLiteral("PUT"), QStringLiteral("/appointments/5"), held);
    // "+00:00" names the same instant as "Z": the change goes back in UTC.
    open(detailsAppointment(status.toUtf8().constData(), "2024-05-10T10:00:00.000-03:00",
                            "2024-05-10T14:00:00.000+00:00"));
    QTest::mouseClick(action(press), Qt::LeftButton);
    // Delete asks for confirmation first, and the details dialog is still open behind that prompt.
    if (press == u"Delete") {
        QVERIFY(m_details);
        auto *ok = m_fixture->find<QPushButton>(QStringLiteral("deleteAppointmentDialogOkButton"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    // Closed at once, the outcome follows the answer.
    QTRY_VERIFY(!m_details);
    // Closing pops the dialog's own route and pushes nothing in its place.
    QCOMPARE(m_fixture->navigator().count(), routesBefore);
    // The PUT has reached the server and is waiting on the held reply.
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    // The note goes out as null when the appointment has none, and only the status differs between
    // rows.
    const Json expected = {{"appointment",
                            {{"professional_id", 7},
                             {"note", nullptr},
                             {"customer_id", 11},
                             {"status", sent.toStdString()},
                             {"service_id", 3},
                             {"started_at", "2024-05-10T13:00:00.000Z"},
                             {"ended_at", "2024-05-10T14:00:00.000Z"}}}};
    // Compared as text, so the body must equal this dump character for character.
    QCOMPARE(m_fixture->server.requestsTo("PUT", "/appointments/5").first().bodyText(),
             QString::fromStdString(expected.dump()));
    // Only once the answer arrives does the success card appear, after the dialog has already
    // gone.
    m_fixture->server.releaseHeld();
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QCOMPARE(m_fixture->top<SuccessCard>()->text(), QStringLiteral("Agendamento concluído com sucesso!"));
}

void TestAppointmentDetails::unreadableTimesRefuseChanges_data()
{
    QTest::addColumn<Json>("startedAt");
    QTest::addColumn<Json>("endedAt");
    QTest::addColumn<QString>("press");
    // A date without a time, a missing end and a missing start all leave the schedule unreadable.
    QTest::newRow("confirm, start unreadable") << Json("10/05/2024") << Json("2024-05-10T14:00:00.000Z") << "Confirm";
    QTest::newRow("edit, end absent") << Json("2024-05-10T13:00:00.000Z") << Json() << "Edit";
    QTest::newRow("delete, start absent") << Json() << Json("2024-05-10T14:00:00.000Z") << "Delete";
}

void TestAppointmentDetails::unreadableTimesRefuseChanges()
{
    QFETCH(Json, startedAt);
    QFETCH(Json, endedAt);
    QFETCH(QString, press);
    open(detailsAppointment("SCHEDULED", startedAt, endedAt));
    // An unreadable schedule is shown as "-".
    QCOMPARE(line("Schedule"), QStringLiteral("-"));
    QTest::mouseClick(action(press), Qt::LeftButton);
    if (press == u"Delete")
        QTest::mouseClick(m_fixture->find<QPushButton>(QStringLiteral("deleteAppointmentDialogOkButton")),
                          Qt::LeftButton);
    // The refusal comes as an error dialog while the details stay open and no PUT is sent.
    QTRY_VERIFY(m_fixture->top<ErrorDialog>());
    QCOMPARE(m_fixture->top<ErrorDialog>()->text(), QStringLiteral("Não foi possível realizar o cadastro!"));
    QVERIFY(m_details);
    // Waits briefly so a late PUT would have had time to be recorded.
    QTest::qWait(50);
    QVERIFY(m_fixture->server.requestsTo("PUT", "/appointments/5").isEmpty());
}

void TestAppointmentDetails::timesWithoutZoneReadAsTheCalendarReadsThem_data()
{
    QTest::addColumn<QString>("startedAt");
    QTest::addColumn<QString>("endedAt");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sentStart");
    QTest::addColumn<QString>("sentEnd");
    // Times without a zone are read as UTC: 13:00 shows as 10:00 and goes back with a Z suffix.
    QTest::newRow("no zone, with milliseconds") << "2024-05-10T13:00:00.000" << "2024-05-10T14:30:00.000"
                                                << "10/05/2024 10:00 - 11:30" << "2024-05-10T13:00:00.000Z"
                                                << "2024-05-10T14:30:00.000Z";
    // Read as UTC, 02:00 and 03:00 fall on the previous local day, showing 23:00 - 00:00, and go
    // back with milliseconds added.
    QTest::newRow("no zone, seconds only") << "2024-05-10T02:00:00" << "2024-05-10T03:00:00"
                                           << "09/05/2024 23:00 - 00:00" << "2024-05-10T02:00:00.000Z"
                                           << "2024-05-10T03:00:00.000Z";
    // Wall-clock values that a zone with daylight saving skipped locally.
    QTest::newRow("no zone, in a local gap") << "2018-11-04T00:30:00.000" << "2018-11-04T01:30:00.000"
                                             << "03/11/2018 21:30 - 22:30" << "2018-11-04T00:30:00.000Z"
                                             << "2018-11-04T01:30:00.000Z";
    // A given offset is honoured: 10:00 at -03:00 is 13:00Z and shows as 10:00.
    QTest::newRow("zone given") << "2024-05-10T10:00:00.000-03:00" << "2024-05-10T14:00:00.000Z"
                                << "10/05/2024 10:00 - 11:00" << "2024-05-10T13:00:00.000Z"
                                << "2024-05-10T14:00:00.000Z";
}

void TestAppointmentDetails::timesWithoutZoneReadAsTheCalendarReadsThem()
{
    QFETCH(QString, startedAt);
    QFETCH(QString, endedAt);
    QFETCH(QString, shown);
    QFETCH(QString, sentStart);
    QFETCH(QString, sentEnd);
    const Json appointment = detailsAppointment("SCHEDULED", startedAt.toStdString(), endedAt.toStdString());
    // The calendar's own reading of the same appointment must give the text the dialog shows, so
    // the two views agree.
    const std::optional<CalendarEntry> entry = CalendarEntries::entryFor(
        AppoitmentModel::fromJson(appointment), {}, std::nullopt, QDateTime::currentDateTimeUtc());
    QVERIFY(entry);
    QCOMPARE(entry->start.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" - ")
                 + entry->end.toString(QStringLiteral("HH:mm")),
             shown);
    // Answered at once, unlike the held reply in the status test, so the confirm completes.
    m_fixture->server.onJson(QStringLiteral("PUT"), QStringLiteral("/appointments/5"), 200, Json::object());
    open(appointment);
    QCOMPARE(line("Schedule"), shown);
    QTest::mouseClick(action(QStringLiteral("Confirm")), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server.requestsTo("PUT", "/appointments/5").size(), 1);
    // Only the two times are checked here; the full body is covered by the status test.
    const Json sent = Json::parse(m_fixture->server.requestsTo("PUT", "/appointments/5").first().bodyText().toStdString());
    QCOMPARE(QString::fromStdString(sent["appointment"]["started_at"].get<std::string>()), sentStart);
    QCOMPARE(QString::fromStdString(sent["appointment"]["ended_at"].get<std::string>()), sentEnd);
}

void TestAppointmentDetails::editOpensTheFormOnTheWallClock()
{
    // A cancelled appointment still offers Edit; 01:00Z and 02:00Z are 22:00 and 23:00 on the
    // previous local day.
    open(detailsAppointment("CANCELED", "2024-05-10T01:00:00.000Z", "2024-05-10T02:00:00.000Z"));
    QTest::mouseClick(action(QStringLiteral("Edit")), Qt::LeftButton);
    auto *form = m_fixture->top<AppointmentNew>();
    QVERIFY(form);
    // The form opens on local wall-clock times, not on the UTC values.
    QCOMPARE(form->start().toString(QStringLiteral("yyyy-MM-dd HH:mm")), QStringLiteral("2024-05-09 22:00"));
    QCOMPARE(form->end().toString(QStringLiteral("yyyy-MM-dd HH:mm")), QStringLiteral("2024-05-09 23:00"));
    // The form opens over the details, which stay underneath.
    QVERIFY(m_details);
}

void TestAppointmentDetails::historyOpensOverTheDetails()
{
    // Two answers for one path: the test relies on the first request getting the 500 and the
    // second the 200.
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/appointments/5/history"), 500,
                             {{"messages", "falhou"}});
    m_fixture->server.onJson(QStringLiteral("GET"), QStringLiteral("/appointments/5/history"), 200,
                             Json::array({{{"id", 1}, {"user_name", "Ana"}, {"changes_to_text", "<p><b>Criado</b></p>"},
                                           {"created_at", "2024-05-01T10:20:00.000Z"}}}));
    open(detailsAppointment("SCHEDULED", "2024-05-10T13:00:00.000Z"));
    QTest::mouseClick(action(QStringLiteral("History")), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server.requestsTo("GET", "/appointments/5/history").size(), 1);
    // A click while that fetch is under way is ignored; once it has failed,
    // opening nothing, the details stay on top and a click fetches again.
    QTRY_VERIFY((QTest::mouseClick(action(QStringLiteral("History")), Qt::LeftButton),
                 m_fixture->server.requestsTo("GET", "/appointments/5/history").size() == 2));
    // Exactly two fetches: the failed one and the retry.
    QCOMPARE(m_fixture->server.requestsTo("GET", "/appointments/5/history").size(), 2);
    QTRY_VERIFY(m_fixture->top<HistoryModal>());
    // The history rows are filled from the 200 answer.
    QVERIFY(m_fixture->top<HistoryModal>()->findChild<QWidget *>(QStringLiteral("historyRow0")));
}

void TestAppointmentDetails::newSaleOpensTheCounterOverTheDetails()
{
    open(detailsAppointment("CONFIRMED", "2024-05-10T13:00:00.000Z"));
    const int routesBefore = m_fixture->navigator().count();
    QTest::mouseClick(action(QStringLiteral("NewSale")), Qt::LeftButton);
    // Sale entry lives on the home page, in section 0.
    QTRY_VERIFY(qobject_cast<HomePage *>(m_fixture->navigator().currentPage()));
    QCOMPARE(qobject_cast<HomePage *>(m_fixture->navigator().currentPage())->sectionIndex(), 0);
    // The home page is pushed on top, and the details remain below it instead of being replaced.
    QVERIFY(m_fixture->navigator().count() > routesBefore);
    QVERIFY(m_details);
    // Starting a sale does not change the appointment's status.
    QVERIFY(m_fixture->server.requestsTo("PUT", "/appointments/5").isEmpty());
}

void TestAppointmentDetails::fetchFailureSaysErro()
{
    scriptAppointmentBackOffice(m_fixture->server, Json::array({detailsAppointment("SCHEDULED", "x")}));
    // Appointment 6 is not in the scripted list, so the lookup fails even though the request
    // itself succeeds.
    m_details = qobject_cast<AppointmentDetails *>(Routes::appointmentDetails(6)); // no such appointment
    m_fixture->navigator().showDialog(m_details);
    // The error label takes the place of the detail lines, so waiting for it marks the end of
    // loading.
    QTRY_VERIFY(m_details->findChild<QLabel *>(QStringLiteral("appointmentDetailsError")));
    QCOMPARE(m_details->title(), QStringLiteral("Erro"));
    QCOMPARE(m_details->findChild<QLabel *>(QStringLiteral("appointmentDetailsError"))->text(),
             QStringLiteral("Ocorreu um erro ao buscar os appointments."));
    // The error view offers a close button that closes the dialog.
    QTest::mouseClick(m_details->findChild<QPushButton *>(QStringLiteral("appointmentDetailsCloseButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(!m_details);
}

void TestAppointmentDetails::lateAnswersReachNoClosedDialog()
{
    // Held so the dialog can be closed while its appointments fetch is still waiting.
    FakeBackOffice::Reply held = FakeBackOffice::Reply::with(
        200, QByteArray::fromStdString(Json{{"appointments", {detailsAppointment("SCHEDULED", "x")}}}.dump()));
    held.held = true;
    m_fixture->server.on(QStringLiteral("GET"), QStringLiteral("/appointments"), held);
    const int routesBefore = m_fixture->navigator().count();
    m_details = qobject_cast<AppointmentDetails *>(Routes::appointmentDetails(5));
    m_fixture->navigator().showDialog(m_details);
    // The fetch has reached the server before the dialog is closed.
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    m_fixture->navigator().back();
    QTRY_VERIFY(!m_details);
    // Exactly one reply was waiting, and it is delivered only after the dialog has gone.
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    // Gives the late answer time to be handled.
    QTest::qWait(200);
    // The late answer neither reopened the dialog nor pushed another route.
    QCOMPARE(m_fixture->navigator().count(), routesBefore);
    // No users request was made at any point, so the late appointments answer started no follow-up
    // fetch.
    QVERIFY(m_fixture->server.requestsTo("GET", "/private/v1/users/list").isEmpty());
}

PDV_TEST_MAIN(TestAppointmentDetails)
#include "tst_appointment_details.moc"
