// Found before Qt's own header of this name by the layers under the application
// layer. Every Qt Gui header includes it first, however the header is spelt
// (<QPainter>, <QtGui/QPainter>, <QtGui/qpainter.h>), and so does every Widgets header.
#error "Qt Gui is for the application layer only (src/app)"
