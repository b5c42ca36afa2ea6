// What an appointment's history costs to open when a change is written as
// one unbroken word (a run of letters with no space): from the dialog built
// to its first paint, offscreen, for words of 1 KB, 100 KB and 5 MB. The
// word breaks anywhere and the text kept is capped, so even 5 MB should open
// about as fast as 100 KB.
// Usage: bench_history [runs]
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>

#include "../bench_screen.h"
#include "app/models/appointments.h"
#include "app/views/appointments/history_modal.h"

namespace {

double openedMs(const QString &change)
{
    AppoitmentModel entry;
    entry.changesText = change;
    entry.userName = QStringLiteral("Ana");
    entry.createdAt = QDateTime(QDate(2024, 5, 10), QTime(13, 5));
    QElapsedTimer clock;
    clock.start();
    HistoryModal dialog({entry});
    dialog.resize(700, 500);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        QTextStream(stderr) << "history not exposed\n";
    dialog.repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::OffscreenApplication app(argc, argv);
    const int runs = app.argument(1, 5);
    QTextStream out(stdout);
    for (const qsizetype size : {qsizetype(1024), qsizetype(100 * 1024), qsizetype(5 * 1024 * 1024)}) {
        const QString word(size, u'a');
        std::vector<double> ms;
        for (int run = 0; run < runs; ++run)
            ms.push_back(openedMs(word));
        out << QStringLiteral("one word of %1 KB: built to drawn, %2 runs: median %3 ms\n")
                   .arg(size / 1024)
                   .arg(runs)
                   .arg(Bench::median(ms), 0, 'f', 2);
    }
    return 0;
}
