// Start-up to the sign-in window as the application starts (without the
// updater's network check), shown, painted once, then the process ends.
// Run it with farm-bench against bench_empty_window.
#include <QApplication>
#include <QWidget>

#include "app/views/morvil_pdv.h"
#include "quit_after_first_paint.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Morvil"));
    MorvilPDV::configure(app);
    MorvilPDV window;
    QuitAfterFirstPaint quit(&window);
    app.installEventFilter(&quit);
    window.show();
    return app.exec();
}
