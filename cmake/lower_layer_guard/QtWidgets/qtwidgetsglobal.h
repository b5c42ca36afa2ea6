// Found before Qt's own header of this name by the layers under the application
// layer. Every Qt Widgets header includes it first, however the header is spelt
// (<QWidget>, <QtWidgets/QWidget>, <QtWidgets/qwidget.h>).
#error "Qt Widgets is for the application layer only (src/app)"
