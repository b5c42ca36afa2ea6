/*
 * Tests how SaleRequest turns sale rows, a general discount in cents, payments and the customer,
 * cashier and salesman ids into the item list, payment list and totals of a sale. Rows come from
 * SaleFixtures or from comboSale. Most checks compare the dumped JSON text, so key order and
 * number form are checked along with the values. A combo row is expected to go out as its
 * components, each carrying the combo's id as "parent_id", unless it has none. Discounts are
 * spread over lines in whole cents, and spreadDiscount is also checked on its own.
 */
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/models/sale_request.h"
#include "platform/money_text.h"
#include "support/sale_fixtures.h"
#include "support/test_registry.h"

namespace {

using SaleFixtures::component;
using SaleFixtures::mixedSale;

// A combo of 50,00 whose components are priced 30,00 + 25,00, with the
// combo's own discount in cents.
SaleRows comboSale(qint64 rowDiscountCents)
{
    // Arguments in the order the tests use: name, quantity 1, price 50,00, id 301, type, 10
    // available, not weighed, then the two components.
    SaleRows sale;
    sale.addRow("Combo Corte + Barba", 1, 50.0, 301, "Combo", 10, false,
                QList<ComboComponent>{component(201, "30.00"), component(202, "25.00")});
    // A zero leaves the combo without a discount of its own; any other value is turned from cents
    // into money before setDiscount.
    if (rowDiscountCents)
        sale.setDiscount(0, MoneyText::fromCents(rowDiscountCents));
    return sale;
}

// Compact dump, so a number sent as text ("40.00") is told apart from one sent as a number (29.9).
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

class TestSaleRequest : public QObject
{
    Q_OBJECT
private slots:
    void itemsAndTotals_data();
    void itemsAndTotals();
    void comboLinesAddUpToTheTotal_data();
    void comboLinesAddUpToTheTotal();
    void comboWithoutComponentsGoesAsItself_data();
    void comboWithoutComponentsGoesAsItself();
    void paymentsInTheirOrder();
    void spreadsInCents_data();
    void spreadsInCents();
};

// Only the general discount changes between rows; the sale is always mixedSale().
void TestSaleRequest::itemsAndTotals_data()
{
    QTest::addColumn<qint64>("generalDiscount");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("items");

    // The ordinary rows first, then the combo's components with its id as
    // parent and its quantity times theirs; the combo row is not sent.
    QTest::newRow("rows as they are")
        << qint64(0) << 256.15 << 261.15 << 5.0
        << R"([{"item_type":"Product","item_id":101,"price":29.9,"qty":1.0,"discount":0.0,"subtotal":29.9},)"
           R"({"item_type":"Service","item_id":201,"price":45.0,"qty":2.0,"discount":5.0,"subtotal":85.0},)"
           R"({"item_type":"Product","item_id":105,"price":9.99,"qty":0.125,"discount":0.0,"subtotal":1.25},)"
           R"({"item_type":"Service","item_id":201,"price":"40.00","qty":2.0,"discount":0,"subtotal":80.0,)"
           R"("parent_id":301},)"
           R"({"item_type":"Service","item_id":202,"price":"30.00","qty":2.0,"discount":0,"subtotal":60.0,)"
           R"("parent_id":301}])";
    // 10,00 over 256,15 of lines: 1,16 + 3,31 + 0,04 + 3,12 + 2,34, and the
    // 0,03 left on the largest line.
    QTest::newRow("general discount spread in cents")
        << qint64(1000) << 246.15 << 261.15 << 15.0
        << R"([{"item_type":"Product","item_id":101,"price":29.9,"qty":1.0,"discount":1.16,"subtotal":28.74},)"
           R"({"item_type":"Service","item_id":201,"price":45.0,"qty":2.0,"discount":8.34,"subtotal":81.66},)"
           R"({"item_type":"Product","item_id":105,"price":9.99,"qty":0.125,"discount":0.04,"subtotal":1.21},)"
           R"({"item_type":"Service","item_id":201,"price":"40.00","qty":2.0,"discount":3.12,"subtotal":76.88,)"
           R"("parent_id":301},)"
           R"({"item_type":"Service","item_id":202,"price":"30.00","qty":2.0,"discount":2.34,"subtotal":57.66,)"
           R"("parent_id":301}])";
}

// The gross subtotal 261,15 stays the same in both rows; the discount and total move by the 10,00
// general discount (5,00 + 10,00 = 15,00 and 256,15 − 10,00 = 246,15).
void TestSaleRequest::itemsAndTotals()
{
    QFETCH(qint64, generalDiscount);
    QFETCH(double, total);
    QFETCH(double, subtotal);
    QFETCH(double, discount);
    QFETCH(QString, items);

    // Constructor order as used here: rows, general discount in cents, payments, customer id,
    // cashier id, salesman id.
    const SaleRequest request(mixedSale(), generalDiscount, {}, 12, 3, 5);
    QCOMPARE(dumped(request.itemMaps()), items);
    QCOMPARE(request.total(), total);
    QCOMPARE(request.subtotal(), subtotal);
    QCOMPARE(request.discount(), discount);
    QCOMPARE(request.customerId(), std::optional<qint64>(12));
    QCOMPARE(request.cashierId(), qint64(3));
    QCOMPARE(request.salesmanId(), qint64(5));
}

// The combo's 5000 cents split as 2728 + 2272. A 1000 general discount gives 545,6 and 454,4, kept
// as 545 and 454; the cent left goes to the larger line, 546 + 454. The combo's own 500 gives 272
// + 227, then 273 + 227.
void TestSaleRequest::comboLinesAddUpToTheTotal_data()
{
    QTest::addColumn<qint64>("rowDiscount");
    QTest::addColumn<qint64>("generalDiscount");
    QTest::addColumn<QList<double>>("componentSubtotals");
    QTest::addColumn<QList<double>>("componentDiscounts");

    QTest::newRow("scaled to the combo") << qint64(0) << qint64(0) << QList<double>{27.28, 22.72}
                                         << QList<double>{0, 0};
    QTest::newRow("with a general discount") << qint64(0) << qint64(1000) << QList<double>{21.82, 18.18}
                                             << QList<double>{5.46, 4.54};
    QTest::newRow("with the combo's own discount") << qint64(500) << qint64(0) << QList<double>{24.55, 20.45}
                                                   << QList<double>{2.73, 2.27};
}

void TestSaleRequest::comboLinesAddUpToTheTotal()
{
    QFETCH(qint64, rowDiscount);
    QFETCH(qint64, generalDiscount);
    QFETCH(QList<double>, componentSubtotals);
    QFETCH(QList<double>, componentDiscounts);

    // No payments and no customer; neither changes the items.
    const SaleRequest request(comboSale(rowDiscount), generalDiscount, {}, std::nullopt, 3, 5);
    const Json items = request.itemMaps();
    // Only the two components are sent; the combo row itself is not.
    QCOMPARE(items.size(), std::size_t(2));
    qint64 lines = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i).at("subtotal").get<double>(), componentSubtotals.at(qsizetype(i)));
        QCOMPARE(items.at(i).at("discount").get<double>(), componentDiscounts.at(qsizetype(i)));
        lines += MoneyText::toCents(items.at(i).at("subtotal").get<double>());
    }
    // The component lines' cents must add up to the request's total, whatever the discount.
    QCOMPARE(lines, MoneyText::toCents(request.total()));
}

