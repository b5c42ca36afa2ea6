/*
 * Formats the values a request carries as text. query joins key=value pairs with '&'; real writes
 * a double in to_chars' shortest round-trip form; queryDateTime and isoDateTime write a date-time
 * to the millisecond with a space or a 'T' between date and time, adding 'Z' only for UTC values.
 */
#include "services/request_text.h"

#include <QUrl>
#include <charconv>
#include <cmath>

QString RequestText::query(const Query &pairs)
{
    QStringList parts;
    // Keys are used as given; only values are percent-encoded.
    for (const auto &[key, value] : pairs)
        parts.append(key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return parts.join(QLatin1Char('&'));
}

QString RequestText::real(double value)
{
    // NaN and infinities get fixed words instead of what to_chars would write for them.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Integral values get ".0" so the text still reads as a real: 3.0 comes out of to_chars as "3"
    // and becomes "3.0"; "1e+20" already has an exponent and is left as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

namespace {

QString dateTimeText(const QDateTime &value, QLatin1Char separator)
{
    // Only a UTC value gets 'Z'; local and offset times carry no zone marker.
    const bool utc = value.timeSpec() == Qt::UTC;
    QString text = value.toString(QStringLiteral("yyyy-MM-dd")) + separator
        + value.toString(QStringLiteral("HH:mm:ss.zzz"));
    if (utc)
        text += QLatin1Char('Z');
    return text;
}

} // namespace

QString RequestText::queryDateTime(const QDateTime &value)
{
    return dateTimeText(value, QLatin1Char(' '));
}

QString RequestText::isoDateTime(const QDateTime &value)
{
    return dateTimeText(value, QLatin1Char('T'));
}
