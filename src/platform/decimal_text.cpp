/*
 * Parses decimal text independently of the locale. Blanks are trimmed from both ends and one
 * leading plus is dropped, then std::from_chars must consume all the rest as a finite double.
 * read() converts an optional QString first.
 */
#include "platform/decimal_text.h"

#include <charconv>
#include <cmath>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<double> DecimalText::parse(std::string_view text)
{
    const char *begin = text.data();
    const char *end = begin + text.size();
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    // from_chars takes no plus sign; "+-1" stays invalid.
    if (end - begin > 1 && *begin == '+' && begin[1] != '-')
        ++begin;
    if (begin == end)
        return std::nullopt;

    double number = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, number, std::chars_format::general);
    // "19,99" stops at the comma and fails stop != end. "1e999" gives result_out_of_range. "inf"
    // and "nan" parse but are rejected by isfinite.
    if (error != std::errc() || stop != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> DecimalText::read(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return parse(text->toStdString());
}
