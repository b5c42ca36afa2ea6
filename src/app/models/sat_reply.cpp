/*
 * Copies five text fields of a SAT reply map into a SatReply, one key each through
 * FiscalAnswerText::field, with no further checks here.
 */
#include "app/models/sat_reply.h"

#include <nlohmann/json.hpp>

#include "app/models/fiscal_answer_text.h"

SatReply SatReply::fromJson(const Json &map)
{
    SatReply reply;
    reply.code = FiscalAnswerText::field(map, "EEEEE");
    reply.status = FiscalAnswerText::field(map, "CCCC");
    reply.message = FiscalAnswerText::field(map, "mensagem");
    reply.cfeBase64 = FiscalAnswerText::field(map, "arquivoCFeBase64");
    reply.consultationKey = FiscalAnswerText::field(map, "chaveConsulta");
    return reply;
}
