#pragma once

#include <QString>

#include <optional>
#include <string_view>

// Locale-free reading of a decimal number text ("19.99", "-0.5", "1e3", "+2"):
// a point is the decimal separator whatever the user's locale. Blanks around the
// number are allowed; anything else, an empty text and a non-finite value give no value.
class DecimalText
{
public:
    static std::optional<double> parse(std::string_view text);
    // The same for a text that may be missing, which gives no value.
    static std::optional<double> read(const std::optional<QString> &text);
};