void TestSaleRequest::comboWithoutComponentsGoesAsItself_data()
{
    QTest::addColumn<bool>("emptyList");
    QTest::newRow("an empty component list") << true;
    QTest::newRow("no component list") << false;
}

// Its value would otherwise be missing from the lines that add up to "total".
void TestSaleRequest::comboWithoutComponentsGoesAsItself()
{
    QFETCH(bool, emptyList);
    // Both an empty list and no list at all must make the combo go as a single line.
    const auto components = emptyList ? std::optional<QList<ComboComponent>>(QList<ComboComponent>()) : std::nullopt;
    SaleRows sale;
    // 4,369 × 6,911 is 30,194…, held as 3019 cents, which the check on the total below relies on.
    sale.addRow("Combo vazio", 4.369, 6.911, 301, "Combo", 10, false, components);
    sale.addRow("Corte", 1, 30.0, 201, "Service", 10, false, std::nullopt);
    const SaleRequest request(sale, 219, {}, std::nullopt, 3, 5);
    const Json items = request.itemMaps();
    QCOMPARE(items.size(), std::size_t(2));
    // The first line keeps the combo's own type and id, 301.
    QCOMPARE(dumped(items.at(0).at("item_type")), QStringLiteral(R"("Combo")"));
    QCOMPARE(dumped(items.at(0).at("item_id")), QStringLiteral("301"));
    qint64 lines = 0;
    for (const Json &item : items)
        lines += MoneyText::toCents(item.at("subtotal").get<double>());
    // 30,19 + 30,00 − 2,19 = 58,00.
    QCOMPARE(MoneyText::toCents(request.total()), qint64(3019 + 3000 - 219));
    QCOMPARE(lines, MoneyText::toCents(request.total()));
}

