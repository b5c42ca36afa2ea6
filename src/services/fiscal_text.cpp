#include "services/fiscal_text.h"

#include <charconv>
#include <cmath>

QString FiscalText::digitsOf(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

std::string FiscalText::fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return "0." + std::string(std::size_t(decimals), '0');
    // Twenty further digits show every real that is not a tie as such: the
    // digit after the last kept one decides.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                      decimals + 20);
    std::string digits(buffer, result.ptr);
    const std::size_t point = digits.find('.');
    const bool up = digits[point + std::size_t(decimals) + 1] >= '5';
    digits.resize(point + std::size_t(decimals) + 1);
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[std::size_t(i)] == '.')
                continue;
            if (digits[std::size_t(i)] == '9') {
                digits[std::size_t(i)] = '0';
                continue;
            }
            ++digits[std::size_t(i)];
            break;
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + digits : digits;
}
