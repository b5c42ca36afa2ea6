#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct Sale;

// The texts the sale screens show for a recorded sale's fields. A missing
// date or salesman gives the empty text; an amount that is not a number
// gives "-".
namespace SaleText {

// "dd/MM".
QString dayMonth(const std::optional<QDateTime> &dateTime);
// "HH:mm".
QString hourMinute(const std::optional<QDateTime> &dateTime);
// "dd/MM/yyyy HH:mm".
QString dateTime(const std::optional<QDateTime> &dateTime);
// "R$ " and the pt_BR currency pattern without symbol ("R$ 1.234,56").
QString money(double value);
// "R$" and the plain decimal text of a real ("R$59.9").
QString plainMoney(double value);
// The customer's name, or "VENDA BALCÃO" for a sale without one.
QString customer(const Sale &sale);
// The salesman's name.
QString salesman(const Sale &sale);

} // namespace SaleText
