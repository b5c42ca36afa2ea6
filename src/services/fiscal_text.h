#pragma once

#include <QString>

#include <string>

// Number and digit texts shared by the fiscal documents.
class FiscalText
{
public:
    // The decimal digits of text, in order; everything else dropped.
    static QString digitsOf(const QString &text);
    // Fixed-point text with a point and exactly `decimals` digits, rounded on
    // the exact stored value with ties away from zero.
    static std::string fixed(double value, int decimals);
};
