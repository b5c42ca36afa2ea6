// The local store's load of a file of any content, then a save of what it read.

#include <QFile>
#include <nlohmann/json.hpp>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_quiet.h"
#include "platform/local_store.h"

namespace {

// A function-local static, so the folder is made once, on first use, and stays for the whole
// process; every run then works in the same folder.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString &path, const std::uint8_t *data, std::size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    LocalStore::instance().setFolder(folder().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    LocalStore &store = LocalStore::instance();
    // Drops any backup a previous run's save may have left, so that each load starts from this
    // input.
    QFile::remove(store.backupPath());
    writeFile(store.filePath(), data, size);
    store.reload();
    for (const char *key : {"company", "companyId", "companies", "professionals"})
        store.read(QString::fromLatin1(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
    store.write(QStringLiteral("cashierID"), 1);
    store.reload();
    return 0;
}
