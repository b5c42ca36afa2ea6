// What the sales list costs with 1,000 sales of one day: from the back
// office's answer (held, then released) to the first page drawn, and each
// page turn until it is drawn, offscreen.
// Usage: bench_sales_list [sales] [runs]
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include "../bench_screen.h"
#include "app/routes/app_routes.h"
#include "app/views/sales/sales_show.h"
#include "app/widgets/paged_table.h"
#include "support/shell_fixture.h"

namespace {

// Status is chosen with the divisor 10 checked first: id 30 is CANCELED, id 9 is ISSUED and id 7
// is DONE. Odd ids carry a customer object and even ids a null one. Every 7th sale has an item
// priced 0.0, and every 5th used points.
Json salesOfOneDay(int count)
{
    Json sales = Json::array();
    for (int id = 1; id <= count; ++id) {
        const char *status = id % 10 == 0 ? "CANCELED" : (id % 3 == 0 ? "ISSUED" : "DONE");
        sales.push_back({{"id", id},
                         {"status", status},
                         {"created_at", "2024-05-01T14:03:00.000Z"},
                         {"total", "59.9"},
                         {"discount", "0.0"},
                         {"customer", id % 2 ? Json{{"short_name", "Maria Silva"}} : Json()},
                         {"salesman", {{"id", 3 + id % 4}, {"name", "Ana Souza"}}},
                         {"cashier", {{"id", 7}}},
                         {"sale_items", Json::array({{{"qty", "1"}, {"price", id % 7 ? "59.9" : "0.0"},
                                                      {"used_points", id % 5 == 0 ? 1 : 0}}})}});
    }
    // Wraps the list as content.sales, the shape served for the sales list request.
    return {{"content", {{"sales", sales}}}};
}

} // namespace

int main(int argc, char **argv)
{
    Bench::OffscreenApplication app(argc, argv);
    const int count = app.argument(1, 1000);
    const int runs = app.argument(2, 10);
    QTextStream out(stdout);

    // The users list is answered with an empty list, and cashierID is stored before the shell
    // opens.
    ShellFixture fixture;
    fixture.server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), 200,
                          {{"content", Json::array()}});
    ShellFixture::write("cashierID", 7);
    fixture.open();
    FakeBackOffice::Reply answer =
        FakeBackOffice::Reply::with(200, QByteArray::fromStdString(salesOfOneDay(count).dump()));
    // A held reply waits until releaseHeld, so the clock starts at the moment the answer is let
    // through and not at the request.
    answer.held = true;
    fixture.server.on(QStringLiteral("GET"), QStringLiteral("/private/v1/sales/list"), answer);

    std::vector<double> firstPage;
    std::vector<double> pageTurns;
    for (int run = 0; run < runs; ++run) {
        // Each run replaces the whole route stack with section 1, which builds a fresh sales
        // screen that asks for its list again.
        fixture.navigator().replaceAll(Routes::section(1));
        // The list of the run before goes before the new one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SalesShow *screen = fixture.window->findChild<SalesShow *>();
        // The run goes on only if the screen exists and exactly one request is waiting on the held
        // reply.
        if (!screen || !QTest::qWaitFor([&fixture] { return fixture.server.heldCount() == 1; })) {
            QTextStream(stderr) << "the sales list asked nothing\n";
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        fixture.server.releaseHeld();
        // Waits up to 10 s until the model holds every sale. The timing therefore covers parsing
        // the answer and filling the model.
        if (!QTest::qWaitFor([screen, count] { return screen->model()->rowCount() == count; }, 10000)) {
            QTextStream(stderr) << "the sales list does not show " << count << " sales\n";
            return 1;
        }
        // A forced repaint puts the paint itself inside the measured time.
        fixture.window->repaint();
        firstPage.push_back(Bench::elapsedMs(clock));

        PagedTable *table = screen->table();
        // Turns from page 1 up to the last page, each timed through setPage, repaint and the
        // events that follow. With a single page, no turns are recorded.
        for (int page = 1; page < table->pageCount(); ++page) {
            clock.restart();
            table->setPage(page);
            fixture.window->repaint();
            QCoreApplication::processEvents();
            pageTurns.push_back(Bench::elapsedMs(clock));
        }
    }
    // Holds one figure per completed run, so its size equals runs.
    out << QStringLiteral("%1 sales, answer to first page drawn, %2 runs: median %3 ms, p95 %4 ms\n")
               .arg(count)
               .arg(firstPage.size())
               .arg(Bench::median(firstPage), 0, 'f', 2)
               .arg(Bench::p95(firstPage), 0, 'f', 2);
    out << QStringLiteral("page turn, %1 turns: median %2 ms, p95 %3 ms\n")
               .arg(pageTurns.size())
               .arg(Bench::median(pageTurns), 0, 'f', 2)
               .arg(Bench::p95(pageTurns), 0, 'f', 2);
    return 0;
}
