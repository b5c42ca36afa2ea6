#pragma once

#include <nlohmann/json.hpp>
#include <QString>
#include <QStringList>

#include "platform/local_store.h"

// The state that the kill test's saver writes in round n, and its check.
namespace StoreRound {

inline const QString kCounterKey = QStringLiteral("round");

inline QStringList keys()
{
    return {QStringLiteral("company"), QStringLiteral("companyId"), QStringLiteral("companies"),
            QStringLiteral("operatorId"), QStringLiteral("operatorName"), QStringLiteral("professionals")};
}

// Large enough that a save takes a while to write.
inline Json payload(qint64 round)
{
    Json list = Json::array();
    for (int i = 0; i < 400; ++i)
        list.push_back(Json{{"id", round * 1000 + i}, {"name", "Profissional " + std::to_string(i)}, {"round", round}});
    return list;
}

inline void write(LocalStore &store, qint64 round)
{
    for (const QString &key : keys())
        store.write(key, key == QLatin1String("professionals") ? payload(round) : Json(round));
    store.write(kCounterKey, round);
}

// The round that the store holds, or -1 when its keys disagree.
inline qint64 roundHeld(const LocalStore &store)
{
    const Json counter = store.read(kCounterKey);
    if (!counter.is_number_integer())
        return -1;
    const qint64 round = counter.get<qint64>();
    for (const QString &key : keys()) {
        const Json expected = key == QLatin1String("professionals") ? payload(round) : Json(round);
        if (store.read(key) != expected)
            return -1;
    }
    return round;
}

} // namespace StoreRound
