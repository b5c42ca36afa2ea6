#include "app/models/customer_details.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include "platform/decimal_text.h"

namespace {

const Json &detailsValueAt(const Json &map, const char *key)
{
    static const Json none;
    if (!map.is_object())
        return none;
    const auto found = map.find(key);
    return found == map.end() ? none : *found;
}

// A string as it is, a number or a boolean in its JSON form; anything else empty.
QString detailsText(const Json &map, const char *key)
{
    const Json &value = detailsValueAt(map, key);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null() || value.is_object() || value.is_array())
        return QString();
    return QString::fromStdString(value.dump());
}

QString detailsFirstOf(const Json &map, const char *list, const char *key)
{
    const Json &entries = detailsValueAt(map, list);
    if (!entries.is_array() || entries.empty())
        return QStringLiteral(" - ");
    return detailsText(entries.front(), key);
}

// The day of an ISO-8601 date-time in the zone the text gives (UTC for "Z"),
// or the day written when it gives none.
std::optional<QDate> detailsIsoDay(const QString &text, bool toUtc)
{
    // A bare date; QDate would also read the date part of a date-time.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    if (toUtc && moment.timeSpec() != Qt::LocalTime)
        return moment.toUTC().date();
    return moment.date();
}

// A birth date that is no ISO text (as some dialogs store it) reads as stored.
QString detailsBirthDate(const Json &map)
{
    const QString text = detailsText(map, "birthdate");
    if (text.isEmpty())
        return QString();
    const std::optional<QDate> day = detailsIsoDay(text, false);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : text;
}

QString detailsAddress(const Json &map)
{
    const QString address = detailsText(map, "address");
    const QString number = detailsText(map, "address_number");
    const QString city = detailsText(detailsValueAt(map, "city"), "name");
    const QString state = detailsText(detailsValueAt(map, "state"), "full_name");
    if (address.isEmpty() || number.isEmpty() || city.isEmpty() || state.isEmpty())
        return QStringLiteral("-");
    return address + QStringLiteral(", ") + number + QStringLiteral(" - ") + city + QStringLiteral(" - ") + state;
}

double detailsTotal(const Json &total)
{
    if (total.is_number())
        return total.get<double>();
    if (total.is_string())
        return DecimalText::parse(total.get<std::string>()).value_or(0);
    return 0;
}

CustomerDetails::Sale detailsSale(const Json &map)
{
    CustomerDetails::Sale sale;
    const Json &id = detailsValueAt(map, "id");
    if (id.is_number_integer())
        sale.id = id.get<qint64>();
    sale.day = detailsIsoDay(detailsText(map, "created_at"), true);
    sale.salesman = detailsText(detailsValueAt(map, "salesman"), "name");
    sale.total = detailsTotal(detailsValueAt(map, "total"));
    return sale;
}

} // namespace

CustomerDetails CustomerDetails::fromJson(const Json &map)
{
    CustomerDetails details;
    details.name = detailsText(map, "short_name");
    details.federalTaxId = detailsText(map, "federal_tax_id");
    details.email = detailsFirstOf(map, "emails", "address");
    details.birthDate = detailsBirthDate(map);
    details.phone = detailsFirstOf(map, "phones", "number");
    details.address = detailsAddress(map);
    const Json &sales = detailsValueAt(map, "sales");
    if (sales.is_array()) {
        for (const Json &sale : sales)
            details.sales.append(detailsSale(sale));
    }
    return details;
}
