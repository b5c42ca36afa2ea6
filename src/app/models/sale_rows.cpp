/*
 * Keeps the sale's rows with money held in cents. Every change to a row's quantity or discount
 * ends in recalculate, which rebuilds the row's subtotal cents and the reais mirrors from its
 * gross and discount. This makes the totals plain sums over the rows. addRow and increaseQuantity
 * call withinBounds before a quantity grows, so a row only reaches quantities whose gross
 * LineCents can give. comboShares splits a combo row's gross among its components, in whole cents
 * that add back to the row.
 */
#include "app/models/sale_rows.h"

#include "platform/decimal_text.h"
#include "platform/line_cents.h"
#include "platform/money_text.h"

#include <algorithm>
#include <numeric>

qint64 SaleRow::grossCents() const
{
    // A quantity and price that LineCents cannot express count as zero cents here instead of
    // failing.
    return LineCents::gross(quantity, amount).value_or(0);
}

// A row worth less than nothing (a price or quantity below zero) is refused
// as a row beyond the bounds.
bool SaleRows::withinBounds(double quantity, double amount)
{
    return quantity >= 0 && amount >= 0 && LineCents::gross(quantity, amount).has_value();
}

bool SaleRows::addRow(const QString &name, double quantity, double amount, qint64 itemId, const QString &itemType,
                      double available, std::optional<bool> weightScale,
                      std::optional<QList<ComboComponent>> items)
{
    // What is added is itself within the bounds, a merge included: a
    // negative quantity would take the row under its discount.
    if (!withinBounds(quantity, amount))
        return false;
    // An unset weightScale counts as not weighed, so only a row flagged true skips the merge and
    // gets a row of its own for each weighing.
    if (!weightScale.value_or(false)) {
        for (SaleRow &row : m_rows) {
            // Only the first matching row is joined, and it keeps its own name, amount, stock and
            // components. For example, 2 × 10.00 plus an add of 3 at 12.00 gives 5 × 10.00.
            if (row.itemId == itemId && row.itemType == itemType) {
                // The merged quantity is checked at the existing row's price, not the price just
                // passed in.
                if (!withinBounds(row.quantity + quantity, row.amount))
                    return false;
                row.quantity += quantity;
                // The discount cents are kept, so the subtotal grows by exactly the added gross.
                recalculate(row);
                return true;
            }
        }
    }
    SaleRow row;
    row.name = name;
    row.quantity = quantity;
    row.amount = amount;
    row.itemId = itemId;
    row.itemType = itemType;
    row.available = available;
    row.weightScale = weightScale;
    row.items = std::move(items);
    // A new row has zero discount cents, so its subtotal equals its gross.
    recalculate(row);
    m_rows.append(std::move(row));
    return true;
}

void SaleRows::increaseQuantity(int index)
{
    if (!valid(index))
        return;
    SaleRow &row = m_rows[index];
    bool grows = true;
    // With available 3 and quantity 3, "+" leaves a product unchanged.
    if (row.itemType == QLatin1String("Product")) {
        grows = row.quantity < row.available;
    } else if (row.isCombo()) {
        // A combo grows only if some component reports stock above the row's quantity; components
        // without itemAvailable count for nothing, and a combo with no components never grows. Any
        // other item type keeps grows true.
        const QList<ComboComponent> components = row.items.value_or(QList<ComboComponent>());
        grows = std::any_of(components.begin(), components.end(), [&row](const ComboComponent &component) {
            return component.itemAvailable && *component.itemAvailable > row.quantity;
        });
    }
    if (grows && withinBounds(row.quantity + 1, row.amount))
        row.quantity += 1;
    // Runs whether or not the quantity changed; an unchanged row recomputes to the same values.
    recalculate(row);
}

