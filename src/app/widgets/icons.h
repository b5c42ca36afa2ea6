/*
 * Declares the pictogram set and two static entry points: pixmap renders one glyph in one colour
 * as a square of size pixels, and icon wraps that pixmap.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The few pictograms of the application, drawn in code in one colour.
class Icons
{
public:
    // Each value has its own drawing, except WifiOff, which is Wifi struck through.
    enum class Glyph {
        Menu,
        Exit,
        Minimize,
        Close,
        Add,
        Cart,
        People,
        Money,
        Coin,
        Storage,
        Person,
        Lock,
        Wifi,
        WifiOff,
        CheckCircle,
        ArrowBack,
        ExpandMore,
        BrokenImage,
        Computer,
        Search,
        Help,
        Delete,
        List,
        OutgoingMail,
        Badge,
        Email,
        Phone,
        DateRange,
        Schedule, // a clock
        Undo,
        Edit,
        History,
    };

    // size is the side of the square in pixels; the glyph is drawn on a 24-unit grid scaled to it.
    static QPixmap pixmap(Glyph glyph, const QColor &color, int size = 24);
    static QIcon icon(Glyph glyph, const QColor &color, int size = 24);
};
