#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The money of a sale line as a fiscal device computes it, in integers on the
// decimal values: quantity in thousandths × price in cents, divided by 1000
// with halves away from zero (0,750 × 78,10 = 58,58). Values beyond a sane
// bound give no value, so no cent arithmetic overflows; callers refuse them
// with their own typed error. Plain C++, so that a device stand-in can share it.
namespace LineCents {

// At most a million units of an item and R$ 10^9 on a line.
inline constexpr std::int64_t kMaxThousandths = 1'000'000'000;
inline constexpr std::int64_t kMaxCents = 100'000'000'000;

// The value in units of 10^-decimals (0 to 4), rounded half away from zero on
// its shortest decimal text (what it means, free of the binary noise below it);
// no value when it is not finite or its magnitude exceeds `limit` units.
std::optional<std::int64_t> scaled(double value, int decimals, std::int64_t limit);

// A quantity in thousandths, within a million units.
std::optional<std::int64_t> thousandths(double quantity);
// An amount in cents, within R$ 10^9.
std::optional<std::int64_t> cents(double amount);

// thousandths × cents / 1000, halves away from zero; no value when either is
// beyond its bound or the product beyond R$ 10^9.
std::optional<std::int64_t> product(std::int64_t thousandths, std::int64_t cents);
// The same from the quantity and the price.
std::optional<std::int64_t> gross(double quantity, double price);

// A scaled integer as fixed-point text with a point: text(5858, 2) is "58.58",
// text(-5, 3) is "-0.005".
std::string text(std::int64_t units, int decimals);

} // namespace LineCents
