// What a search costs with many results: from the back office's answer (held,
// then released) to the results drawn, offscreen, in the customer picker
// (1,000 and 10,000 customers) and the item picker (1,000 products); then,
// for the customers, the longest of the frames that scroll to the end of the
// list a page at a time, and the memory the results took.
// Usage: bench_search [runs] [customer counts...]
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include <unistd.h>

#include "../bench_screen.h"
#include "app/routes/app_routes.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/modal_sales_type.h"
#include "app/views/sales/products_list_view.h"
#include "support/shell_fixture.h"

namespace {

// The paths the fake back office answers. Each run registers its reply again after the script is
// cleared.
const QString kBenchContacts = QStringLiteral("/private/v1/contacts/list");
const QString kBenchItems = QStringLiteral("/private/v1/items/list");

QByteArray foundCustomers(int count)
{
    Json contacts = Json::array();
    for (int id = 1; id <= count; ++id) {
        // Every third customer (3, 6, 9…) has an empty tax id and no email. Odd ids have a phone,
        // so rows differ in which fields they show.
        const bool full = id % 3 != 0;
        contacts.push_back({{"id", id},
                            {"short_name", "Maria Silva " + std::to_string(id)},
                            {"federal_tax_id", full ? "123.456.789-09" : ""},
                            {"emails", full ? Json::array({{{"address", "maria@example.com"}}}) : Json::array()},
                            {"phones", id % 2 ? Json::array({{{"number", "(11) 98765-4321"}}}) : Json::array()}});
    }
    return QByteArray::fromStdString(Json{{"content", {{"contacts", contacts}}}}.dump());
}

QByteArray foundProducts(int count)
{
    Json items = Json::array();
    for (int id = 1; id <= count; ++id)
        items.push_back({{"id", id}, {"name", "Escova " + std::to_string(id)}, {"price", "10.0"}, {"available", 5}});
    return QByteArray::fromStdString(Json{{"content", items}}.dump());
}


// The resident memory, in MiB.
double residentMiB()
{
    // The second field of statm is the count of resident pages, multiplied here by the page size:
    // 25600 pages of 4096 bytes give 100 MiB. If the file cannot be read, 0 is returned.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

// The scroll area that holds the results: the biggest under the dialog.
QAbstractScrollArea *resultsScroller(QWidget *dialog)
{
    // Chooses the visible scroll area with the largest vertical range, that is, the one with the
    // most to scroll. Ties keep the first one found. Null means the scroll step below is skipped
    // and the longest frame stays 0.
    QAbstractScrollArea *best = nullptr;
    for (QAbstractScrollArea *area : dialog->findChildren<QAbstractScrollArea *>()) {
        if (area->isVisible() && (!best || area->verticalScrollBar()->maximum() > best->verticalScrollBar()->maximum()))
            best = area;
    }
    return best;
}

// Each vector gets one entry per run, and main reports their medians.
struct SearchFigures
{
    std::vector<double> firstPaint;
    std::vector<double> longestScrollFrame;
    std::vector<double> memory;
};

bool benchCustomers(ShellFixture &fixture, int count, int runs, SearchFigures &figures)
{
    FakeBackOffice::Reply answer = FakeBackOffice::Reply::with(200, foundCustomers(count));
    answer.held = true;
    for (int run = 0; run < runs; ++run) {
        // Clearing the script first leaves only the contacts route scripted for this run.
        fixture.server.clearScript();
        fixture.server.on(QStringLiteral("GET"), kBenchContacts, answer);
        auto *picker = qobject_cast<ModalSalesType *>(Routes::customerPicker(nullptr, [](std::optional<qint64>, QString) {}));
        fixture.navigator().showDialog(picker, true);
        // Typing two characters is what makes the picker send the search that the held reply
        // catches.
        QTest::keyClicks(picker->searchField(), QStringLiteral("Ma"));
        if (!QTest::qWaitFor([&fixture] { return fixture.server.heldCount() == 1; })) {
            QTextStream(stderr) << "the customer picker asked nothing\n";
            return false;
        }
        // Painting before the clock starts keeps the typing's own repaint out of the measurement.
        fixture.window->repaint();
        // Memory is sampled just before release and again after the draw, so the difference is
        // what the results added.
        const double before = residentMiB();
        QElapsedTimer clock;
        clock.start();
        fixture.server.releaseHeld();
        // Waits up to 600 s until the picker holds every customer.
        if (!QTest::qWaitFor([picker, count] { return picker->customers().size() == count; }, 600000)) {
            QTextStream(stderr) << "the customer picker does not show " << count << " customers\n";
            return false;
        }
        // What the answer posted (layout requests, deferred shows) is part of showing it.
        QCoreApplication::sendPostedEvents();
        fixture.window->repaint();
        figures.firstPaint.push_back(Bench::elapsedMs(clock));
        figures.memory.push_back(residentMiB() - before);

        double longest = 0;
        if (QAbstractScrollArea *scroller = resultsScroller(picker)) {
            QScrollBar *bar = scroller->verticalScrollBar();
            // At most 40 steps. Each advances by the larger of the page step and a twentieth of
            // the range, capped at the maximum: a maximum of 100000 with a page step of 400 moves
            // 5000 a step and reaches the end in 20 steps.
            for (int step = 0; step < 40 && bar->value() < bar->maximum(); ++step) {
                clock.restart();
                bar->setValue(std::min(bar->maximum(), bar->value() + std::max(bar->pageStep(), bar->maximum() / 20)));
                fixture.window->repaint();
                QCoreApplication::processEvents();
                longest = std::max(longest, Bench::elapsedMs(clock));
            }
        }
        figures.longestScrollFrame.push_back(longest);
        // Closing and then flushing deferred deletes removes the picker before the next run
        // begins.
        fixture.navigator().close(picker);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool benchProducts(ShellFixture &fixture, int count, int runs, std::vector<double> &firstPaint)
{
    FakeBackOffice::Reply answer = FakeBackOffice::Reply::with(200, foundProducts(count));
    answer.held = true;
    for (int run = 0; run < runs; ++run) {
        fixture.server.clearScript();
        fixture.server.on(QStringLiteral("GET"), kBenchItems, answer);
        auto *picker = qobject_cast<ModalProducts *>(Routes::modalProducts(nullptr,
            [](const QString &, double, double, qint64, const QString &, double, std::optional<bool>,
               std::optional<QList<ComboComponent>>) {},
            [](double, std::function<void(double)>) -> QWidget * { return nullptr; }));
        fixture.navigator().showDialog(picker, true);
        // The placeholder of the first second goes before the answer is timed.
        if (!QTest::qWaitFor([picker] { return !picker->results()->isLoading(); }, 5000)) {
            QTextStream(stderr) << "the item picker keeps loading\n";
            return false;
        }
        // Typing starts the item search, which the held reply catches.
        QTest::keyClicks(picker->searchField(), QStringLiteral("Esc"));
        if (!QTest::qWaitFor([&fixture] { return fixture.server.heldCount() == 1; })) {
            QTextStream(stderr) << "the item picker asked nothing\n";
            return false;
        }
        fixture.window->repaint();
        QElapsedTimer clock;
        clock.start();
        fixture.server.releaseHeld();
        // Waits up to 600 s until the filtered list holds every product.
        if (!QTest::qWaitFor([picker, count] { return picker->filteredProducts().size() == count; }, 600000)) {
            QTextStream(stderr) << "the item picker does not show " << count << " products\n";
            return false;
        }
        QCoreApplication::sendPostedEvents();
        fixture.window->repaint();
        firstPaint.push_back(Bench::elapsedMs(clock));
        fixture.navigator().close(picker);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::OffscreenApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = app.argument(1, 5);
    QList<int> counts;
    // Arguments from the second on are customer counts; a non-numeric one becomes 0. With none
    // given, 1,000 and 10,000 are used.
    for (int i = 2; i < args.size(); ++i)
        counts << args[i].toInt();
    if (counts.isEmpty())
        counts = {1000, 10000};
    QTextStream out(stdout);

    ShellFixture fixture;
    fixture.open();
    // The token is stored after the shell opens, before any picker sends a request.
    ShellFixture::write("authToken", "token-1");

    for (int count : std::as_const(counts)) {
        SearchFigures figures;
        if (!benchCustomers(fixture, count, runs, figures))
            return 1;
        out << QStringLiteral("%1 customers, answer to drawn, %2 runs: median %3 ms; longest scroll frame %4 ms;"
                              " memory +%5 MiB\n")
                   .arg(count)
                   .arg(figures.firstPaint.size())
                   .arg(Bench::median(figures.firstPaint), 0, 'f', 2)
                   .arg(Bench::median(figures.longestScrollFrame), 0, 'f', 2)
                   .arg(Bench::median(figures.memory), 0, 'f', 1);
        // Flushing shows each count's line before the next, possibly long, count starts.
        out.flush();
    }
    std::vector<double> products;
    // The product count is fixed at 1,000 and is not taken from the arguments.
    if (!benchProducts(fixture, 1000, runs, products))
        return 1;
    out << QStringLiteral("1000 products, answer to drawn, %1 runs: median %2 ms\n")
               .arg(products.size())
               .arg(Bench::median(products), 0, 'f', 2);
    return 0;
}
