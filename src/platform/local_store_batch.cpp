/*
 * Opens a store batch on construction and ends it once, at commit or at destruction, whichever
 * comes first.
 */
#include "platform/local_store_batch.h"

#include "platform/local_store.h"

LocalStoreBatch::LocalStoreBatch(LocalStore &store)
    : m_store(&store)
{
    m_store->beginBatch();
}

LocalStoreBatch::~LocalStoreBatch()
{
    commit();
}

void LocalStoreBatch::commit()
{
    if (!m_store)
        return;
    LocalStore *store = m_store;
    m_store = nullptr;
    store->endBatch();
}
