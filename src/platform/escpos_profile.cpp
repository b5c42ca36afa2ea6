/*
 * Only the name "default" is known. It gives 48 columns, or 4 characters per grid unit, and 576
 * dots, with the ESC t table taken from Settings rather than the class default of 16.
 */
#include "platform/escpos_profile.h"

#include "platform/settings.h"

#include <stdexcept>

EscPosProfile EscPosProfile::load(const QString &name)
{
    if (name != QLatin1String("default"))
        throw std::invalid_argument("unknown printer profile: " + name.toStdString());
    EscPosProfile profile;
    profile.name = name;
    profile.columns = 48;
    profile.dotsPerLine = 576;
    profile.codeTable = Settings::instance().escposCodeTable;
    return profile;
}
