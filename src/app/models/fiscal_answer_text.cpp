/*
 * Reads one text field leniently: a non-map answer, an absent key or a non-string value each give
 * an empty QString.
 */
#include "app/models/fiscal_answer_text.h"

#include <nlohmann/json.hpp>

namespace FiscalAnswerText {

QString field(const Json &map, const char *key)
{
    if (!map.is_object())
        return QString();
    const auto found = map.find(key);
    if (found == map.end() || !found->is_string())
        return QString();
    return QString::fromStdString(found->get<std::string>());
}

} // namespace FiscalAnswerText
