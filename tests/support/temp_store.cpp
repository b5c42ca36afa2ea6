/*
 * Moves the store into a temporary folder and clears the store's memory on destruction.
 */
#include "support/temp_store.h"

#include "platform/local_store.h"
#include "services/store_policy.h"

TempStore::TempStore()
{
    StorePolicy::store().setFolder(m_dir.path());
}

TempStore::~TempStore()
{
    LocalStore::instance().clearMemory();
}

QString TempStore::path() const
{
    return m_dir.path();
}
