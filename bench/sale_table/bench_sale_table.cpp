// What one scan costs the sale table as the sale grows: a row added to a
// table of 10 rows and to one of 1,000, each from setRows until the table
// is repainted, offscreen. The rows' actions are painted, so the cost of a
// scan should not grow with the rows already there.
// Usage: bench_sale_table [small rows] [large rows] [runs]
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include "../bench_screen.h"
#include "app/models/sale_rows.h"
#include "app/views/sales/sale_table.h"
#include "app/widgets/app_style.h"

namespace {

SaleRows saleOf(int rows)
{
    SaleRows sale;
    for (int id = 1; id <= rows; ++id) {
        const bool combo = id % 7 == 0;
        sale.addRow(QStringLiteral("Produto de Beleza Número %1").arg(id), 1, 12.34, id,
                    combo ? QStringLiteral("Combo") : QStringLiteral("Product"), 50, id % 5 == 0,
                    combo ? std::optional<QList<ComboComponent>>(QList<ComboComponent>{ComboComponent{}})
                          : std::nullopt);
    }
    return sale;
}

// The time of one scan on a table already showing rows - 1 rows: the sale
// with the last row set, then the queued layout and paint handled.
std::vector<double> scans(QWidget &window, SaleTable &table, int rows, int runs)
{
    const SaleRows before = saleOf(rows - 1);
    const SaleRows after = saleOf(rows);
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        table.setRows(before);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        table.setRows(after);
        window.repaint();
        QCoreApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::OffscreenApplication app(argc, argv);
    const int small = app.argument(1, 10);
    const int large = app.argument(2, 1000);
    const int runs = app.argument(3, 50);

    QWidget window;
    AppStyle::apply(window);
    window.resize(900, 500);
    auto *table = new SaleTable(&window);
    table->resize(900, 500);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        QTextStream(stderr) << "the window was not exposed\n";
        return 1;
    }

    QTextStream out(stdout);
    const std::vector<double> smallMs = scans(window, *table, small, runs);
    const std::vector<double> largeMs = scans(window, *table, large, runs);
    if (table->table()->model()->rowCount() != large) {
        QTextStream(stderr) << "the table does not show " << large << " rows\n";
        return 1;
    }
    for (const auto &[rows, ms] : {std::pair{small, smallMs}, std::pair{large, largeMs}}) {
        out << QStringLiteral("scan added to %1 rows, %2 runs: median %3 ms, p95 %4 ms\n")
                   .arg(rows)
                   .arg(ms.size())
                   .arg(Bench::median(ms), 0, 'f', 2)
                   .arg(Bench::p95(ms), 0, 'f', 2);
    }
    out << QStringLiteral("median ratio %1 : %2 rows = %3\n")
               .arg(large)
               .arg(small)
               .arg(Bench::median(largeMs) / Bench::median(smallMs), 0, 'f', 2);
    return 0;
}
