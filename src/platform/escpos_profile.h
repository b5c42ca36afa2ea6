#pragma once

#include <QString>

// What the builder needs to know about a printer model.
class EscPosProfile
{
public:
    QString name;
    int columns = 48;     // characters per line at normal width
    int dotsPerLine = 576;
    int codeTable = 16;   // ESC t value of the table the text encoder writes (Windows-1252)

    static constexpr int gridUnits = 12;

    // "default": an 80 mm printer, 48 columns, code table from the build settings.
    // Throws std::invalid_argument for an unknown name.
    static EscPosProfile load(const QString &name);

    int charsPerUnit() const { return columns / gridUnits; }
};
