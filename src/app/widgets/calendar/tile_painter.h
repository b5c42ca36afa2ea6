#pragma once

#include <QRect>

#include "app/widgets/calendar/calendar_entry.h"

class QPainter;

// Paints an appointment's tile: a white box with a 5-pixel left border in the
// entry's colour and thin grey other borders, the avatar (25×25, 8 pixels
// before the text) and the entry's text at 12 pixels.
class TilePainter
{
public:
    static constexpr int kAvatarSize = 25;
    static constexpr int kAvatarMargin = 8;
    static constexpr int kColourBorder = 5;
    static constexpr int kTextSize = 12;

    static void paint(QPainter &painter, const QRect &box, const CalendarEntry &entry);
    // The tile's text as assistive tools read it: the entry's text and what its colour means.
    static QString spokenText(const CalendarEntry &entry);
};
