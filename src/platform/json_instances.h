#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json.h"

// The JSON value, its parser and printer are compiled once, in
// json_instances.cpp, instead of again in every file that reads or builds a
// value. The precompiled headers carry these declarations; a file compiled
// without them instantiates its own copy, which links just as well.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template struct nlohmann::ordered_map<std::string, Json>;

namespace nlohmann::detail {
extern template class serializer<Json>;
extern template class json_sax_dom_parser<Json>;
extern template class json_sax_dom_callback_parser<Json>;
// Text is parsed from a pointer range (QByteArray, literals) or a std::string.
extern template class lexer<Json, iterator_input_adapter<const char *>>;
extern template class parser<Json, iterator_input_adapter<const char *>>;
extern template class lexer<Json, iterator_input_adapter<std::string::const_iterator>>;
extern template class parser<Json, iterator_input_adapter<std::string::const_iterator>>;
} // namespace nlohmann::detail
