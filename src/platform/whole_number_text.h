#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>

// Locale-free reading of a whole decimal number text ("10", "-3"): ASCII
// digits, after a minus sign where a sign is allowed, and nothing else (no
// blanks, plus sign, grouping or decimals). An empty text and a value beyond
// qint64 give no value.
class WholeNumberText
{
public:
    static std::optional<qint64> parse(std::string_view text);
    static std::optional<qint64> read(const QString &text);
    // Digits alone, no sign (a quantity typed in, a code).
    static std::optional<qint64> readDigits(const QString &text);
};
