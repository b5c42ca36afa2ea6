/*
 * Turns a cart's rows, a general discount and the payments into the server's sale request JSON.
 * Amounts are kept in integer cents and turned into money text only when written. itemMaps lists
 * plain rows first and then combo components, and spreads each combo's discount over its
 * components by share. Finally it spreads the general discount over all lines in proportion to
 * their subtotals, through spreadDiscount.
 */
#include "app/models/sale_request.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/money_text.h"

namespace {

// Returns the fallback for unparsable or non-finite text, so a bad component qty counts as 1.
double readNumber(const QString &text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok); // QString::toDouble reads the C locale
    return ok && std::isfinite(value) ? value : fallback;
}

// Pairs a line's map with its subtotal and discount in cents, which are later used to spread the
// general discount.
struct Line {
    Json map;
    qint64 subtotal = 0;
    qint64 discount = 0;
};

// The row's own values are copied into the map unchanged; the cents fields feed the later discount
// spread.
Line ordinaryLine(const SaleRow &row)
{
    Line line;
    line.map = {{"item_type", row.itemType.toStdString()},
                {"item_id", row.itemId},
                {"price", row.amount},
                {"qty", row.quantity},
                {"discount", row.discount},
                {"subtotal", row.subtotal}};
    line.subtotal = row.subtotalCents;
    line.discount = row.discountCents;
    return line;
}

// The components carry the combo row's value and its own discount.
QList<Line> componentLines(const SaleRow &row)
{
    const QList<ComboComponent> components = row.items.value_or(QList<ComboComponent>());
    // shares and rowDiscounts are indexed like components, so the loop needs comboShares to give
    // one share per component.
    const QList<qint64> shares = SaleRows::comboShares(row);
    const QList<qint64> rowDiscounts = SaleRequest::spreadDiscount(row.discountCents, shares);
    QList<Line> lines;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const ComboComponent &component = components.at(i);
        // The component qty is multiplied by the row's quantity, so a component of qty 2 on a row
        // of 3 goes as 6.
        const double qty = readNumber(component.qty.value_or(QString()), 1.0);
        Line line;
        line.discount = rowDiscounts.at(i);
        // The subtotal is the share less its part of the row discount: a share of 1000 with a
        // discount of 150 gives 850.
        line.subtotal = shares.at(i) - line.discount;
        line.map = {{"item_type", component.itemType.value_or(QString()).toStdString()},
                    {"item_id", component.itemId ? Json(*component.itemId) : Json()},
                    {"price", component.itemPrice ? Json(component.itemPrice->toStdString()) : Json()},
                    {"qty", row.quantity * qty},
                    {"discount", line.discount ? Json(MoneyText::fromCents(line.discount)) : Json(0)},
                    {"subtotal", MoneyText::fromCents(line.subtotal)},
                    {"parent_id", row.itemId}};
        lines.append(std::move(line));
    }
    return lines;
}

// A combo goes as its components; one without any goes as itself, so that
// its value is still among the sent lines.
bool sentAsComponents(const SaleRow &row)
{
    return row.isCombo() && row.items && !row.items->isEmpty();
}

} // namespace

SaleRequest::SaleRequest(SaleRows rows, qint64 generalDiscountCents, QList<SaleRequestPayment> payments,
                         std::optional<qint64> customerId, qint64 cashierId, qint64 salesmanId)
    : m_rows(std::move(rows))
    , m_generalDiscountCents(generalDiscountCents)
    , m_payments(std::move(payments))
    , m_customerId(customerId)
    , m_cashierId(cashierId)
    , m_salesmanId(salesmanId)
{
}

double SaleRequest::total() const
{
    // The total subtracts the general discount from the rows' total, while discount adds it to the
    // row discounts.
    return MoneyText::fromCents(m_rows.totalCents() - m_generalDiscountCents);
}

double SaleRequest::subtotal() const
{
    return MoneyText::fromCents(m_rows.totalPriceCents());
}

double SaleRequest::discount() const
{
    return MoneyText::fromCents(m_rows.discountCents() + m_generalDiscountCents);
}

QList<qint64> SaleRequest::spreadDiscount(qint64 discountCents, const QList<qint64> &subtotalCents)
{
    // One share per subtotal; all stay zero when there is no discount or no positive base.
    QList<qint64> shares(subtotalCents.size(), 0);
    qint64 base = 0;
    // Negative subtotals count as zero, so they take no discount.
    for (qint64 subtotal : subtotalCents)
        base += std::max<qint64>(subtotal, 0);
    if (discountCents <= 0 || base <= 0)
        return shares;
    // Capping the discount at the base keeps every share within its line's subtotal.
    const qint64 discount = std::min(discountCents, base);
    qint64 given = 0;
    for (int i = 0; i < subtotalCents.size(); ++i) {
        const qint64 subtotal = std::max<qint64>(subtotalCents.at(i), 0);
        // Each share is floor(discount * subtotal / base), computed in 128 bits so the product
        // cannot overflow. For example, 100 cents over 1000, 1000 and 1000 gives 33 each, leaving
        // 1 cent.
        shares[i] = qint64(static_cast<__int128>(discount) * subtotal / base);
        given += shares.at(i);
    }
    // The cents left by the proportion go on the largest line, or on the
    // next largest where a line cannot take them all.
    QList<int> bySize(subtotalCents.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    // A stable sort keeps equal subtotals in line order, so the leftover cent of the example goes
    // to the first line.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](int a, int b) { return subtotalCents.at(a) > subtotalCents.at(b); });
    qint64 rest = discount - given;
    for (int index : bySize) {
        if (rest <= 0)
            break;
        // Room is how much more a line can take before its share would exceed its subtotal.
        const qint64 room = std::max<qint64>(subtotalCents.at(index), 0) - shares.at(index);
        const qint64 taken = std::min(rest, room);
        shares[index] += taken;
        rest -= taken;
    }
    return shares;
}

Json SaleRequest::itemMaps() const
{
    // Plain lines come first and component lines after, so the sent order differs from the rows'
    // order when combos are present.
    QList<Line> lines;
    for (const SaleRow &row : m_rows.rows()) {
        if (!sentAsComponents(row))
            lines.append(ordinaryLine(row));
    }
    for (const SaleRow &row : m_rows.rows()) {
        if (sentAsComponents(row))
            lines.append(componentLines(row));
    }

    QList<qint64> subtotals;
    for (const Line &line : lines)
        subtotals.append(line.subtotal);
    // The general discount is split over all lines by their cents subtotals, taken after the row
    // discounts.
    const QList<qint64> shares = spreadDiscount(m_generalDiscountCents, subtotals);
    Json items = Json::array();
    for (int i = 0; i < lines.size(); ++i) {
        Json map = lines.at(i).map;
        // Lines with no share keep their map as built; for the others, discount and subtotal are
        // rewritten as money text.
        if (shares.at(i) > 0) {
            map["discount"] = MoneyText::fromCents(lines.at(i).discount + shares.at(i));
            map["subtotal"] = MoneyText::fromCents(lines.at(i).subtotal - shares.at(i));
        }
        items.push_back(std::move(map));
    }
    return items;
}

Json SaleRequest::paymentMaps() const
{
    Json payments = Json::array();
    for (const SaleRequestPayment &payment : m_payments) {
        // change is always sent as 0, and parcels is sent as text.
        payments.push_back({{"payment_method_id", payment.methodId},
                            {"amount", MoneyText::fromCents(payment.amountCents)},
                            {"change", 0},
                            {"parcels", payment.parcels.toStdString()}});
    }
    return payments;
}
