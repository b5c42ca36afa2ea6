#pragma once

#include <memory>

#include "support/fake_back_office.h"
#include "support/temp_store.h"

// A fresh local store and a fake back office that the client talks to, for
// the life of the object; the settings go back to the build's values after.
class BackOfficeFixture
{
public:
    BackOfficeFixture();
    ~BackOfficeFixture();

    FakeBackOffice &server() { return *m_server; }
    TempStore &store() { return *m_store; }

private:
    std::unique_ptr<TempStore> m_store;
    std::unique_ptr<FakeBackOffice> m_server;
};
