/*
 * Drives the appointment dialog through the shell fixture and a scripted fake back office. The
 * tests check its captions, icons, duration list and validation, and the JSON it sends on create
 * and edit. Each test gets a fresh fixture from init, holding an auth token and the default
 * back-office script. open builds the dialog through its route, shows it and waits until both
 * choice lists have loaded. Tests then set widgets by object name, submit, and read the recorded
 * requests; several register extra replies, some held until released, to control when an answer
 * arrives, while MachineZone swaps the process zone for one data row.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <ctime>

#include "app/routes/app_routes.h"
#include "app/views/appointments/appointment_new.h"
#include "app/views/appointments/filter_duration.h"
#include "app/views/appointments/filter_time.h"
#include "app/views/appointments/time_picker_dialog.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/bounded_date_picker.h"
#include "app/widgets/day_field.h"
#include "app/widgets/icons.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"
#include "appointment_dialogs/appointment_answers.h"
#include "support/shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Runs the rest of a test with the machine's zone set to zone (none keeps it).
class MachineZone
{
public:
    // Saves TZ before any change so the destructor can put it back. An empty zone leaves the
    // environment untouched, and the destructor then does nothing.
    explicit MachineZone(const QByteArray &zone) : m_before(qgetenv("TZ"))
    {
        if (zone.isEmpty())
            return;
        m_set = true;
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ; without it, local-time conversions would keep using
        // the old zone.
        tzset();
    }
    ~MachineZone()
    {
        if (!m_set)
            return;
        qputenv("TZ", m_before);
        tzset();
    }

private:
    QByteArray m_before;
    // Set only once TZ was changed, so an object made with an empty zone restores nothing.
    bool m_set = false;
};

// Builds the body the form is expected to send. Professional 7 and service 3 are the ids the tests
// choose, status is always SCHEDULED, and a missing customer becomes a JSON null rather than an
// absent key.
Json formBody(std::optional<qint64> customerId, const char *note, const char *start, const char *end)
{
    return {{"appointment",
             {{"professional_id", 7},
              {"note", note},
              {"customer_id", customerId ? Json(*customerId) : Json()},
              {"status", "SCHEDULED"},
              {"service_id", 3},
              {"started_at", start},
              {"ended_at", end}}}};
}

// The appointment to edit. Id 5 selects the /appointments/5 route, and its 40-minute span matches
// no duration choice. Its CANCELED status is expected to come back as SCHEDULED, and its 01:00Z
// start is 22:00 of May 9 at three hours behind UTC.
AppoitmentModel editedAppointment()
{
    AppoitmentModel a;
    a.id = 5;
    a.customerId = 11;
    a.customerName = QStringLiteral("Carla");
    a.professionalId = 7;
    a.serviceId = 3;
    a.status = QStringLiteral("CANCELED");
    a.startedAt = QStringLiteral("2024-05-10T01:00:00.000Z");
    a.endedAt = QStringLiteral("2024-05-10T01:40:00.000Z");
    return a;
}

} // namespace

class TestAppointmentForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offersTheBookableDurations();
    void captionsShowWhole_data();
    void captionsShowWhole();
    void fieldsShowTheirGlyphs_data();
    void fieldsShowTheirGlyphs();
    void sendsTheWallClockTimes_data();
    void sendsTheWallClockTimes();
    void onlyTheFirstValidSubmitSends();
    void aSubmitMissingOneChoiceSendsNothing_data();
    void aSubmitMissingOneChoiceSendsNothing();
    void failureKeepsTheFormFilledAndSuccessClosesAll();
    void pickerRemovalSendsNoCustomer();
    void sendsNothingBeforeTheListsArrive();

private:
    AppointmentNew *open(QDateTime date, std::optional<AppoitmentModel> appointment = std::nullopt);
    void chooseListed();
    QPushButton *submitButton() const;

    // Rebuilt in init and destroyed in cleanup, so no server script, reply or route carries over
    // from one test to the next.
    std::unique_ptr<ShellFixture> m_fixture;
    // A QPointer, so tests can check whether the dialog was deleted, as it is after a successful
    // save.
    QPointer<AppointmentNew> m_form;
};

void TestAppointmentForm::init()
{
    m_fixture = std::make_unique<ShellFixture>();
    m_fixture->open();
    ShellFixture::write("authToken", "token-1");
    // Installs the default list replies; sendsNothingBeforeTheListsArrive clears them to hold its
    // own.
    scriptAppointmentBackOffice(m_fixture->server);
}

void TestAppointmentForm::cleanup()
{
    m_fixture.reset();
}

AppointmentNew *TestAppointmentForm::open(QDateTime date, std::optional<AppoitmentModel> appointment)
{
    m_form = qobject_cast<AppointmentNew *>(Routes::appointmentNew(date, std::move(appointment)));
    // Showing the dialog puts it on the navigator, and later checks compare it with top().
    m_fixture->navigator().showDialog(m_form);
    auto *professional = m_form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional"));
    auto *service = m_form->findChild<QComboBox *>(QStringLiteral("appointmentService"));
    // Only users who perform services are offered.
    [&] { QTRY_COMPARE(professional->count(), 2); }();
    [&] { QTRY_COMPARE(service->count(), 2); }();
    return m_form;
}

void TestAppointmentForm::chooseListed()
{
    // Index 1 is the listed entry; index 0 is the no-choice entry that validation rejects.
    m_form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional"))->setCurrentIndex(1);
    m_form->findChild<QComboBox *>(QStringLiteral("appointmentService"))->setCurrentIndex(1);
}

QPushButton *TestAppointmentForm::submitButton() const
{
    return m_form->findChild<QPushButton *>(QStringLiteral("appointmentSubmitButton"));
}

void TestAppointmentForm::offersTheBookableDurations()
{
    const QList<int> &choices = FilterDuration::choices();
    // Worked through: 30 steps of 15 ending with 450 at index 29 start at 450 - 29*15 = 15. So the
    // list runs from 15 to 450 by quarters, then adds the 13 values below, 43 in all.
    QCOMPARE(choices.size(), 43);
    QCOMPARE(choices.at(29), 450);
    QCOMPARE(choices.mid(30), (QList<int>{480, 495, 510, 540, 555, 570, 600, 615, 630, 660, 675, 690, 720}));
    for (int i = 1; i < 30; ++i)
        QCOMPARE(choices.at(i) - choices.at(i - 1), 15);
    // Minutes are shown as hours:minutes, so 75 becomes 01:15 and 720 becomes 12:00.
    QCOMPARE(FilterDuration::text(75), QStringLiteral("01:15"));
    QCOMPARE(FilterDuration::text(720), QStringLiteral("12:00"));
    open(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    auto *duration = m_form->findChild<QComboBox *>(QStringLiteral("appointmentFilterDurationCombo"));
    QCOMPARE(duration->count(), 43);
    // A new appointment starts with 30 minutes, the second choice.
    QCOMPARE(duration->currentText(), QStringLiteral("00:30"));
}

void TestAppointmentForm::captionsShowWhole_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("date") << "appointmentFilterDateLabel" << "Data de Agendamento";
    QTest::newRow("time") << "appointmentFilterTimeLabel" << "Horário de Agendamento";
    QTest::newRow("duration") << "appointmentFilterDurationLabel" << "Duração do Agendamento";
}

void TestAppointmentForm::captionsShowWhole()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    open(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    auto *label = m_form->findChild<QLabel *>(caption);
    QVERIFY(label);
    // Sizes are only final once the dialog is shown, so the test waits for visibility before
    // measuring.
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    // The text laid out at the caption's width needs no more room than it has.
    const QRect box = label->contentsRect();
    const QRect needed =
        QFontMetrics(label->font()).boundingRect(QRect(0, 0, box.width(), 10000), Qt::TextWordWrap, text);
    QVERIFY2(needed.width() <= box.width() && needed.height() <= box.height(),
             qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                            .arg(needed.width()).arg(needed.height()).arg(box.width()).arg(box.height())));
}

void TestAppointmentForm::fieldsShowTheirGlyphs_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("glyph");
    QTest::newRow("date") << "appointmentFilterDateButton" << int(Icons::Glyph::DateRange);
    QTest::newRow("time") << "appointmentFilterTimeButton" << int(Icons::Glyph::Schedule);
    QTest::newRow("end time") << "appointmentEndTime" << int(Icons::Glyph::Schedule);
}

void TestAppointmentForm::fieldsShowTheirGlyphs()
{
    QFETCH(QString, field);
    QFETCH(int, glyph);
    open(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    auto *widget = m_form->findChild<QWidget *>(field);
    QVERIFY(widget);
    QIcon icon;
    // A push button carries its icon directly, while a line edit shows it through its first
    // action, so both are tried. If neither applies, the null icon fails the comparison.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        icon = button->icon();
    else if (!widget->actions().isEmpty())
        icon = widget->actions().first()->icon();
    // Both images are converted to ARGB32 so the comparison sees pixels rather than differing
    // storage formats.
    const QImage expected =
        Icons::pixmap(Icons::Glyph(glyph), AppTheme::primary(), 18).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32), expected);
}

void TestAppointmentForm::sendsTheWallClockTimes_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QDateTime>("opensAt");
    QTest::addColumn<QDate>("pickDate");
    QTest::addColumn<QTime>("pickTime");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("endText");
    // The note is empty in every row, so only the customer, start and end vary.
    const auto body = [](std::optional<qint64> customer, const char *start, const char *end) {
        return QString::fromStdString(formBody(customer, "", start, end).dump());
    };
    // Created in UTC yet expected on the wire as 09:00 with no Z suffix, so the form sends the
    // chosen clock time without any zone shift.
    const QDateTime nineAm(QDate(2024, 5, 10), QTime(9, 0), Qt::UTC);
    const QString create = QStringLiteral("/appointments");
    const QString edit = QStringLiteral("/appointments/5");
    // An invalid date or time, or an empty duration, skips that step. This row therefore submits
    // the slot as opened, with the 30-minute default.
    QTest::newRow("slot as it is") << QByteArray() << false << nineAm << QDate() << QTime() << QString() << create
                                   << body({}, "2024-05-10T09:00:00.000", "2024-05-10T09:30:00.000") << "09:30";
    QTest::newRow("new day keeps the time") << QByteArray() << false << nineAm << QDate(2024, 6, 1) << QTime()
                                            << QString() << create
                                            << body({}, "2024-06-01T09:00:00.000", "2024-06-01T09:30:00.000")
                                            << "09:30";
    // 23:00 plus 01:15 passes midnight, so the end date rolls to May 11 and the end field shows
    // 00:15.
    QTest::newRow("across midnight ends the next day")
        << QByteArray() << false << nineAm << QDate() << QTime(23, 0) << "01:15" << create
        << body({}, "2024-05-10T23:00:00.000", "2024-05-11T00:15:00.000") << "00:15";
    // In New York, 02:30 on that day falls in the spring-forward gap. The body still carries 02:30
    // to 03:30, so the machine zone does not move the wall time.
    QTest::newRow("machine in a daylight-saving gap")
        << QByteArray("America/New_York") << false << QDateTime(QDate(2024, 3, 10), QTime(2, 30), Qt::UTC) << QDate()
        << QTime() << "01:00" << create << body({}, "2024-03-10T02:30:00.000", "2024-03-10T03:30:00.000") << "03:30";
    // 22:00 plus three hours still ends at 01:00 on May 11 while the machine sits far east of UTC.
    QTest::newRow("machine far east, booking past its midnight")
        << QByteArray("Asia/Tokyo") << false << nineAm << QDate() << QTime(22, 0) << "03:00" << create
        << body({}, "2024-05-10T22:00:00.000", "2024-05-11T01:00:00.000") << "01:00";
    // 01:00Z is 22:00 of the day before on the unit's clock; 40 minutes is no choice of the list.
    QTest::newRow("edit keeps its own duration and goes back scheduled")
        << QByteArray() << true << QDateTime() << QDate() << QTime() << QString() << edit
        << body(11, "2024-05-09T22:00:00.000", "2024-05-09T22:40:00.000") << "22:40";
    // 23:30 plus the kept 40 minutes ends at 00:10 on May 10.
    QTest::newRow("edit moved across midnight")
        << QByteArray() << true << QDateTime() << QDate() << QTime(23, 30) << QString() << edit
        << body(11, "2024-05-09T23:30:00.000", "2024-05-10T00:10:00.000") << "00:10";
    // Picking 00:45 replaces the kept 40 minutes, giving 21:00 to 21:45.
    QTest::newRow("edit in a daylight-saving zone")
        << QByteArray("Europe/Berlin") << true << QDateTime() << QDate() << QTime(21, 0) << "00:45" << edit
        << body(11, "2024-05-09T21:00:00.000", "2024-05-09T21:45:00.000") << "21:45";
}

void TestAppointmentForm::sendsTheWallClockTimes()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, editing);
    QFETCH(QDateTime, opensAt);
    QFETCH(QDate, pickDate);
    QFETCH(QTime, pickTime);
    QFETCH(QString, duration);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, endText);
    // Made before the form opens, so every time conversion in the row runs in the row's zone; the
    // old zone comes back when the test returns.
    MachineZone machine(zone);
    // Both routes answer 200, so create and edit rows alike complete.
    m_fixture->server.onJson(QStringLiteral("POST"), QStringLiteral("/appointments"), 200, Json::object());
    m_fixture->server.onJson(QStringLiteral("PUT"), QStringLiteral("/appointments/5"), 200, Json::object());
    if (editing) {
        // As the details open it: the start on the unit's wall clock.
        opensAt = QDateTime(QDate(2024, 5, 9), QTime(22, 0), Qt::OffsetFromUTC, -3 * 3600);
        open(opensAt, editedAppointment());
        QCOMPARE(m_form->title(), QStringLiteral("Editar Agendamento"));
        QCOMPARE(m_form->findChild<QLineEdit *>(QStringLiteral("appointmentCustomer"))->text(), QStringLiteral("Carla"));
        QCOMPARE(m_form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional"))->currentIndex(), 1);
        QCOMPARE(m_form->findChild<QComboBox *>(QStringLiteral("appointmentService"))->currentIndex(), 1);
        // -1 because the 40-minute span has no entry, yet the end field still shows it, as the
        // edit rows expect.
        QCOMPARE(m_form->findChild<QComboBox *>(QStringLiteral("appointmentFilterDurationCombo"))->currentIndex(), -1);
        QCOMPARE(m_form->findChild<QPlainTextEdit *>(QStringLiteral("appointmentNote"))->toPlainText(), QString());
        QCOMPARE(submitButton()->text(), QStringLiteral("EDITAR"));
    } else {
        open(opensAt);
        QCOMPARE(m_form->title(), QStringLiteral("Novo Agendamento"));
        chooseListed();
    }
    if (pickDate.isValid()) {
        // selectDate opens the picker, and pick stands in for the user's choice in it.
        auto *picker = qobject_cast<BoundedDatePicker *>(
            m_form->findChild<DayField::FilterDate *>(QStringLiteral("appointmentFilterDate"))->selectDate());
        QVERIFY(picker);
        picker->pick(pickDate);
    }
    if (pickTime.isValid()) {
        auto *picker = qobject_cast<TimePickerDialog *>(
            m_form->findChild<FilterTime *>(QStringLiteral("appointmentFilterTime"))->selectTime());
        QVERIFY(picker);
        picker->pick(pickTime);
    }
    if (!duration.isEmpty()) {
        auto *combo = m_form->findChild<QComboBox *>(QStringLiteral("appointmentFilterDurationCombo"));
        const int index = combo->findText(duration);
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which only user interaction emits, so it
        // is emitted by hand for the form to react as to a user's choice.
        emit combo->activated(index);
    }
    // The end field is checked before submitting, so a wrong displayed end can be told apart from
    // a wrong sent one.
    QCOMPARE(m_form->findChild<QLineEdit *>(QStringLiteral("appointmentEndTime"))->text(), endText);
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server.requestsTo(editing ? "PUT" : "POST", path).size(), 1);
    // Compared as text, so key order and number format must match formBody's dump exactly.
    QCOMPARE(m_fixture->server.requestsTo(editing ? "PUT" : "POST", path).first().bodyText(), body);
}

void TestAppointmentForm::onlyTheFirstValidSubmitSends()
{
    // A held reply keeps the POST unanswered until releaseHeld, so the form stays saving while the
    // repeated submits happen.
    FakeBackOffice::Reply held = FakeBackOffice::Reply::with(200, "{}");
    held.held = true;
    m_fixture->server.on(QStringLiteral("POST"), QStringLiteral("/appointments"), held);
    open(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    // The first submit has nothing chosen: both errors show and, after a short wait, no request
    // has gone out.
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("appointmentProfessionalError"))->text(),
             QStringLiteral("Por favor, selecione um profissional."));
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("appointmentServiceError"))->text(),
             QStringLiteral("Por favor, selecione um serviço."));
    QTest::qWait(50);
    QVERIFY(m_fixture->server.requestsTo("POST", "/appointments").isEmpty());

    chooseListed();
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QVERIFY(m_form->isSaving());
    // A second click and a Return key press while saving must not send again.
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTest::keyClick(m_form, Qt::Key_Return);
    // heldCount reaching 1 shows the request arrived; the extra wait gives any duplicate time to
    // show up before counting.
    QTRY_COMPARE(m_fixture->server.heldCount(), 1);
    QTest::qWait(100);
    QCOMPARE(m_fixture->server.requestsTo("POST", "/appointments").size(), 1);
    // The form stays on top until its answer comes.
    QCOMPARE(m_fixture->navigator().top(), m_form.data());
    QCOMPARE(m_fixture->server.releaseHeld(), 1);
    // Releasing the answer lets the save finish, and the success card takes the top.
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
}

void TestAppointmentForm::aSubmitMissingOneChoiceSendsNothing_data()
{
    QTest::addColumn<bool>("professional");
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("editing");
    QTest::newRow("new, no service") << true << false << false;
    QTest::newRow("new, no professional") << false << true << false;
    // The edited appointment fills both lists, so this row proves that setting the service back to
    // none is caught as well.
    QTest::newRow("edit, service set back to none") << true << false << true;
}

void TestAppointmentForm::aSubmitMissingOneChoiceSendsNothing()
{
    QFETCH(bool, professional);
    QFETCH(bool, service);
    QFETCH(bool, editing);
    m_fixture->server.onJson(QStringLiteral("POST"), QStringLiteral("/appointments"), 200, Json::object());
    m_fixture->server.onJson(QStringLiteral("PUT"), QStringLiteral("/appointments/5"), 200, Json::object());
    if (editing)
        open(QDateTime(QDate(2024, 5, 9), QTime(22, 0)), editedAppointment());
    else
        open(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    auto *professionals = m_form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional"));
    auto *services = m_form->findChild<QComboBox *>(QStringLiteral("appointmentService"));
    // Index 0 is the no-choice entry and index 1 the listed one.
    professionals->setCurrentIndex(professional ? 1 : 0);
    services->setCurrentIndex(service ? 1 : 0);
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QVERIFY(!m_form->isSaving());
    auto *professionalError = m_form->findChild<QLabel *>(QStringLiteral("appointmentProfessionalError"));
    auto *serviceError = m_form->findChild<QLabel *>(QStringLiteral("appointmentServiceError"));
    QCOMPARE(professionalError->text(),
             professional ? QString() : QStringLiteral("Por favor, selecione um profissional."));
    QCOMPARE(serviceError->text(), service ? QString() : QStringLiteral("Por favor, selecione um serviço."));
    // Only the missing choice's error is visible; the other stays hidden and empty.
    QCOMPARE(professionalError->isVisibleTo(m_form), !professional);
    QCOMPARE(serviceError->isVisibleTo(m_form), !service);
    QTest::qWait(100);
    QVERIFY(m_fixture->server.requestsTo("POST", "/appointments").isEmpty());
    QVERIFY(m_fixture->server.requestsTo("PUT", "/appointments/5").isEmpty());
    // A refused submit neither sends anything nor navigates away from the form.
    QCOMPARE(m_fixture->navigator().top(), m_form.data());
}

void TestAppointmentForm::failureKeepsTheFormFilledAndSuccessClosesAll()
{
    // Two replies on the same route: the test relies on the first POST getting the 500 and the
    // retry getting the 200.
    m_fixture->server.on(QStringLiteral("POST"), QStringLiteral("/appointments"),
                         FakeBackOffice::Reply::with(500, R"({"messages":"falhou"})"));
    m_fixture->server.on(QStringLiteral("POST"), QStringLiteral("/appointments"), FakeBackOffice::Reply::with(200, "{}"));
    // Counted before opening, so the final check shows the form gone and the success card added:
    // one route more than at the start.
    const int routesBefore = m_fixture->navigator().count();
    open(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    chooseListed();
    m_form->findChild<QPlainTextEdit *>(QStringLiteral("appointmentNote"))->setPlainText(QStringLiteral("Franja"));
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<ErrorDialog>());
    QCOMPARE(m_fixture->top<ErrorDialog>()->text(), QStringLiteral("Não foi possível realizar o cadastro!"));
    QVERIFY(m_form);
    // After the failure, the form leaves the saving state and keeps its choices and note, so the
    // retry needs nothing re-entered.
    QVERIFY(!m_form->isSaving());
    QCOMPARE(m_form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional"))->currentIndex(), 1);
    QCOMPARE(m_form->findChild<QPlainTextEdit *>(QStringLiteral("appointmentNote"))->toPlainText(),
             QStringLiteral("Franja"));
    // Closing the error dialog brings the form back on top.
    m_fixture->navigator().back();
    QCOMPARE(m_fixture->navigator().top(), m_form.data());

    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTRY_VERIFY(m_fixture->top<SuccessCard>());
    QCOMPARE(m_fixture->top<SuccessCard>()->text(), QStringLiteral("Agendamento concluído com sucesso!"));
    QCOMPARE(m_fixture->navigator().count(), routesBefore + 1);
    // The QPointer is null, so success deleted the form.
    QVERIFY(!m_form);
    QCOMPARE(m_fixture->server.requestsTo("POST", "/appointments").size(), 2);
    const Json sent = m_fixture->server.requestsTo("POST", "/appointments").last().json();
    // The retried request carries the note typed before the failure.
    QCOMPARE(QString::fromStdString(sent["appointment"]["note"].get<std::string>()), QStringLiteral("Franja"));
}

void TestAppointmentForm::pickerRemovalSendsNoCustomer()
{
    m_fixture->server.onJson(QStringLiteral("PUT"), QStringLiteral("/appointments/5"), 200, Json::object());
    open(QDateTime(QDate(2024, 5, 9), QTime(22, 0)), editedAppointment());
    QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("appointmentCustomerSearch")), Qt::LeftButton);
    // The picker is not a child of the form, so its remove button is looked up through the
    // fixture.
    auto *remove = m_fixture->find<QPushButton>(QStringLiteral("customerPickerRemoveButton"));
    QVERIFY(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_COMPARE(m_fixture->navigator().top(), m_form.data());
    // Removing the customer shows the counter-sale text in the field, while the sent customer_id
    // is null.
    QCOMPARE(m_form->findChild<QLineEdit *>(QStringLiteral("appointmentCustomer"))->text(), QStringLiteral("VENDA BALCÃO"));
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server.requestsTo("PUT", "/appointments/5").size(), 1);
    QVERIFY(m_fixture->server.requestsTo("PUT", "/appointments/5").first().json()["appointment"]["customer_id"].is_null());
}

// An edit submitted before the professionals and services are listed would
// send no valid choice: it is refused until they arrive and are chosen.
void TestAppointmentForm::sendsNothingBeforeTheListsArrive()
{
    // Drops the default script so both list requests can be held instead.
    m_fixture->server.clearScript();
    FakeBackOffice::Reply held;
    held.held = true;
    held.body = R"({"content": [{"id": 7, "name": "Ana", "profile": "PROFESSIONAL"}]})";
    m_fixture->server.on(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), held);
    held.body = R"({"content": [{"id": 3, "name": "Corte", "amount": "50.00"}]})";
    m_fixture->server.on(QStringLiteral("GET"), QStringLiteral("/private/v1/services/list"), held);
    m_fixture->server.onJson(QStringLiteral("PUT"), QStringLiteral("/appointments/5"), 200, Json::object());
    // Built and shown here rather than through open, which would wait for the held lists and time
    // out.
    m_form = qobject_cast<AppointmentNew *>(
        Routes::appointmentNew(QDateTime(QDate(2024, 5, 9), QTime(22, 0)), editedAppointment()));
    m_fixture->navigator().showDialog(m_form);
    // Both list requests are pending, so neither combo has a listed entry yet.
    QTRY_COMPARE(m_fixture->server.heldCount(), 2);

    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QVERIFY(!m_form->isSaving());
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("appointmentProfessionalError"))->text(),
             QStringLiteral("Por favor, selecione um profissional."));
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("appointmentServiceError"))->text(),
             QStringLiteral("Por favor, selecione um serviço."));

    // Releasing both lists lets the form select the edited appointment's professional 7 and
    // service 3, listed as Ana and Corte.
    QCOMPARE(m_fixture->server.releaseHeld(), 2);
    QTRY_COMPARE(m_form->findChild<QComboBox *>(QStringLiteral("appointmentService"))->currentText(),
                 QStringLiteral("Corte"));
    QTRY_COMPARE(m_form->findChild<QComboBox *>(QStringLiteral("appointmentProfessional"))->currentText(),
                 QStringLiteral("Ana"));
    // Still nothing sent: selecting on arrival does not submit by itself.
    QVERIFY(m_fixture->server.requestsTo("PUT", "/appointments/5").isEmpty());
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fixture->server.requestsTo("PUT", "/appointments/5").size(), 1);
    const Json sent = m_fixture->server.requestsTo("PUT", "/appointments/5").first().json()["appointment"];
    // The ids sent come from the released lists and match the edited appointment.
    QCOMPARE(sent.value("service_id", 0), 3);
    QCOMPARE(sent.value("professional_id", 0), 7);
}

// The test class is declared in this .cpp, so its meta-object code comes from the moc file
// included after it.
PDV_TEST_MAIN(TestAppointmentForm)
#include "tst_appointment_form.moc"
