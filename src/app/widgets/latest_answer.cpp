/*
 * Pre-increment makes the first ticket 1, so 0 is never issued.
 */
#include "app/widgets/latest_answer.h"

LatestAnswer::Ticket LatestAnswer::next()
{
    return ++m_latest;
}

bool LatestAnswer::isLatest(Ticket ticket) const
{
    return ticket == m_latest;
}
