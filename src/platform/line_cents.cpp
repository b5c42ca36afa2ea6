/*
 * Scales doubles to integers by reading their shortest decimal text digit by digit, so rounding
 * acts on the decimal value. product multiplies in unsigned 64 bits after a bound check, and gross
 * chains the two scalings with product.
 */
#include "platform/line_cents.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace LineCents {

std::optional<std::int64_t> scaled(double value, int decimals, std::int64_t limit)
{
    // Anything this large is refused before its text is written: the text of
    // a bounded value has a few dozen characters, and its units fit 64 bits.
    if (!std::isfinite(value) || decimals < 0 || decimals > 4 || std::fabs(value) >= 1e14)
        return std::nullopt;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (written.ec != std::errc())
        return std::nullopt;
    std::int64_t units = 0;
    int fractionDigits = -1;
    bool roundUp = false;
    for (const char *c = buffer; c != written.ptr; ++c) {
        if (*c == '.') {
            fractionDigits = 0;
            continue;
        }
        // The first digit past the wanted places decides the rounding: "0.745" at 2 places
        // collects 74, then '5' rounds it to 75.
        if (fractionDigits == decimals) {
            roundUp = *c >= '5';
            break;
        }
        units = units * 10 + (*c - '0');
        if (fractionDigits >= 0)
            ++fractionDigits;
    }
    // Pads short fractions: "2.5" at 3 places gives 25, then 2500; "12" has no point and gives
    // 12000.
    for (int i = fractionDigits < 0 ? 0 : fractionDigits; i < decimals; ++i)
        units *= 10;
    if (roundUp)
        ++units;
    if (units > limit)
        return std::nullopt;
    return value < 0 ? -units : units;
}

std::optional<std::int64_t> thousandths(double quantity)
{
    return scaled(quantity, 3, kMaxThousandths);
}

std::optional<std::int64_t> cents(double amount)
{
    return scaled(amount, 2, kMaxCents);
}

std::optional<std::int64_t> product(std::int64_t thousandths, std::int64_t cents)
{
    if (std::llabs(thousandths) > kMaxThousandths || std::llabs(cents) > kMaxCents)
        return std::nullopt;
    // 10^9 × 10^11 would overflow: the bound on the result is checked by division first.
    const std::uint64_t a = std::uint64_t(std::llabs(thousandths));
    const std::uint64_t b = std::uint64_t(std::llabs(cents));
    // Keeps a × b at most kMaxCents × 1000 + 999, which fits 64 bits, so the multiplication below
    // cannot wrap.
    if (a != 0 && b > (std::uint64_t(kMaxCents) * 1000 + 999) / a)
        return std::nullopt;
    // Adding 500 before dividing rounds halves up on the magnitude, so away from zero once the
    // sign returns: 750 × 7810 = 5,857,500, which gives 5858.
    const std::uint64_t magnitude = (a * b + 500) / 1000;
    if (magnitude > std::uint64_t(kMaxCents))
        return std::nullopt;
    const bool negative = (thousandths < 0) != (cents < 0) && magnitude != 0;
    return negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
}

std::optional<std::int64_t> gross(double quantity, double price)
{
    const auto q = thousandths(quantity);
    const auto p = cents(price);
    if (!q || !p)
        return std::nullopt;
    return product(*q, *p);
}

std::string text(std::int64_t units, int decimals)
{
    const bool negative = units < 0;
    // Negating units + 1 and then adding one keeps the most negative value from overflowing.
    std::string digits = std::to_string(negative ? -(units + 1) + 1ULL : std::uint64_t(units));
    if (decimals > 0) {
        // Leading zeros leave at least one digit before the point: text(-5, 3) pads "5" to "0005",
        // which becomes "0.005".
        if (digits.size() <= std::size_t(decimals))
            digits.insert(0, std::size_t(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - std::size_t(decimals), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

} // namespace LineCents
