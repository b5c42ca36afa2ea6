// Saves the local store in a loop until it is killed, for the kill test.
// Each round n writes, in one batch, the same number n under several keys and
// a payload derived from n, then prints n once the files are saved.
//   store_saver <folder>

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include <cstdio>

#include "platform/local_store.h"
#include "platform/local_store_batch.h"
#include "store_round.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    LocalStore &store = LocalStore::instance();
    store.setFolder(QString::fromLocal8Bit(argv[1]));
    const Json last = store.read(StoreRound::kCounterKey);
    qint64 round = last.is_number_integer() ? last.get<qint64>() : 0;
    for (;;) {
        ++round;
        {
            LocalStoreBatch batch(store);
            StoreRound::write(store, round);
        }
        std::printf("%lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
}
