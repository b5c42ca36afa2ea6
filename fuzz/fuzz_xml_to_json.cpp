// XML of any kind into JSON, with and without attributes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fuzz_quiet.h"

#include <nlohmann/json.hpp>
#include "platform/xml_to_json.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString xml = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Each input is converted twice, without and then with attributes.
    for (bool keepAttributes : {false, true}) {
        try {
            // A std::runtime_error is convert's declared failure and is ignored; anything else
            // escapes and is a finding. dump() walks the whole result.
            XmlToJson::convert(xml, keepAttributes).dump();
        } catch (const std::runtime_error &) {
        }
    }
    return 0;
}
