#pragma once

#include <QtGlobal>

// Numbers the requests of a typed search so that only the answer to the
// newest one is applied: take a ticket before the request, and after the
// answer arrives apply it only while the ticket is still the latest.
class LatestAnswer
{
public:
    using Ticket = quint64;

    Ticket next();
    bool isLatest(Ticket ticket) const;

private:
    Ticket m_latest = 0;
};
