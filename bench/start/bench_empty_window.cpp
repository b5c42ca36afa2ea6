// The reference of the start-up bench: an empty Qt window, shown, painted once,
// then the process ends. Run it with farm-bench against bench_start_window.
#include <QApplication>
#include <QWidget>

#include "quit_after_first_paint.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    QuitAfterFirstPaint quit(&window);
    app.installEventFilter(&quit);
    window.show();
    return app.exec();
}
