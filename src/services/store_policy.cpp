/*
 * Installs a write policy on the shared LocalStore the first time it is asked for. The auth token
 * is kept out of the saved file, and a sanitiser removes two secret fields from company records.
 * The sanitiser works on a copy, so the value held in memory keeps its fields.
 */
#include "services/store_policy.h"

#include <nlohmann/json.hpp>

#include "platform/local_store.h"

namespace {

void stripSecrets(Json &company)
{
    // A company entry that is not an object is passed through unchanged.
    if (!company.is_object())
        return;
    company.erase("sat_activation_code");
    company.erase("csc_token");
}

Json sanitise(const QString &key, const Json &value)
{
    // The caller's value is copied, so only the saved form loses the secrets.
    Json saved = value;
    if (key == QLatin1String("company")) {
        stripSecrets(saved);
    } else if (key == QLatin1String("companies") && saved.is_array()) {
        // Each element of the companies array is stripped; a "companies" value that is not an
        // array is saved as it is.
        for (Json &company : saved)
            stripSecrets(company);
    }
    return saved;
}

} // namespace

LocalStore &StorePolicy::store()
{
    static bool installed = false;
    LocalStore &store = LocalStore::instance();
    // The flag makes the policy go in once, on the first call, before the store is handed out.
    if (!installed) {
        install(store);
        installed = true;
    }
    return store;
}

void StorePolicy::install(LocalStore &store)
{
    store.setMemoryOnlyKeys({QStringLiteral("authToken")});
    store.setSanitiser(sanitise);
}
