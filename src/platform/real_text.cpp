/*
 * Prints a double with Qt's shortest round-trip fixed text and adds ".0" to whole values;
 * non-finite values use QString::number's default form.
 */
#include "platform/real_text.h"

#include <QLocale>

#include <cmath>

namespace RealText {

QString plain(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString plainWithComma(double value)
{
    return plain(value).replace(u'.', u',');
}

} // namespace RealText
