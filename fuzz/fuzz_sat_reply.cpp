// A reply of the SAT device named field by field.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <cstdint>

#include "fuzz_quiet.h"
#include "services/sat_service.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    SatService::parseReply(reply).dump(-1, ' ', false, Json::error_handler_t::replace);
    return 0;
}