// The amount tendered, change included; "change" always 0.
void TestSaleRequest::paymentsInTheirOrder()
{
    // Each payment is a method id, an amount in cents and a parcels text; 3333 is sent as 33,33.
    // The three together pass the 50,00 sale.
    const SaleRequest request(comboSale(0), 0, {{4, 2000, QStringLiteral(" ")}, {2, 3333, QStringLiteral("3")},
                                                {1, 6000, QStringLiteral(" ")}},
                              std::nullopt, 3, 5);
    QCOMPARE(dumped(request.paymentMaps()),
             QStringLiteral(R"([{"payment_method_id":4,"amount":20.0,"change":0,"parcels":" "},)"
                            R"({"payment_method_id":2,"amount":33.33,"change":0,"parcels":"3"},)"
                            R"({"payment_method_id":1,"amount":60.0,"change":0,"parcels":" "}])"));
    // No payments give an empty JSON array.
    QCOMPARE(dumped(SaleRequest(comboSale(0), 0, {}, std::nullopt, 3, 5).paymentMaps()), QStringLiteral("[]"));
}

// Worked case for the first row: 25615 cents of lines; 1000 × 2990 / 25615 is 116,7, kept as 116;
// the whole-cent parts add up to 997, and the 3 left go to the 8500 line. The last row shows a
// line's share never passes its own subtotal.
void TestSaleRequest::spreadsInCents_data()
{
    QTest::addColumn<qint64>("discount");
    QTest::addColumn<QList<qint64>>("subtotals");
    QTest::addColumn<QList<qint64>>("shares");

    QTest::newRow("remainder on the largest line") << qint64(1000) << QList<qint64>{2990, 8500, 125, 8000, 6000}
                                                   << QList<qint64>{116, 334, 4, 312, 234};
    QTest::newRow("no discount") << qint64(0) << QList<qint64>{100, 200} << QList<qint64>{0, 0};
    QTest::newRow("the whole sale") << qint64(300) << QList<qint64>{100, 200} << QList<qint64>{100, 200};
    QTest::newRow("a line never below zero") << qint64(2) << QList<qint64>{1, 1, 1} << QList<qint64>{1, 1, 0};
}

void TestSaleRequest::spreadsInCents()
{
    QFETCH(qint64, discount);
    QFETCH(QList<qint64>, subtotals);
    QFETCH(QList<qint64>, shares);
    // The same cent spread that the item lines use, checked on plain cent lists.
    QCOMPARE(SaleRequest::spreadDiscount(discount, subtotals), shares);
}

// The moc include is needed because the Q_OBJECT class is defined in this .cpp.
PDV_TEST_GUILESS_MAIN(TestSaleRequest)
#include "tst_sale_request.moc"
