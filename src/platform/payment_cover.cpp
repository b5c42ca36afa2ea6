/*
 * Splits a sale's tenders into what a partial fiscal document lists, in three passes. The first
 * sums the tenders and the cash, the second removes the change from the cash tenders last first,
 * and the third fills the document total in order.
 */
#include "platform/payment_cover.h"

#include <algorithm>
#include <limits>

namespace {

std::int64_t saturatingSum(std::int64_t a, std::int64_t b)
{
    // Only non-negative terms reach this sum, so capping at the maximum is enough to prevent
    // overflow.
    return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max() : a + b;
}

} // namespace

PaymentCover::Cover PaymentCover::allocate(const std::vector<Tender> &tenders, std::int64_t saleTotalCents,
                                           std::int64_t documentTotalCents)
{
    const std::size_t count = tenders.size();
    std::vector<std::int64_t> net(count);
    std::vector<std::int64_t> change(count, 0);
    std::int64_t paid = 0;
    std::int64_t cash = 0;
    for (std::size_t i = 0; i < count; ++i) {
        net[i] = std::max<std::int64_t>(0, tenders[i].cents);
        paid = saturatingSum(paid, net[i]);
        if (tenders[i].cash)
            cash = saturatingSum(cash, net[i]);
    }
    Cover cover;
    // Only cash can give change. For card 3000, cash 5000 and a sale of 7000, the change is 1000,
    // taken from the cash; a document of 4000 then lists 3000 and 1000 + 1000.
    cover.change = std::clamp<std::int64_t>(paid - saleTotalCents, 0, cash);
    std::int64_t changeLeft = cover.change;
    for (std::size_t i = count; i-- > 0 && changeLeft > 0;) {
        if (!tenders[i].cash)
            continue;
        change[i] = std::min(net[i], changeLeft);
        net[i] -= change[i];
        changeLeft -= change[i];
    }
    std::int64_t lacking = documentTotalCents;
    cover.listed.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t taken = std::clamp<std::int64_t>(lacking, 0, net[i]);
        lacking -= taken;
        cover.listed[i] = taken + change[i];
    }
    // A negative document total leaves lacking negative, and it is reported as 0.
    cover.lacking = std::max<std::int64_t>(0, lacking);
    return cover;
}
