#pragma once

// How a text or a column prints. Sizes are character multipliers, 1 to 8.
enum class EscPosAlign { Left = 0, Center = 1, Right = 2 };

struct EscPosStyle
{
    bool bold = false;
    EscPosAlign align = EscPosAlign::Left;
    int width = 1;
    int height = 1;

    bool operator==(const EscPosStyle &) const = default;
};
