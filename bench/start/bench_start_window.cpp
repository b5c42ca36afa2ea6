// Start-up to the sign-in window as the application starts (without the
// updater's network check), shown, painted once, then the process ends.
// Run it with farm-bench against bench_empty_window.
#include <QApplication>
#include <QTimer>

#include "app/views/morvil_pdv.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Morvil"));
    MorvilPDV::configure(app);
    MorvilPDV window;
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
