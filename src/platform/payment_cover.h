#pragma once

#include <cstdint>
#include <vector>

// How a fiscal document that covers part of a sale lists the sale's payments:
// they add up to the document's own total plus the sale's real cash change.
// The payments are taken in order, each up to what the document still lacks;
// the change (what was tendered beyond the sale's total, never more than the
// cash) stays on the cash payments it came from, the last ones first.
class PaymentCover
{
public:
    struct Tender
    {
        std::int64_t cents = 0;
        bool cash = false;
    };

    struct Cover
    {
        // What the document lists for each tender, in the tenders' order.
        std::vector<std::int64_t> listed;
        std::int64_t change = 0;
        // What the payments leave uncovered of the document's total.
        std::int64_t lacking = 0;
    };

    static Cover allocate(const std::vector<Tender> &tenders, std::int64_t saleTotalCents,
                          std::int64_t documentTotalCents);
};
