#include "app/widgets/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Every glyph is drawn on a 24 by 24 grid.
void drawGlyph(QPainter &p, Icons::Glyph glyph, const QColor &color)
{
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Icons::Glyph::Menu:
        for (int y : {6, 12, 18})
            p.drawLine(QPointF(3, y), QPointF(21, y));
        break;
    case Icons::Glyph::Exit:
        p.drawPolyline(QPolygonF({QPointF(13, 4), QPointF(4, 4), QPointF(4, 20), QPointF(13, 20)}));
        p.drawLine(QPointF(9, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
        break;
    case Icons::Glyph::Minimize:
        p.drawLine(QPointF(5, 18), QPointF(19, 18));
        break;
    case Icons::Glyph::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Icons::Glyph::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Icons::Glyph::Cart:
        p.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(5, 4), QPointF(8, 15), QPointF(19, 15), QPointF(21, 7), QPointF(6, 7)}));
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 19), 1.5, 1.5);
        p.drawEllipse(QPointF(18, 19), 1.5, 1.5);
        break;
    case Icons::Glyph::People:
        p.drawEllipse(QPointF(8, 8), 3, 3);
        p.drawEllipse(QPointF(16, 8), 3, 3);
        p.drawArc(QRectF(2, 14, 12, 10), 0, 180 * 16);
        p.drawArc(QRectF(10, 14, 12, 10), 0, 180 * 16);
        break;
    case Icons::Glyph::Money:
        p.drawRect(QRectF(2, 6, 20, 12));
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case Icons::Glyph::Storage:
        for (int y : {4, 10, 16})
            p.drawRect(QRectF(3, y, 18, 4));
        break;
    case Icons::Glyph::Person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(4, 14, 16, 12), 0, 180 * 16);
        break;
    case Icons::Glyph::Lock:
        p.drawRect(QRectF(5, 11, 14, 10));
        p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        break;
    case Icons::Glyph::Wifi:
    case Icons::Glyph::WifiOff:
        p.drawArc(QRectF(2, 6, 20, 20), 45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 10, 12, 12), 45 * 16, 90 * 16);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 19), 1.5, 1.5);
        if (glyph == Icons::Glyph::WifiOff)
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case Icons::Glyph::CheckCircle: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        QPen white(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(10.5, 15.5), QPointF(17, 9)}));
        break;
    }
    case Icons::Glyph::ArrowBack:
        p.drawLine(QPointF(5, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    case Icons::Glyph::ExpandMore:
        p.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(12, 14), QPointF(17, 9)}));
        break;
    case Icons::Glyph::BrokenImage:
        // A picture frame with a mountain, torn across.
        p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(3, 3), QPointF(3, 21), QPointF(21, 21), QPointF(21, 13)}));
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(21, 3), QPointF(21, 9)}));
        p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(8, 12), QPointF(12, 16), QPointF(15, 13), QPointF(21, 19)}));
        p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(12, 7), QPointF(14, 3)}));
        break;
    case Icons::Glyph::Computer:
        p.drawRect(QRectF(3, 4, 18, 12));
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(7, 20), QPointF(17, 20));
        break;
    case Icons::Glyph::Search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        break;
    case Icons::Glyph::Help:
        p.drawEllipse(QPointF(12, 12), 10, 10);
        p.drawArc(QRectF(8.5, 6, 7, 7), -90 * 16, 270 * 16);
        p.drawLine(QPointF(12, 13), QPointF(12, 15));
        p.drawPoint(QPointF(12, 18));
        break;
    case Icons::Glyph::Delete:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(9, 6), QPointF(10, 3));
        p.drawLine(QPointF(15, 6), QPointF(14, 3));
        p.drawLine(QPointF(10, 3), QPointF(14, 3));
        p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}));
        break;
    case Icons::Glyph::List:
        for (int y : {6, 12, 18}) {
            p.drawPoint(QPointF(4, y));
            p.drawLine(QPointF(8, y), QPointF(20, y));
        }
        break;
    case Icons::Glyph::OutgoingMail:
        // An envelope with an arrow leaving it.
        p.drawRect(QRectF(2, 6, 14, 11));
        p.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(9, 12), QPointF(16, 6)}));
        p.drawLine(QPointF(15, 19), QPointF(22, 19));
        p.drawPolyline(QPolygonF({QPointF(19, 16), QPointF(22, 19), QPointF(19, 22)}));
        break;
    case Icons::Glyph::Badge:
        // An identity card: a photo and two lines of text.
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        p.drawEllipse(QPointF(8, 11), 2, 2);
        p.drawLine(QPointF(5, 16), QPointF(11, 16));
        p.drawLine(QPointF(14, 10), QPointF(19, 10));
        p.drawLine(QPointF(14, 14), QPointF(19, 14));
        break;
    case Icons::Glyph::Email:
        p.drawRect(QRectF(3, 6, 18, 12));
        p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13), QPointF(21, 6)}));
        break;
    case Icons::Glyph::Phone:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        p.drawLine(QPointF(11, 18), QPointF(13, 18));
        break;
    }
}

} // namespace

QPixmap Icons::pixmap(Glyph glyph, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    drawGlyph(painter, glyph, color);
    return pixmap;
}

QIcon Icons::icon(Glyph glyph, const QColor &color, int size)
{
    QIcon icon;
    icon.addPixmap(pixmap(glyph, color, size));
    return icon;
}
