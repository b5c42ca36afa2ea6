// The sale in progress: random rows (products, services, weighed items and
// combos), quantity steps, row and general discounts and payments taken the
// way the payment dialog takes them, then what recording the sale sends.
// The sent lines add up to the sale's total, no line or row is below zero,
// and only cash gives change. The sale model declares no error: anything
// thrown is a finding.

#include <fuzzer/FuzzedDataProvider.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/models/combo_component.h"
#include "app/models/sale_request.h"
#include "app/models/sale_rows.h"
#include "fuzz_check.h"
#include "fuzz_quiet.h"
#include "platform/money_text.h"
#include "platform/payment_cover.h"

namespace {

// The types drawn for both the rows and the combo components; only "Combo" gets components, and
// only "Product" can be weighed.
const char *const kItemTypes[] = {"Product", "Service", "Combo", "Package"};

// A decimal value as the catalogue gives it: a whole number of thousandths
// mostly, now and then any double.
double decimalValue(FuzzedDataProvider &input, std::int64_t maxThousandths)
{
    // One draw in sixteen (the 0 of 0..15) gives an unbounded double, large and negative values
    // included, instead of a catalogue-like value.
    if (input.ConsumeIntegralInRange(0, 15) == 0)
        return input.ConsumeFloatingPoint<double>();
    // Whole thousandths from -10 up to the limit, so 1234 becomes 1.234 and values down to -0.010
    // still reach the model.
    return double(input.ConsumeIntegralInRange<std::int64_t>(-10, maxThousandths)) / 1000.0;
}

std::string decimalText(FuzzedDataProvider &input, std::int64_t maxThousandths)
{
    return MoneyText::fixed(decimalValue(input, maxThousandths), 3);
}

QList<ComboComponent> comboComponents(FuzzedDataProvider &input)
{
    QList<ComboComponent> components;
    // Zero is allowed, so a combo may carry no components at all.
    const int count = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
        ComboComponent component;
        component.itemId = input.ConsumeIntegralInRange<qint64>(1, 50);
        component.itemType = QString::fromLatin1(input.PickValueInArray(kItemTypes));
        component.itemAvailable = double(input.ConsumeIntegralInRange(0, 20));
        component.qty = QString::fromStdString(decimalText(input, 5'000));
        component.subtotal = QString::fromStdString(decimalText(input, 500'000));
        // The price text is the same text as the component's subtotal.
        component.itemPrice = component.subtotal;
        components.append(component);
    }
    return components;
}

void addRow(FuzzedDataProvider &input, SaleRows &rows)
{
    const QString type = QString::fromLatin1(input.PickValueInArray(kItemTypes));
    // Only a Product may be weighed; the flag goes as true or as no value, never as false.
    const bool weighed = type == QLatin1String("Product") && input.ConsumeBool();
    std::optional<QList<ComboComponent>> components;
    if (type == QLatin1String("Combo"))
        components = comboComponents(input);
    // The fourth argument draws from only 1..8, so equal values recur often across rows.
    rows.addRow(QStringLiteral("Item"), decimalValue(input, 20'000), decimalValue(input, 2'000'000),
                input.ConsumeIntegralInRange<qint64>(1, 8), type, double(input.ConsumeIntegralInRange(0, 30)),
                weighed ? std::optional<bool>(true) : std::nullopt, std::move(components));
}

void editRows(FuzzedDataProvider &input, SaleRows &rows)
{
    const int steps = input.ConsumeIntegralInRange(0, 40);
    for (int step = 0; step < steps && input.remaining_bytes() > 0; ++step) {
        // The index runs from one before the first row to one past the last; with 3 rows it is
        // -1..3, so -1 and 3 test out-of-range handling, and max keeps the range valid when there
        // are no rows.
        const int row = input.ConsumeIntegralInRange(-1, std::max(0, rows.count()));
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0: addRow(input, rows); break;
        case 1: rows.increaseQuantity(row); break;
        case 2: rows.decreaseQuantity(row); break;
        case 3: rows.destroyRow(row); break;
        // The limit of 3000.000 lets a discount exceed the row's gross, and small negatives are
        // drawn too.
        default: rows.setDiscount(row, decimalValue(input, 3'000'000)); break;
        }
    }
}

// One set of payments in two forms: listed is what the request records, tenders is what
// PaymentCover allocates; the cent sums split them by kind for the change checks.
struct Payments
{
    QList<SaleRequestPayment> listed;
    std::vector<PaymentCover::Tender> tenders;
    qint64 cashCents = 0;
    qint64 nonCashCents = 0;
};

// Cash may be tendered beyond what is due; any other method only up to it.
Payments takePayments(FuzzedDataProvider &input, qint64 totalCents)
{
    Payments payments;
    qint64 due = totalCents;
    const int count = input.ConsumeIntegralInRange(0, 12);
    // Payments stop once nothing is due, so a zero total takes no payment.
    for (int i = 0; i < count && due > 0; ++i) {
        const bool cash = input.ConsumeBool();
        // With 500 due, cash draws 1..100500 and may overpay; any other method draws 1..500 and
        // can never exceed what is due.
        const qint64 amount = input.ConsumeIntegralInRange<qint64>(1, cash ? due + 100'000 : due);
        payments.listed.append({cash ? 1 : 2, amount, cash ? QStringLiteral(" ") : QStringLiteral("2")});
        payments.tenders.push_back({amount, cash});
        (cash ? payments.cashCents : payments.nonCashCents) += amount;
        due -= amount;
    }
    return payments;
}

// A missing key throws from at() and a non-number fails the check; either ends the run as a
// finding.
qint64 centsAt(const Json &map, const char *key)
{
    const Json &value = map.at(key);
    FUZZ_CHECK(value.is_number());
    return MoneyText::toCents(value.get<double>());
}

void checkRows(const SaleRows &rows)
{
    for (const SaleRow &row : rows.rows()) {
        FUZZ_CHECK(row.subtotal >= 0);
        FUZZ_CHECK(row.discount >= 0);
        // A row's subtotal and discount must split its gross exactly, in cents.
        FUZZ_CHECK(row.subtotalCents + row.discountCents == row.grossCents());
        // The double values must round to the same cents the row keeps.
        FUZZ_CHECK(MoneyText::toCents(row.subtotal) == row.subtotalCents);
        FUZZ_CHECK(MoneyText::toCents(row.discount) == row.discountCents);
    }
}

void checkLines(const SaleRequest &request)
{
    qint64 sent = 0;
    for (const Json &line : request.itemMaps()) {
        const qint64 subtotal = centsAt(line, "subtotal");
        FUZZ_CHECK(subtotal >= 0);
        FUZZ_CHECK(centsAt(line, "discount") >= 0);
        sent += subtotal;
    }
    const qint64 total = MoneyText::toCents(request.total());
    FUZZ_CHECK(total >= 0);
    // The lines' subtotals must add up to the request's total to the cent.
    FUZZ_CHECK(sent == total);
    FUZZ_CHECK(MoneyText::toCents(request.subtotal()) - MoneyText::toCents(request.discount()) == total);
}

void checkChange(const Payments &payments, qint64 totalCents)
{
    const qint64 paid = payments.cashCents + payments.nonCashCents;
    // Change is only checked when the payments cover the total.
    if (paid < totalCents)
        return;
    // Both due arguments are the sale's total.
    const PaymentCover::Cover cover = PaymentCover::allocate(payments.tenders, totalCents, totalCents);
    FUZZ_CHECK(cover.lacking == 0);
    // Total 1000 paid with 400 by card and 1000 in cash: paid is 1400, so change must be 400.
    FUZZ_CHECK(cover.change == paid - totalCents);
    // Only cash can overpay (other methods stop at what is due), so the change never exceeds the
    // cash given.
    FUZZ_CHECK(cover.change <= payments.cashCents);
    qint64 listed = 0;
    for (std::size_t i = 0; i < cover.listed.size(); ++i) {
        // Each tender's listed share lies between zero and what that tender gave.
        FUZZ_CHECK(cover.listed.at(i) >= 0 && cover.listed.at(i) <= payments.tenders.at(i).cents);
        listed += cover.listed.at(i);
    }
    // Continuing the example, the listed shares add up to 1000 + 400 = 1400.
    FUZZ_CHECK(listed == totalCents + cover.change);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Row edits come first, then the general discount and payments drawn from the resulting total,
    // then the request built from them.
    FuzzedDataProvider input(data, size);
    SaleRows rows;
    editRows(input, rows);
    checkRows(rows);

    // The general discount is at most what is due after the rows' discounts.
    const qint64 rowsTotal = rows.totalCents();
    // The discount ranges from 0 to the rows' total, and the max keeps the range valid if that
    // total were negative.
    const qint64 generalDiscount = input.ConsumeIntegralInRange<qint64>(0, std::max<qint64>(rowsTotal, 0));
    const qint64 total = rowsTotal - generalDiscount;
    const Payments payments = takePayments(input, total);

    const SaleRequest request(rows, generalDiscount, payments.listed, std::nullopt, 1, 1);
    checkLines(request);
    // Each listed payment gives one payment map.
    FUZZ_CHECK(request.paymentMaps().size() == std::size_t(payments.listed.size()));
    checkChange(payments, total);
    return 0;
}
