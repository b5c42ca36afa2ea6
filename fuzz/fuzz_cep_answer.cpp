// A postal-code service answer of any content. The reader refuses only with
// ApiError of the Shape kind, and reads nothing past 64 KB.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_check.h"
#include "fuzz_quiet.h"
#include "services/api_error.h"
#include "services/cep_service.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const std::optional<CepAddress> address = CepService::readAnswer(body);
        FUZZ_CHECK(body.size() <= 64 * 1024);
        if (address)
            FUZZ_CHECK(CepService::readAnswer(body) == address);
    } catch (const ApiError &error) {
        FUZZ_CHECK(error.kind() == ApiError::Kind::Shape);
    }
    return 0;
}
