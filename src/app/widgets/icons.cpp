/*
 * Draws the application's pictograms as strokes in code. Icons::pixmap clears a square pixmap,
 * scales its painter so a 24 by 24 grid fills it, and hands it to drawGlyph. drawGlyph sets the
 * common pen and finds the glyph's draw function in kGlyphDrawings. A few draw functions change
 * the pen or brush for filled parts; this stays harmless because every pixmap gets a fresh
 * painter.
 */
#include "app/widgets/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Every glyph is drawn on a 24 by 24 grid, with the pen already set: the
// colour, 2 wide, round caps and joins, and no brush.
using DrawGlyph = void (*)(QPainter &p, Icons::Glyph glyph, const QColor &color);

void drawMenu(QPainter &p, Icons::Glyph, const QColor &)
{
    for (int y : {6, 12, 18})
        p.drawLine(QPointF(3, y), QPointF(21, y));
}

void drawExit(QPainter &p, Icons::Glyph, const QColor &)
{
    // The door is an open bracket whose gap on the right lets the arrow leave, from x 9 to 21.
    p.drawPolyline(QPolygonF({QPointF(13, 4), QPointF(4, 4), QPointF(4, 20), QPointF(13, 20)}));
    p.drawLine(QPointF(9, 12), QPointF(21, 12));
    p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
}

void drawMinimize(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawLine(QPointF(5, 18), QPointF(19, 18));
}

void drawClose(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void drawAdd(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void drawCart(QPainter &p, Icons::Glyph, const QColor &color)
{
    p.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(5, 4), QPointF(8, 15), QPointF(19, 15), QPointF(21, 7), QPointF(6, 7)}));
    // The brush is set only after the outline, so the basket stays hollow while the two wheels are
    // filled.
    p.setBrush(color);
    p.drawEllipse(QPointF(9, 19), 1.5, 1.5);
    p.drawEllipse(QPointF(18, 19), 1.5, 1.5);
}

void drawPeople(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawEllipse(QPointF(8, 8), 3, 3);
    p.drawEllipse(QPointF(16, 8), 3, 3);
    // Qt arc angles are in sixteenths of a degree, and 180 * 16 from 0 (three o'clock)
    // counter-clockwise is the upper half. Each arc is a pair of shoulders from y 14 down to the
    // centre line at y 19.
    p.drawArc(QRectF(2, 14, 12, 10), 0, 180 * 16);
    p.drawArc(QRectF(10, 14, 12, 10), 0, 180 * 16);
}

void drawMoney(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawRect(QRectF(2, 6, 20, 12));
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

void drawCoin(QPainter &p, Icons::Glyph, const QColor &color)
{
    // A filled coin with its rim and a bar across the face.
    p.setBrush(color);
    // This is drawn with the 2-wide glyph pen, so the filled disk of radius 9 reaches radius 10.
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The face marks switch to a thinner white pen, so the colour stays only in the disk.
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 6, 6);
    p.drawLine(QPointF(12, 8.5), QPointF(12, 15.5));
}

void drawStorage(QPainter &p, Icons::Glyph, const QColor &)
{
    // Three drawers 4 high at y 4, 10 and 16 leave 2 units between each.
    for (int y : {4, 10, 16})
        p.drawRect(QRectF(3, y, 18, 4));
}

void drawPerson(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // The upper half of an ellipse centred at (12, 20) gives the shoulders, from y 14 down to 20.
    p.drawArc(QRectF(4, 14, 16, 12), 0, 180 * 16);
}

void drawLock(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawRect(QRectF(5, 11, 14, 10));
    // The shackle is the upper half of an ellipse centred at (12, 10). It ends 1 unit above the
    // body's top at y 11.
    p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
}

// The same waves, struck through when off.
void drawWifi(QPainter &p, Icons::Glyph glyph, const QColor &color)
{
    // Both arcs share the centre (12, 16), with radii 10 and 6, and span 45 to 135 degrees, the
    // top quarter. The dot sits 3 units below that centre.
    p.drawArc(QRectF(2, 6, 20, 20), 45 * 16, 90 * 16);
    p.drawArc(QRectF(6, 10, 12, 12), 45 * 16, 90 * 16);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 19), 1.5, 1.5);
    // Only WifiOff adds the diagonal, which is why the glyph is passed in and both table entries
    // point here.
    if (glyph == Icons::Glyph::WifiOff)
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
}

void drawCheckCircle(QPainter &p, Icons::Glyph, const QColor &color)
{
    // With no pen the disk is exactly radius 10, 2 units from each edge of the grid.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    // The tick is drawn in white over the fill, a little wider than the usual 2.
    QPen white(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(10.5, 15.5), QPointF(17, 9)}));
}

