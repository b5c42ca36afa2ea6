/*
 * Makes the fake back office current on construction and resets the shared settings on
 * destruction.
 */
#include "support/back_office_fixture.h"

#include "platform/settings.h"

BackOfficeFixture::BackOfficeFixture()
    : m_store(std::make_unique<TempStore>())
    , m_server(std::make_unique<FakeBackOffice>())
{
    m_server->makeCurrent();
}

BackOfficeFixture::~BackOfficeFixture()
{
    Settings::instance().reset();
}
