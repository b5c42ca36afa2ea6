#pragma once

#include <cstddef>
#include <string_view>

#include "platform/json.h"

// Reads JSON text from outside (server answers, the store's file) in time
// linear in its size, keeping key order. A key repeated in one object keeps
// its first place and its last value. Text nested deeper than kMaxDepth
// is refused, so that no later walk of the value can exhaust the stack.
class JsonParse
{
public:
    static constexpr std::size_t kMaxDepth = 512;
    enum class Failure { None, Syntax, TooDeep };

    // The document, or a discarded value (is_discarded()) when the text is
    // not JSON or is nested too deeply; failure, when given, says which.
    static Json parse(std::string_view text, Failure *failure = nullptr);
};
