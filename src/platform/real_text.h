#pragma once

#include <QString>

// The plain text form of a real: the shortest decimal text that reads back as
// the same number, always with a digit after the point ("100.0", "12.5").
namespace RealText {

QString plain(double value);
// The same with "," as the decimal separator ("100,0").
QString plainWithComma(double value);

} // namespace RealText
