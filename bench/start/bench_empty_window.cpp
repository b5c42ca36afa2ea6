// The reference of the start-up bench: an empty Qt window, shown, painted once,
// then the process ends. Run it with farm-bench against bench_start_window.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
