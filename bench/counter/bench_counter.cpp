// The counter's app-side time as its sale grows, offscreen:
//  (a) a barcode answer applied as the back office's reply is, for sales of
//      10, 200 and 1,000 rows: the row added (the answer applied, until it
//      returns) and then the layout and paint, until the window holding the
//      table with the new row is repainted; the cost of a scan must not grow
//      with the rows already in the sale;
//  (b) the counter's Pay pressed until the payment dialog is painted, with
//      the sale of the pay rows.
// The back office is a fake on loopback, used only while setting up.
// Each figure runs from the action to the end of the last paint it causes,
// with the queued events handled as the event loop would.
// Usage: bench_counter [pay rows] [runs] [width] [height]
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/routes/navigator.h"
#include "app/views/morvil_pdv.h"
#include "app/views/sales/catalogue_cards.h"
#include "app/views/sales/sale_table.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "platform/local_store.h"
#include "services/store_policy.h"
#include "support/back_office_fixture.h"

namespace {

constexpr double kFrameMs = 16.0;
// A scan may cost at most this much more per row already in the sale.
constexpr double kMaxGrowthUsPerRow = 1.0;
const int kSaleSizes[] = {10, 200, 1000};

Product product(qint64 id)
{
    Product p;
    p.id = id;
    p.name = QStringLiteral("Produto de Beleza Número %1").arg(id);
    p.amount = QStringLiteral("12.34");
    p.available = 50;
    p.weighed = false;
    return p;
}

Json catalogue()
{
    Json items = Json::array();
    for (int i = 1; i <= CatalogueCards::kShownCards; ++i) {
        items.push_back({{"id", 1000 + i},
                         {"name", "Serviço " + std::to_string(i)},
                         {"price", "25.00"},
                         {"type", "Service"},
                         {"available", 10},
                         {"photos", ""}});
    }
    return items;
}

Json paymentMethods()
{
    Json list = Json::array();
    const char *names[] = {"Dinheiro", "Cartão de Crédito", "Cartão de Débito", "PIX"};
    for (int i = 0; i < 4; ++i)
        list.push_back({{"id", i + 1}, {"name", names[i]}});
    return list;
}

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Figures figuresOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double share) { return ms[std::min(ms.size() - 1, size_t(share * double(ms.size())))]; };
    return {at(0.5), at(0.95), ms.back()};
}

double medianOf(std::vector<double> ms)
{
    return figuresOf(std::move(ms)).median;
}

void report(const QString &what, const std::vector<double> &ms)
{
    const Figures f = figuresOf(ms);
    QTextStream(stdout) << QStringLiteral("%1, %2 runs: median %3 ms, p95 %4 ms, max %5 ms; %6 ms aim %7\n")
                               .arg(what)
                               .arg(ms.size())
                               .arg(f.median, 0, 'f', 2)
                               .arg(f.p95, 0, 'f', 2)
                               .arg(f.max, 0, 'f', 2)
                               .arg(kFrameMs, 0, 'f', 0)
                               .arg(f.p95 < kFrameMs ? QStringLiteral("met") : QStringLiteral("missed"));
}

