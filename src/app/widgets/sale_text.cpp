/*
 * Turns a sale's optional dates, amounts and people into display text: each date function hands
 * its own pattern to one shared helper, amounts are checked for being finite before MoneyText
 * formats them, and the name functions fall back to a fixed text when a field is missing.
 */
#include "app/widgets/sale_text.h"

#include <cmath>

#include "app/models/sale.h"
#include "platform/money_text.h"

namespace SaleText {

namespace {

QString formatted(const std::optional<QDateTime> &dateTime, const QString &format)
{
    // An absent value and an invalid QDateTime both give the empty text, so callers need not check
    // either case first.
    if (!dateTime || !dateTime->isValid())
        return QString();
    // A time read with a zone offset shows on the operator's clock.
    return dateTime->toLocalTime().toString(format);
}

} // namespace

QString dayMonth(const std::optional<QDateTime> &value)
{
    return formatted(value, QStringLiteral("dd/MM"));
}

QString hourMinute(const std::optional<QDateTime> &value)
{
    return formatted(value, QStringLiteral("HH:mm"));
}

QString dateTime(const std::optional<QDateTime> &value)
{
    return formatted(value, QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString money(double value)
{
    // NaN and both infinities stop here, before MoneyText formats the value.
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return QStringLiteral("R$ ") + MoneyText::brl(value);
}

QString plainMoney(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return MoneyText::plainCurrency(value);
}

QString customer(const Sale &sale)
{
    // An empty name counts as missing, just like an absent one, so a blank name still shows "VENDA
    // BALCÃO".
    if (!sale.customerName || sale.customerName->isEmpty())
        return QStringLiteral("VENDA BALCÃO");
    return *sale.customerName;
}

QString salesman(const Sale &sale)
{
    // An absent salesman and a salesman without a name both give the empty text; unlike customer,
    // an empty name is returned as it is.
    if (!sale.salesman)
        return QString();
    return sale.salesman->name.value_or(QString());
}

} // namespace SaleText
