#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

// Reads the list at a key path of objects in a JSON text without building the
// whole document: each element is built on its own, handed over as soon as it
// closes and freed after. The text is read as JsonParse reads it (same depth
// limit; a key repeated in one object keeps its last value), and the list
// found is the one a walk of the parsed document would find.
//
// The text is read by simdjson's On-Demand parser, which reads up to kPadding
// bytes past the text's end: a caller that has them (a body read with room to
// spare) says so through `readable`, otherwise the text is copied first. A text
// that this fast reading refuses is read again by nlohmann's parser, so that its
// faults are named as the whole document's parse names them.
class JsonListStream
{
public:
    // The bytes the fast reading may read past the text (simdjson::SIMDJSON_PADDING).
    static constexpr std::size_t kPadding = 64;

    enum class Outcome {
        Listed,   // the list was read
        Syntax,   // the text is not JSON
        TooDeep,  // nested beyond JsonParse::kMaxDepth
        NoObject, // a step of the path is not an object
        NoList,   // the value at the path is absent or not a list
    };

    struct Result
    {
        Outcome outcome = Outcome::Listed;
        // For NoObject: the keys walked up to the value that is not an object.
        std::vector<std::string> walked;
    };

    // Called with each element of a list at the path, in order.
    using Element = std::function<void(Json &&element)>;
    // Called when a list at the path starts; a later one (a repeated key)
    // replaces what the earlier one gave.
    using Restart = std::function<void()>;

    static Result read(std::string_view text, const std::vector<std::string> &keys, const Restart &restart,
                       const Element &element);
    // As above; `readable` bytes from text.data() may be read (at least text.size()).
    static Result read(std::string_view text, std::size_t readable, const std::vector<std::string> &keys,
                       const Restart &restart, const Element &element);
    // Reads as above through nlohmann's parser alone.
    static Result readExactly(std::string_view text, const std::vector<std::string> &keys, const Restart &restart,
                              const Element &element);
};
