#pragma once

class LocalStore;

// Groups the writes of one change: the store's files are saved once, when
// the batch is committed or goes out of scope (also when an error unwinds it).
class LocalStoreBatch
{
public:
    explicit LocalStoreBatch(LocalStore &store);
    ~LocalStoreBatch();
    LocalStoreBatch(const LocalStoreBatch &) = delete;
    LocalStoreBatch &operator=(const LocalStoreBatch &) = delete;

    // Saves now; later writes are saved one by one again.
    void commit();

private:
    LocalStore *m_store;
};
