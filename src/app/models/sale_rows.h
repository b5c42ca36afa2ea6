#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/models/combo_component.h"

// One row of the sale in progress. Money is held to the cent: the subtotal is
// quantity × amount rounded to the cent, less the discount. The cents are the
// values; discount and subtotal are the same values in reais, as sent.
struct SaleRow
{
    QString name;
    double quantity = 0;
    double amount = 0;
    qint64 itemId = 0;
    QString itemType;
    double discount = 0;
    double subtotal = 0;
    int point = 0;
    int courtesy = 0;
    QString discountReason;
    double available = 0;
    std::optional<bool> weightScale;
    std::optional<QList<ComboComponent>> items;
    qint64 discountCents = 0;
    qint64 subtotalCents = 0;

    bool isWeighed() const { return weightScale.value_or(false); }
    bool isCombo() const { return itemType == QLatin1String("Combo"); }
    // quantity × amount in cents, before the discount (LineCents); zero for a
    // row beyond the bounds, which SaleRows never holds.
    qint64 grossCents() const;
};

// The sale the operator builds at the counter: rows in the order they were
// first added, the merge, quantity and discount rules, and the three totals.
class SaleRows
{
public:
    const QList<SaleRow> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const SaleRow &at(int row) const { return m_rows.at(row); }

    // Joins the first row of the same item (type and id) unless the item is
    // weighed, which always gets a row of its own. Refuses (false, the sale
    // unchanged) a row whose quantity or value is below zero or beyond the
    // line bounds.
    bool addRow(const QString &name, double quantity, double amount, qint64 itemId, const QString &itemType,
                double available, std::optional<bool> weightScale,
                std::optional<QList<ComboComponent>> items);

    // "+": products up to their stock, combos while a component has stock
    // beyond the row's quantity, anything else up to the line bounds.
    void increaseQuantity(int row);
    // "−": one less, or the row goes when it holds one or less.
    void decreaseQuantity(int row);
    void destroyRow(int row);

    // The most a discount on the row may be: what the row is still due.
    double maxDiscount(int row) const;
    // Replaces the row's discount (rounded to the cent, never below zero nor
    // above the row's gross value) and recomputes its subtotal.
    void setDiscount(int row, double discount);
    void setDiscountReason(int row, const QString &reason);

    // The cents of each component line of a combo row: the components' shares
    // (subtotal × the row's quantity) scaled to the row's gross cents, the
    // remainder on the largest share, so that the lines add up to the row.
    static QList<qint64> comboShares(const SaleRow &row);

    // The totals in cents: the rows' value before their discounts, the
    // discounts, and what the rows are due.
    qint64 totalPriceCents() const;
    qint64 discountCents() const;
    qint64 totalCents() const;

    double calculateTotalPrice() const;
    double calculateDiscount() const;
    double calculateTotal() const;

private:
    static void recalculate(SaleRow &row);
    static bool withinBounds(double quantity, double amount);
    bool valid(int row) const { return row >= 0 && row < m_rows.size(); }

    QList<SaleRow> m_rows;
};