void drawArrowBack(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawLine(QPointF(5, 12), QPointF(20, 12));
    p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
}

void drawExpandMore(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(12, 14), QPointF(17, 9)}));
}

void drawBrokenImage(QPainter &p, Icons::Glyph, const QColor &)
{
    // A picture frame with a mountain, torn across.
    p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(3, 3), QPointF(3, 21), QPointF(21, 21), QPointF(21, 13)}));
    // The frame's top edge stops short between x 10 and 14, and its right edge between y 9 and 13.
    // The last polyline bridges the top gap as the tear.
    p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(21, 3), QPointF(21, 9)}));
    p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(8, 12), QPointF(12, 16), QPointF(15, 13), QPointF(21, 19)}));
    p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(12, 7), QPointF(14, 3)}));
}

void drawComputer(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawRect(QRectF(3, 4, 18, 12));
    p.drawLine(QPointF(12, 16), QPointF(12, 20));
    p.drawLine(QPointF(7, 20), QPointF(17, 20));
}

void drawSearch(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
}

void drawHelp(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawEllipse(QPointF(12, 12), 10, 10);
    // This is a circle of radius 3.5 centred at (12, 9.5), started at its bottom (-90 degrees) and
    // swept 270 degrees through right, top and left. It forms the hook, and the stem continues
    // from its start at (12, 13).
    p.drawArc(QRectF(8.5, 6, 7, 7), -90 * 16, 270 * 16);
    p.drawLine(QPointF(12, 13), QPointF(12, 15));
    // With the 2-wide round-capped pen this point comes out as a round dot.
    p.drawPoint(QPointF(12, 18));
}

void drawDelete(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawLine(QPointF(9, 6), QPointF(10, 3));
    p.drawLine(QPointF(15, 6), QPointF(14, 3));
    p.drawLine(QPointF(10, 3), QPointF(14, 3));
    p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}));
}

void drawList(QPainter &p, Icons::Glyph, const QColor &)
{
    for (int y : {6, 12, 18}) {
        // Bullets are single pen points, round because of the cap.
        p.drawPoint(QPointF(4, y));
        p.drawLine(QPointF(8, y), QPointF(20, y));
    }
}

void drawOutgoingMail(QPainter &p, Icons::Glyph, const QColor &)
{
    // An envelope with an arrow leaving it.
    p.drawRect(QRectF(2, 6, 14, 11));
    // The flap's apex at (9, 12) is the middle of the 14-wide envelope.
    p.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(9, 12), QPointF(16, 6)}));
    // The arrow sits below and to the right of the envelope and reaches x 22, past the 21 most
    // glyphs keep to.
    p.drawLine(QPointF(15, 19), QPointF(22, 19));
    p.drawPolyline(QPolygonF({QPointF(19, 16), QPointF(22, 19), QPointF(19, 22)}));
}

void drawBadge(QPainter &p, Icons::Glyph, const QColor &)
{
    // An identity card: a photo and two lines of text.
    p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
    p.drawEllipse(QPointF(8, 11), 2, 2);
    p.drawLine(QPointF(5, 16), QPointF(11, 16));
    p.drawLine(QPointF(14, 10), QPointF(19, 10));
    p.drawLine(QPointF(14, 14), QPointF(19, 14));
}

void drawEmail(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawRect(QRectF(3, 6, 18, 12));
    p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13), QPointF(21, 6)}));
}

void drawPhone(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
    p.drawLine(QPointF(11, 18), QPointF(13, 18));
}

void drawDateRange(QPainter &p, Icons::Glyph, const QColor &)
{
    // A calendar leaf with its two rings.
    p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
    p.drawLine(QPointF(3, 10), QPointF(21, 10));
    p.drawLine(QPointF(8, 3), QPointF(8, 7));
    p.drawLine(QPointF(16, 3), QPointF(16, 7));
}

void drawSchedule(QPainter &p, Icons::Glyph, const QColor &)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The hands run from the top to the centre, then out to the right and slightly down.
    p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(16, 14)}));
}

void drawUndo(QPainter &p, Icons::Glyph, const QColor &)
{
    // A hook turning back to the left, its head at the top.
    p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(4, 9), QPointF(9, 14)}));
    QPainterPath hook(QPointF(4, 9));
    hook.lineTo(14, 9);
    // arcTo takes plain degrees, unlike drawArc. This is a circle of radius 5 centred at (14, 14),
    // from its top (14, 9), where the line ended, swept 180 clockwise through (19, 14) to (14,
    // 19).
    hook.arcTo(QRectF(9, 9, 10, 10), 90, -180);
    hook.lineTo(8, 19);
    // One path keeps the line, arc and tail joined with the round join instead of meeting as
    // separate stroke ends.
    p.drawPath(hook);
}

