/*
 * Parses JSON text through nlohmann's SAX parser, with a JsonDocumentBuilder as handler, and turns
 * the outcome into a document or a discarded value.
 */
#include "platform/json_parse.h"
#include <nlohmann/json.hpp>

#include "platform/json_document_builder.h"

Json JsonParse::parse(std::string_view text, Failure *failure)
{
    JsonDocumentBuilder builder;
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                        true, false);
    Failure outcome = builder.failure();
    // A failure the builder reports, such as too deep, wins; any other stop counts as syntax.
    if (!parsed && outcome == Failure::None)
        outcome = Failure::Syntax;
    if (failure)
        *failure = outcome;
    if (outcome != Failure::None)
        return Json(Json::value_t::discarded);
    return builder.takeResult();
}
