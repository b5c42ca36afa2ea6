#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "platform/local_store.h"

// The signed-in company as the sales tests store it.
namespace CompanyFixtures {

// "Loja Centro" in the state given, with the SAT activation code and model
// the test device accepts; environment 2 is homologation, 1 production.
inline Json satUnit(const QString &state, const QString &model = QStringLiteral("EMULADOR"), int envId = 2)
{
    return Json{{"id", 1},
                {"env_id", envId},
                {"name", "Loja Centro"},
                {"state", state.toStdString()},
                {"sat_activation_code", "codigo-123"},
                {"sat_model", model.toStdString()}};
}

inline void store(const Json &company)
{
    LocalStore::instance().write("company", company);
}

} // namespace CompanyFixtures
