// What the calendar's month view costs with 500 appointments spread over the
// six weeks it shows: from the back office's answer (held, then released) to
// the month drawn, offscreen: to the end of the event loop's first paint that
// shows the new appointments. Each run is a press of "Atualizar"; the first,
// which also fetches the professionals, is timed apart.
// Usage: bench_calendar_month [appointments] [runs]
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <functional>

#include "../bench_screen.h"
#include "app/routes/app_routes.h"
#include "app/views/schedule/professionals_panel.h"
#include "app/views/schedule/schedule_screen.h"
#include "support/shell_fixture.h"

namespace {

const QString kAppointments = QStringLiteral("/appointments");

Json appointmentsOverSixWeeks(int count)
{
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).date();
    const QDate first = QDate(today.year(), today.month(), 1).addDays(-7);
    const char *const statuses[] = {"SCHEDULED", "CONFIRMED", "SCHEDULED", "CANCELED"};
    Json appointments = Json::array();
    for (int id = 1; id <= count; ++id) {
        const QDateTime start(first.addDays(id % 42), QTime(8 + id % 12, (id % 2) * 30), Qt::UTC);
        appointments.push_back({{"id", id},
                                {"customer_name", "Maria Souza"},
                                {"professional_id", id % 3 == 0 ? Json() : Json(10 + id % 2)},
                                {"status", statuses[id % 4]},
                                {"started_at", start.toString(Qt::ISODateWithMs).toStdString()},
                                {"ended_at", start.addSecs(2700).toString(Qt::ISODateWithMs).toStdString()},
                                {"created_at", "2024-03-01T10:00:00.000Z"}});
    }
    return {{"appointments", appointments}};
}

Json twoProfessionals()
{
    return {{"content", Json::array({{{"id", 10}, {"name", "Ana Lima"}, {"profile", "PROFESSIONAL"}, {"avatar_url", ""}},
                                     {{"id", 11}, {"name", "Bruno Reis"}, {"profile", "PROFESSIONAL"}, {"avatar_url", ""}},
                                     {{"id", 12}, {"name", "Carla Dias"}, {"profile", "SALESMAN"}}})}};
}

// Notes the end of the window's first paint (one pass of the repaint, all the
// widgets it paints) that shows the new appointments, once shown() holds.
class FirstPaintClock : public Bench::OffscreenApplication
{
public:
    using Bench::OffscreenApplication::OffscreenApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool handled = Bench::OffscreenApplication::notify(receiver, event);
        if (!shown || paintedAt >= 0)
            return handled;
        if (type == QEvent::Paint && shown()) {
            lastPaintEnd = clock.nsecsElapsed();
            sawPaint = true;
        } else if (type == QEvent::UpdateRequest && sawPaint) {
            // The repaint pass that painted them is over.
            paintedAt = lastPaintEnd;
        }
        return handled;
    }

    void expect(std::function<bool()> done)
    {
        shown = std::move(done);
        sawPaint = false;
        lastPaintEnd = paintedAt = -1;
    }

    QElapsedTimer clock;
    std::function<bool()> shown;
    bool sawPaint = false;
    qint64 lastPaintEnd = -1;
    qint64 paintedAt = -1;
};

// Runs the event loop until done() holds, waking as soon as an event arrives
// (not on a polling step), for at most ten seconds.
template<typename Done>
bool runUntil(Done done)
{
    QTimer heartbeat;
    heartbeat.start(20);
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    FirstPaintClock app(argc, argv);
    app.clock.start();
    const int count = app.argument(1, 500);
    const int runs = app.argument(2, 20);
    QTextStream out(stdout);

    ShellFixture fixture;
    fixture.server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), 200, twoProfessionals());
    fixture.open();
    // Runs answer in turn with all appointments and with one fewer, so each
    // applied load is told by its size.
    const Json all = appointmentsOverSixWeeks(count);
    const Json fewer = appointmentsOverSixWeeks(count - 1);
    const auto shownOf = [](const Json &answer) {
        qsizetype shown = 0;
        for (const Json &a : answer["appointments"])
            shown += a["status"] != "CANCELED";
        return shown;
    };
    const auto scriptRun = [&fixture](const Json &answer) {
        FakeBackOffice::Reply reply = FakeBackOffice::Reply::with(200, QByteArray::fromStdString(answer.dump()));
        reply.held = true;
        fixture.server.on(QStringLiteral("GET"), kAppointments, reply);
    };
    scriptRun(all);

    fixture.navigator().replaceAll(Routes::section(3));
    auto *screen = fixture.window->findChild<ScheduleScreen *>();
    if (!screen) {
        QTextStream(stderr) << "no calendar on screen\n";
        return 1;
    }
    screen->tabs()->setCurrentIndex(2);

    std::vector<double> loads;
    double firstLoad = 0;
    for (int run = 0; run <= runs; ++run) {
        const Json &answer = run % 2 ? fewer : all;
        if (run > 0) {
            fixture.server.clearScript();
            scriptRun(answer);
            screen->panel()->refreshButton()->click();
        }
        if (!runUntil([&fixture] { return fixture.server.heldCount() == 1; })) {
            QTextStream(stderr) << "the calendar asked nothing\n";
            return 1;
        }
        const qsizetype expected = shownOf(answer);
        app.expect([screen, expected] { return screen->calendarEntries().size() == expected; });
        const qint64 start = app.clock.nsecsElapsed();
        fixture.server.releaseHeld();
        if (!runUntil([&app] { return app.paintedAt >= 0; })) {
            QTextStream(stderr) << "the calendar does not show " << expected << " appointments\n";
            return 1;
        }
        const double ms = double(app.paintedAt - start) / 1e6;
        app.expect(nullptr);
        if (run == 0)
            firstLoad = ms;
        else
            loads.push_back(ms);
    }
    out << QStringLiteral("%1 appointments (%2 shown), first load with the professionals: %3 ms\n")
               .arg(count)
               .arg(shownOf(all))
               .arg(firstLoad, 0, 'f', 2);
    out << QStringLiteral("answer to month drawn, %1 runs: median %2 ms, p95 %3 ms\n")
               .arg(loads.size())
               .arg(Bench::median(loads), 0, 'f', 2)
               .arg(Bench::p95(loads), 0, 'f', 2);
    return 0;
}
