#pragma once

#include <QString>

#include <string>

// Number and money texts. Rounding is ties away from zero on the decimal
// value, so 0.045 gives 0.05 as on paper, whatever the binary value below it.
namespace MoneyText {

// Fixed-point text with a point and exactly `decimals` digits ("-1.50").
// A value that is not finite gives zero.
std::string fixed(double value, int decimals);
QString fixedText(double value, int decimals);

// The value rounded to the cent, ties away from zero.
qint64 toCents(double value);
double fromCents(qint64 cents);

// The pt_BR currency pattern without symbol: "1.234,56", "-0,50".
QString brl(double value);
// The pt_BR currency pattern with the symbol: "R$ 1.234,56" (a no-break space
// after the symbol).
QString currency(double value);
// "R$" and the pt_BR currency pattern without symbol, together ("R$1.234,56").
QString brlAfterSymbol(double value);
// "R$ " and the pt_BR currency pattern without symbol ("R$ 1.234,56").
QString brlAfterSymbolSpaced(double value);
// The plain decimal text of a real, whole values with ".0" ("1.0", "2.5").
QString plainNumber(double value);
// "R$" followed by the plain decimal text of a real ("R$10.5").
QString plainCurrency(double value);

} // namespace MoneyText
