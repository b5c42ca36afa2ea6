#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/models/sale_rows.h"

// Sales the payment tests share.
namespace SaleFixtures {

// A service of a combo, one of it at the given price.
inline ComboComponent component(qint64 id, const char *price)
{
    ComboComponent c;
    c.itemId = id;
    c.itemType = QStringLiteral("Service");
    c.itemPrice = QString::fromLatin1(price);
    c.itemAvailable = 10;
    c.qty = QStringLiteral("1");
    c.subtotal = QString::fromLatin1(price);
    return c;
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
