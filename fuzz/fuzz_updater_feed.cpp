// An update feed: its items and the newest of them.

#include <cstddef>
#include <cstdint>

#include "fuzz_quiet.h"
#include "platform/updater_feed.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString error;
    const auto items = UpdaterFeed::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (items)
        UpdaterFeed::newest(*items);
    return 0;
}
