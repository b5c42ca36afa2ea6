#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/models/sale_rows.h"

// Sales and combos the payment and sales tests share.
namespace SaleFixtures {

// One of a combo's items at its catalogue price, with its share of the
// combo's price as its subtotal; ten in stock.
inline ComboComponent comboItem(qint64 id, const char *type, const char *price, const char *share)
{
    ComboComponent c;
    c.itemId = id;
    c.itemType = QString::fromLatin1(type);
    c.itemPrice = QString::fromLatin1(price);
    c.itemAvailable = 10;
    c.qty = QStringLiteral("1");
    c.subtotal = QString::fromLatin1(share);
    return c;
}

// A service of a combo, one of it at the given price.
inline ComboComponent component(qint64 id, const char *price)
{
    return comboItem(id, "Service", price, price);
}

// A product, a service with a row discount, a combo of two services and a
// weighed product whose line rounds to the cent.
inline SaleRows mixedSale()
{
    SaleRows sale;
    sale.addRow("Shampoo", 1, 29.9, 101, "Product", 10, false, std::nullopt);
    sale.addRow("Corte", 2, 45.0, 201, "Service", 10, false, std::nullopt);
    sale.setDiscount(1, 5.0);
    sale.addRow("Combo Corte + Barba", 2, 70.0, 301, "Combo", 10, false,
                QList<ComboComponent>{component(201, "40.00"), component(202, "30.00")});
    sale.addRow("Café", 0.125, 9.99, 105, "Product", 10, true, std::nullopt);
    return sale;
}

} // namespace SaleFixtures
