/*
 * Converts between JSON values, Qt dates and the texts the client exchanges, tolerating absent
 * keys and values of other JSON kinds; a failure gives an empty, invalid or absent result rather
 * than an exception.
 */
#include "back_office_format.h"

#include <QLocale>
#include <cmath>

std::string BackOfficeFormat::decimal(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toStdString();
}

std::optional<double> BackOfficeFormat::number(const BackOfficeJson &value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    // The C locale fixes "." as the decimal point, surrounding spaces are trimmed, and any
    // non-finite result is refused.
    const double parsed = QLocale::c().toDouble(QString::fromStdString(value.get<std::string>()).trimmed(), &ok);
    if (!ok || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

std::string BackOfficeFormat::dateTime(const QDateTime &value)
{
    QDateTime local = value.toLocalTime();
    // Pinning the current local offset makes the ISO text end in that offset, as in "-03:00".
    local.setOffsetFromUtc(local.offsetFromUtc());
    return local.toString(Qt::ISODateWithMs).toStdString();
}

std::string BackOfficeFormat::utc(const QDateTime &value)
{
    return value.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

QDate BackOfficeFormat::queryDay(const QString &text)
{
    // Only the first ten characters, the "yyyy-MM-dd" part, are read, so a time or "Z" after them
    // is ignored.
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDate BackOfficeFormat::localDay(const BackOfficeJson &text)
{
    if (!text.is_string())
        return {};
    // Unparseable text gives an invalid date-time and so an invalid date.
    return QDateTime::fromString(QString::fromStdString(text.get<std::string>()), Qt::ISODateWithMs)
        .toLocalTime()
        .date();
}

QString BackOfficeFormat::qtext(const BackOfficeJson &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    // Other kinds come back as their JSON text: 5 gives "5", true gives "true".
    return QString::fromStdString(value.dump());
}

std::optional<qint64> BackOfficeFormat::integer(const BackOfficeJson &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    // A whole-valued float such as 3.0 reads as 3; 3.5 gives no value.
    if (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>())
        return static_cast<qint64>(it->get<double>());
    if (it->is_string()) {
        bool ok = false;
        // Numeric text is trimmed first, so " 42 " reads as 42.
        const qint64 parsed = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

QString BackOfficeFormat::string(const BackOfficeJson &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it == object.end() ? QString() : qtext(*it);
}
