#pragma once

#include "platform/escpos_style.h"

#include <QString>

// One column of a row: its text, its width in grid units (a row's widths add up to 12)
// and its style (the style's alignment places the text inside the column).
struct EscPosColumn
{
    QString text;
    int width = 12;
    EscPosStyle style;
};
