/*
 * Instantiates the JSON value, its ordered member map, printer, DOM parsers, and a lexer and
 * parser for each input adapter once, for files that see only the extern declarations.
 */
#include "platform/json_instances.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;
template struct nlohmann::ordered_map<std::string, Json>;

namespace nlohmann::detail {
template class serializer<Json>;
template class json_sax_dom_parser<Json>;
template class json_sax_dom_callback_parser<Json>;
// Each input adapter type is a separate instantiation, so a new kind of input needs its own lexer
// and parser pair here.
template class lexer<Json, iterator_input_adapter<const char *>>;
template class parser<Json, iterator_input_adapter<const char *>>;
template class lexer<Json, iterator_input_adapter<std::string::const_iterator>>;
template class parser<Json, iterator_input_adapter<std::string::const_iterator>>;
} // namespace nlohmann::detail
