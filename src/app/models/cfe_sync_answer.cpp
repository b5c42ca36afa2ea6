/*
 * Reads the server's CF-e synchronisation answer, of which only "result" is kept.
 */
#include "app/models/cfe_sync_answer.h"

#include <nlohmann/json.hpp>

#include "app/models/fiscal_answer_text.h"

CfeSyncAnswer CfeSyncAnswer::fromJson(const Json &map)
{
    CfeSyncAnswer answer;
    answer.result = FiscalAnswerText::field(map, "result");
    return answer;
}