void drawEdit(QPainter &p, Icons::Glyph, const QColor &)
{
    // A pencil lying from bottom left to top right.
    p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(4, 16), QPointF(15, 5), QPointF(19, 9), QPointF(8, 20)}));
    // A band across the pencil, parallel to its top end.
    p.drawLine(QPointF(12.5, 7.5), QPointF(16.5, 11.5));
}

void drawHistory(QPainter &p, Icons::Glyph, const QColor &)
{
    // A clock face drawn back round from its arrow, at the lower left.
    p.drawArc(QRectF(5, 4, 16, 16), 200 * 16, -320 * 16);
    // The arrowhead's point rests on the arc's start at (5.5, 14.7).
    p.drawPolyline(QPolygonF({QPointF(2.5, 12), QPointF(5.5, 14.7), QPointF(8, 12)}));
    p.drawPolyline(QPolygonF({QPointF(13, 8), QPointF(13, 12), QPointF(16, 14)}));
}

struct GlyphDrawing {
    Icons::Glyph glyph;
    DrawGlyph draw;
};

// drawGlyph searches this table in order, and each Glyph value has one entry, with WifiOff sharing
// drawWifi. A value added without an entry draws nothing and leaves the pixmap transparent.
constexpr GlyphDrawing kGlyphDrawings[] = {
    {Icons::Glyph::Menu, &drawMenu},
    {Icons::Glyph::Exit, &drawExit},
    {Icons::Glyph::Minimize, &drawMinimize},
    {Icons::Glyph::Close, &drawClose},
    {Icons::Glyph::Add, &drawAdd},
    {Icons::Glyph::Cart, &drawCart},
    {Icons::Glyph::People, &drawPeople},
    {Icons::Glyph::Money, &drawMoney},
    {Icons::Glyph::Coin, &drawCoin},
    {Icons::Glyph::Storage, &drawStorage},
    {Icons::Glyph::Person, &drawPerson},
    {Icons::Glyph::Lock, &drawLock},
    {Icons::Glyph::Wifi, &drawWifi},
    {Icons::Glyph::WifiOff, &drawWifi},
    {Icons::Glyph::CheckCircle, &drawCheckCircle},
    {Icons::Glyph::ArrowBack, &drawArrowBack},
    {Icons::Glyph::ExpandMore, &drawExpandMore},
    {Icons::Glyph::BrokenImage, &drawBrokenImage},
    {Icons::Glyph::Computer, &drawComputer},
    {Icons::Glyph::Search, &drawSearch},
    {Icons::Glyph::Help, &drawHelp},
    {Icons::Glyph::Delete, &drawDelete},
    {Icons::Glyph::List, &drawList},
    {Icons::Glyph::OutgoingMail, &drawOutgoingMail},
    {Icons::Glyph::Badge, &drawBadge},
    {Icons::Glyph::Email, &drawEmail},
    {Icons::Glyph::Phone, &drawPhone},
    {Icons::Glyph::DateRange, &drawDateRange},
    {Icons::Glyph::Schedule, &drawSchedule},
    {Icons::Glyph::Undo, &drawUndo},
    {Icons::Glyph::Edit, &drawEdit},
    {Icons::Glyph::History, &drawHistory},
};

void drawGlyph(QPainter &p, Icons::Glyph glyph, const QColor &color)
{
    // This is set before every glyph, since the draw functions rely on it.
    p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A linear search over 32 entries: the first match draws and returns.
    for (const GlyphDrawing &drawing : kGlyphDrawings) {
        if (drawing.glyph == glyph) {
            drawing.draw(p, glyph, color);
            return;
        }
    }
}

} // namespace

QPixmap Icons::pixmap(Glyph glyph, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap's pixels are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // This maps the grid onto size pixels, and the pen scales too. For example, size 48 gives
    // factor 2 and 4-pixel strokes, and size 16 gives two thirds and strokes about 1.33 wide.
    painter.scale(size / 24.0, size / 24.0);
    drawGlyph(painter, glyph, color);
    return pixmap;
}

QIcon Icons::icon(Glyph glyph, const QColor &color, int size)
{
    QIcon icon;
    // The icon holds just this one pixmap, at the requested size.
    icon.addPixmap(pixmap(glyph, color, size));
    return icon;
}