void SaleRows::decreaseQuantity(int index)
{
    if (!valid(index))
        return;
    SaleRow &row = m_rows[index];
    // A row of exactly 1, or a weighed row of 0.5, is removed rather than taken to zero or below;
    // 1.5 becomes 0.5.
    if (row.quantity > 1) {
        row.quantity -= 1;
        // A smaller row cannot keep a discount above its value.
        row.discountCents = std::min(row.discountCents, row.grossCents());
        recalculate(row);
    } else {
        m_rows.removeAt(index);
    }
}

void SaleRows::destroyRow(int index)
{
    if (valid(index))
        m_rows.removeAt(index);
}

double SaleRows::maxDiscount(int index) const
{
    // Returns the current subtotal in reais, which is the gross less any discount already set; an
    // invalid index gives 0.
    return valid(index) ? m_rows.at(index).subtotal : 0.0;
}

void SaleRows::setDiscount(int index, double discount)
{
    if (!valid(index))
        return;
    SaleRow &row = m_rows[index];
    // The upper bound is held at zero or more because std::clamp needs low ≤ high.
    row.discountCents = std::clamp(MoneyText::toCents(discount), qint64(0), std::max(qint64(0), row.grossCents()));
    recalculate(row);
}

void SaleRows::setDiscountReason(int index, const QString &reason)
{
    if (valid(index))
        m_rows[index].discountReason = reason;
}

void SaleRows::recalculate(SaleRow &row)
{
    row.subtotalCents = row.grossCents() - row.discountCents;
    row.subtotal = MoneyText::fromCents(row.subtotalCents);
    row.discount = MoneyText::fromCents(row.discountCents);
}

qint64 SaleRows::totalPriceCents() const
{
    // Each subtotal is gross less discount, so adding the discounts back gives the sum of the
    // grosses.
    return totalCents() + discountCents();
}

qint64 SaleRows::discountCents() const
{
    return std::accumulate(m_rows.begin(), m_rows.end(), qint64(0),
                           [](qint64 sum, const SaleRow &row) { return sum + row.discountCents; });
}

qint64 SaleRows::totalCents() const
{
    return std::accumulate(m_rows.begin(), m_rows.end(), qint64(0),
                           [](qint64 sum, const SaleRow &row) { return sum + row.subtotalCents; });
}

double SaleRows::calculateTotalPrice() const
{
    return MoneyText::fromCents(totalPriceCents());
}

double SaleRows::calculateDiscount() const
{
    return MoneyText::fromCents(discountCents());
}

double SaleRows::calculateTotal() const
{
    return MoneyText::fromCents(totalCents());
}

QList<qint64> SaleRows::comboShares(const SaleRow &row)
{
    const QList<ComboComponent> components = row.items.value_or(QList<ComboComponent>());
    QList<qint64> shares;
    qint64 base = 0;
    for (const ComboComponent &component : components) {
        // A component subtotal that is missing or unreadable counts as 0.
        const double each = DecimalText::parse(component.subtotal.value_or(QString()).toStdString()).value_or(0.0);
        // Each share is the component's subtotal times the row's quantity, in cents, with any
        // negative result raised to 0.
        const qint64 share = std::max<qint64>(0, LineCents::gross(row.quantity, each).value_or(0));
        shares.append(share);
        base += share;
    }
    const qint64 target = row.grossCents();
    // With no components the result is empty; shares that already sum to the row's gross are
    // returned unscaled.
    if (shares.isEmpty() || base == target)
        return shares;
    if (base == 0) {
        // No share to scale by: the row's value goes on the first component.
        shares[0] = target;
        return shares;
    }
    qint64 given = 0;
    for (qint64 &share : shares) {
        // A 128-bit product keeps target × share from overflowing. Truncation can leave given
        // short of target: a target of 1000 over shares 300, 300 and 300 gives 333 each, so given
        // is 999.
        share = qint64(static_cast<__int128>(target) * share / base);
        given += share;
    }
    const auto largest = std::max_element(shares.begin(), shares.end());
    *largest += target - given;
    return shares;
}