// Notes when the last paint event of any widget has been handled.
class PaintClock : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool handled = QApplication::notify(receiver, event);
        if (paint) {
            lastPaintEnd = clock.nsecsElapsed();
            painted.insert(receiver);
        }
        return handled;
    }

    // Runs what the action left queued, as the event loop would, until a
    // pass paints nothing more; the time to the end of the last paint, in ms.
    double untilPainted(qint64 start)
    {
        lastPaintEnd = -1;
        for (int pass = 0; pass < 10; ++pass) {
            const qint64 before = lastPaintEnd;
            processEvents();
            if (lastPaintEnd == before && lastPaintEnd >= 0)
                break;
        }
        return double(lastPaintEnd - start) / 1e6;
    }

    QElapsedTimer clock;
    qint64 lastPaintEnd = -1;
    QSet<QObject *> painted;
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PaintClock app(argc, argv);
    app.clock.start();
    MorvilPDV::configure(app);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args[1].toInt() : 200;
    const int runs = args.size() > 2 ? args[2].toInt() : 50;
    const int width = args.size() > 3 ? args[3].toInt() : 1280;
    const int height = args.size() > 4 ? args[4].toInt() : 800;

    BackOfficeFixture backOffice;
    FakeBackOffice &server = backOffice.server();
    server.onJson("GET", "/private/v1/items/list", 200, {{"content", catalogue()}});
    server.onJson("GET", "/private/v1/cashiers/check_cashier", 200, {{"content", {{"id", 1}, {"start_amount", "0.0"}}}});
    // The methods come after the dialog's first paint, as over a real network.
    FakeBackOffice::Reply methods;
    methods.body = QByteArray::fromStdString(Json{{"content", paymentMethods()}}.dump());
    methods.delayMs = 200;
    server.on("GET", "/private/v1/payment_methods/list", methods);
    StorePolicy::store().write(QStringLiteral("operatorName"), "Ana");
    StorePolicy::store().write(QStringLiteral("operatorId"), 3);
    StorePolicy::store().write(QStringLiteral("operatorPhoto"), "");

    auto window = std::make_unique<QWidget>();
    window->resize(width, height);
    auto *navigator = new Navigator(window.get());
    auto *page = new SalesPage;
    navigator->push(page);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())
        || !QTest::qWaitFor([page] { return !page->cashierCheck().isEmpty() && !page->cardProducts().isEmpty(); })) {
        QTextStream(stderr) << "the counter did not start\n";
        return 1;
    }

    // For each size the sale holds one row fewer than measured; each run
    // scans the last one and takes it off again outside the timed part.
    QWidget *viewport = page->table()->table()->viewport();
    QTableView *rowsView = page->table()->table();
    struct ScanFigures {
        int rows;
        std::vector<double> addMs, paintMs, wholeMs;
    };
    std::vector<ScanFigures> scans;
    int held = 0;
    for (const int size : kSaleSizes) {
        for (int id = held + 1; id < size; ++id)
            page->applyBarcodeAnswer({product(id)});
        held = size - 1;
        settle();
        ScanFigures figures{size, {}, {}, {}};
        for (int run = 0; run < runs; ++run) {
            app.painted.clear();
            const qint64 start = app.clock.nsecsElapsed();
            page->applyBarcodeAnswer({product(size)});
            const qint64 added = app.clock.nsecsElapsed();
            const double whole = app.untilPainted(start);
            figures.addMs.push_back(double(added - start) / 1e6);
            figures.paintMs.push_back(whole - double(added - start) / 1e6);
            figures.wholeMs.push_back(whole);
            if (rowsView->model()->rowCount() != size || !app.painted.contains(viewport)) {
                QTextStream(stderr) << "the table with " << size << " rows was not painted\n";
                return 1;
            }
            page->destroyRow(size - 1);
            settle();
        }
        scans.push_back(std::move(figures));
    }
    for (int id = held + 1; id < rows; ++id)
        page->applyBarcodeAnswer({product(id)});
    while (rowsView->model()->rowCount() > rows - 1)
        page->destroyRow(rowsView->model()->rowCount() - 1);
    settle();

    page->applyBarcodeAnswer({product(rows)});
    settle();
    std::vector<double> payMs, buildMs;
    for (int run = 0; run < runs; ++run) {
        app.painted.clear();
        const qint64 start = app.clock.nsecsElapsed();
        page->payButton()->click();
        buildMs.push_back(double(app.clock.nsecsElapsed() - start) / 1e6);
        payMs.push_back(app.untilPainted(start));
        auto *dialog = qobject_cast<SalesModal *>(navigator->top());
        if (!dialog || !app.painted.contains(dialog)) {
            QTextStream(stderr) << "the payment dialog was not painted\n";
            return 1;
        }
        // Its payment methods come in before it is closed again.
        if (!QTest::qWaitFor([dialog] { return dialog->methodButton(QStringLiteral("Dinheiro")) != nullptr; }))
            QTextStream(stderr) << "the payment methods did not come\n";
        navigator->back();
        settle();
    }

    QTextStream(stdout) << QStringLiteral("counter at %1x%2, offscreen\n").arg(width).arg(height);
    for (const ScanFigures &figures : scans) {
        const QString sale = QStringLiteral("sale of %1 rows").arg(figures.rows);
        report(QStringLiteral("%1: barcode answer to repainted table").arg(sale), figures.wholeMs);
        report(QStringLiteral("%1:   of which the row added").arg(sale), figures.addMs);
        report(QStringLiteral("%1:   of which layout and paint").arg(sale), figures.paintMs);
    }
    // The growth of a scan's cost per row already in the sale, from the
    // smallest sale to each larger one.
    bool flat = true;
    const ScanFigures &smallest = scans.front();
    for (std::size_t i = 1; i < scans.size(); ++i) {
        const double extraRows = double(scans[i].rows - smallest.rows);
        const auto growth = [&](const std::vector<double> &large, const std::vector<double> &small) {
            return (medianOf(large) - medianOf(small)) * 1000.0 / extraRows;
        };
        const double whole = growth(scans[i].wholeMs, smallest.wholeMs);
        flat = flat && whole < kMaxGrowthUsPerRow;
        QTextStream(stdout) << QStringLiteral("growth per row, %1 to %2 rows: %3 us (row added %4 us, layout and paint %5 us)\n")
                   .arg(smallest.rows)
                   .arg(scans[i].rows)
                   .arg(whole, 0, 'f', 3)
                   .arg(growth(scans[i].addMs, smallest.addMs), 0, 'f', 3)
                   .arg(growth(scans[i].paintMs, smallest.paintMs), 0, 'f', 3);
    }
    QTextStream(stdout) << QStringLiteral("per-row cost of a scan: %1 (aim: under %2 us more per row in the sale)\n")
               .arg(flat ? QStringLiteral("does not grow, met") : QStringLiteral("grows, missed"))
               .arg(kMaxGrowthUsPerRow, 0, 'f', 1);
    QTextStream(stdout) << QStringLiteral("payment dialog with a sale of %1 rows\n").arg(rows);
    report(QStringLiteral("Pay to painted payment dialog"), payMs);
    report(QStringLiteral("  of which the dialog built and shown"), buildMs);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
