/*
 * Tests SaleRows, the rows of a sale, and how they are added, merged, raised, lowered, discounted
 * and removed. Rows of the same type and id merge unless weighed. Each row keeps its subtotal and
 * discount in whole cents that add up to its gross, and its discount never passes that gross. The
 * sale's totals are sums of those cents. addRow refuses rows whose price, quantity or product lies
 * beyond its bounds, and any negative price or quantity. comboShares splits a combo row's gross
 * over its components.
 */
#include <QTest>

#include "app/models/sale_rows.h"
#include "support/test_registry.h"

#include <numeric>

namespace {

// Only the stock figure is set; every other field keeps its default.
ComboComponent componentWithStock(double available)
{
    ComboComponent component;
    component.itemAvailable = available;
    return component;
}

// A non-weighed Product with an empty component list, 10 in stock and quantity 1 unless given.
void addProduct(SaleRows &sale, qint64 id, double amount, double available = 10, double quantity = 1)
{
    sale.addRow(QStringLiteral("Produto %1").arg(id), quantity, amount, id, QStringLiteral("Product"), available,
                false, QList<ComboComponent>());
}

} // namespace

class TestSaleRows : public QObject
{
    Q_OBJECT
private slots:
    void emptySaleTotalsZero();
    void sameItemMergesKeepingItsDiscount();
    void mergeNeedsTypeAndId();
    void weighedItemsGetRowsOfTheirOwn();
    void linesAreHeldToTheCent();
    void totalsAreTheRowsCents_data();
    void totalsAreTheRowsCents();
    void increase_data();
    void increase();
    void decreaseRemovesOrCapsTheDiscount();
    void discountReplacesAndIsBoundedByTheRow();
    void destroyKeepsTheOrder();
    void weighedLinesRoundTheDecimalProduct_data();
    void weighedLinesRoundTheDecimalProduct();
    void rowsBeyondTheBoundsAreRefused();
    void comboSharesAddUpToTheRow_data();
    void comboSharesAddUpToTheRow();
};

void TestSaleRows::emptySaleTotalsZero()
{
    SaleRows sale;
    QCOMPARE(sale.calculateTotalPrice(), 0.0);
    QCOMPARE(sale.calculateDiscount(), 0.0);
    QCOMPARE(sale.calculateTotal(), 0.0);
}

// The merge adds the quantity at the row's own price: 2 × 10,00 = 20,00, less the 2,00 kept, gives
// 18,00.
void TestSaleRows::sameItemMergesKeepingItsDiscount()
{
    SaleRows sale;
    addProduct(sale, 7, 10.0);
    sale.setDiscount(0, 2.0);
    QCOMPARE(sale.at(0).subtotal, 8.0);
    addProduct(sale, 7, 99.0); // the given price is dropped on a merge
    QCOMPARE(sale.count(), 1);
    QCOMPARE(sale.at(0).quantity, 2.0);
    QCOMPARE(sale.at(0).subtotal, 18.0);
    QCOMPARE(sale.calculateTotalPrice(), 20.0);
    QCOMPARE(sale.calculateDiscount(), 2.0);
    QCOMPARE(sale.calculateTotal(), 18.0);
}

// Same id 7 but Product against Service, so two rows: 10,00 + 30,00.
void TestSaleRows::mergeNeedsTypeAndId()
{
    SaleRows sale;
    addProduct(sale, 7, 10.0);
    sale.addRow(QStringLiteral("Corte"), 1, 30.0, 7, QStringLiteral("Service"), 10, false, std::nullopt);
    QCOMPARE(sale.count(), 2);
    QCOMPARE(sale.calculateTotal(), 40.0);
}

// The weighed flag (true) keeps equal items in separate rows, each with its own weight.
void TestSaleRows::weighedItemsGetRowsOfTheirOwn()
{
    SaleRows sale;
    for (int i = 0; i < 2; ++i)
        sale.addRow(QStringLiteral("Queijo"), 0.347, 19.99, 3, QStringLiteral("Product"), 5, true,
                    QList<ComboComponent>());
    QCOMPARE(sale.count(), 2);
    QCOMPARE(sale.at(1).quantity, 0.347);
}

// 0,347 × 19,99 = 6,93653, held as 6,94 per row; twice that is 13,88.
void TestSaleRows::linesAreHeldToTheCent()
{
    // A fiscal device rounds each line to the cent: 2 × 6,94, not 13,87.
    SaleRows sale;
    for (int i = 0; i < 2; ++i)
        sale.addRow(QStringLiteral("Queijo"), 0.347, 19.99, 3, QStringLiteral("Product"), 5, true,
                    QList<ComboComponent>());
    QCOMPARE(sale.at(0).subtotal, 6.94);
    QCOMPARE(sale.calculateTotal(), 13.88);
    QCOMPARE(sale.calculateTotalPrice(), 13.88);
}

// The totals are sums of the rows' cents, and each row's reais are its cents.
void TestSaleRows::totalsAreTheRowsCents_data()
{
    // Each step is a small script: "add id price", "discount row amount", "decrease row" or
    // "destroy row".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qint64>("totalPrice");
    QTest::addColumn<qint64>("discount");
    QTest::addColumn<qint64>("total");
    QTest::newRow("two rows") << QStringList{"add 1 10.10", "add 2 0.05"} << qint64(1015) << qint64(0) << qint64(1015);
    // The 0,105 discount is held as 11 cents, so 1010 − 11 = 999.
    QTest::newRow("a discount") << QStringList{"add 1 10.10", "discount 0 0.105"} << qint64(1010) << qint64(11)
                                << qint64(999);
    // A 9,00 discount on a 3,33 row is capped at 333 cents.
    QTest::newRow("a discount capped by the row") << QStringList{"add 1 3.33", "discount 0 9"} << qint64(333)
                                                  << qint64(333) << qint64(0);
    // The two adds merge to 2 × 5,00 with 8,00 off; one "−" leaves a 5,00 row, and the discount
    // drops to 5,00.
    QTest::newRow("− lowers the discount to the row") << QStringList{"add 1 5", "add 1 5", "discount 0 8", "decrease 0"}
                                                      << qint64(500) << qint64(500) << qint64(0);
    // Destroying row 0 takes its 500 cents away and leaves row 1 with 777 − 77 = 700.
    QTest::newRow("a row removed") << QStringList{"add 1 5", "add 2 7.77", "discount 1 0.77", "destroy 0"}
                                   << qint64(777) << qint64(77) << qint64(700);
    // Prices of 1 000 000 000 are accepted; the total, 200 000 000 001 cents, is beyond a 32-bit
    // integer.
    QTest::newRow("rows at the bound") << QStringList{"add 1 1000000000", "add 2 1000000000", "add 3 0.01"}
                                       << qint64(200'000'000'001) << qint64(0) << qint64(200'000'000'001);
}

void TestSaleRows::totalsAreTheRowsCents()
{
    QFETCH(QStringList, steps);
    SaleRows sale;
    for (const QString &step : std::as_const(steps)) {
        const QStringList words = step.split(u' ');
        const int number = words.at(1).toInt();
        // "decrease" and "destroy" have no third word, so value reads 0 and is not used.
        const double value = words.value(2).toDouble();
        if (words.at(0) == QLatin1String("add"))
            addProduct(sale, number, value);
        else if (words.at(0) == QLatin1String("discount"))
            sale.setDiscount(number, value);
        else if (words.at(0) == QLatin1String("decrease"))
            sale.decreaseQuantity(number);
        else if (words.at(0) == QLatin1String("destroy"))
            sale.destroyRow(number);
    }
    QTEST(sale.totalPriceCents(), "totalPrice");
    QTEST(sale.discountCents(), "discount");
    QTEST(sale.totalCents(), "total");
    // Every figure in reais must be exactly its cents over 100, for the sale and for each row.
    QCOMPARE(sale.calculateTotal(), double(sale.totalCents()) / 100);
    for (const SaleRow &row : sale.rows()) {
        QCOMPARE(row.subtotalCents + row.discountCents, row.grossCents());
        QCOMPARE(row.subtotal, double(row.subtotalCents) / 100);
        QCOMPARE(row.discount, double(row.discountCents) / 100);
    }
}

// Expected quantity after a single increaseQuantity.
void TestSaleRows::increase_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("available");
    QTest::addColumn<QList<ComboComponent>>("components");
    QTest::addColumn<double>("expected");

    const QList<ComboComponent> none;
    // A product goes up only while below its stock: 2 → 3, but 3 stays 3.
    QTest::newRow("product below stock") << "Product" << 2.0 << 3.0 << none << 3.0;
    QTest::newRow("product at stock") << "Product" << 3.0 << 3.0 << none << 3.0;
    QTest::newRow("product without stock stops at 10") << "Product" << 10.0 << 10.0 << none << 10.0;
    // A service ignores stock, even 0, and goes 50 → 51.
    QTest::newRow("service without bound") << "Service" << 50.0 << 0.0 << none << 51.0;
    // A combo goes up only when each component has stock for the new quantity; with no components,
    // or a component without a stock figure, it stays at 1.
    QTest::newRow("combo with stock") << "Combo" << 1.0 << 0.0
                                      << QList<ComboComponent>{componentWithStock(5), componentWithStock(5)} << 2.0;
    QTest::newRow("combo without stock") << "Combo" << 1.0 << 0.0
                                         << QList<ComboComponent>{componentWithStock(1), componentWithStock(0)}
                                         << 1.0;
    QTest::newRow("combo without components") << "Combo" << 1.0 << 0.0 << none << 1.0;
    QTest::newRow("combo component without stock figure") << "Combo" << 1.0 << 0.0
                                                           << QList<ComboComponent>{ComboComponent()} << 1.0;
}

void TestSaleRows::increase()
{
    QFETCH(QString, type);
    QFETCH(double, quantity);
    QFETCH(double, available);
    QFETCH(QList<ComboComponent>, components);
    QFETCH(double, expected);
    SaleRows sale;
    sale.addRow(QStringLiteral("Item"), quantity, 2.5, 1, type, available, false, components);
    sale.increaseQuantity(0);
    QCOMPARE(sale.at(0).quantity, expected);
    // The subtotal follows the new quantity at the same 2,50 price.
    QCOMPARE(sale.at(0).subtotal, expected * 2.5);
}

// 2 × 10,00 with 15,00 off leaves 5,00; one "−" leaves a 10,00 row, so the discount is lowered to
// 10,00; a "−" at quantity 1 removes the row.
void TestSaleRows::decreaseRemovesOrCapsTheDiscount()
{
    SaleRows sale;
    addProduct(sale, 1, 10.0, 10, 2);
    sale.setDiscount(0, 15.0);
    QCOMPARE(sale.at(0).subtotal, 5.0);
    sale.decreaseQuantity(0);
    QCOMPARE(sale.at(0).quantity, 1.0);
    QCOMPARE(sale.at(0).discount, 10.0); // never above what the row is worth
    QCOMPARE(sale.at(0).subtotal, 0.0);
    sale.decreaseQuantity(0);
    QVERIFY(sale.isEmpty());
}

// setDiscount replaces the row's discount rather than adding to it, and anything past the row's
// worth is capped, so 25,00 on 20,00 leaves 0,00.
void TestSaleRows::discountReplacesAndIsBoundedByTheRow()
{
    SaleRows sale;
    addProduct(sale, 1, 20.0);
    sale.setDiscount(0, 5.0);
    QCOMPARE(sale.at(0).subtotal, 15.0);
    QCOMPARE(sale.maxDiscount(0), 15.0);
    sale.setDiscount(0, 10.0);
    QCOMPARE(sale.at(0).discount, 10.0);
    QCOMPARE(sale.at(0).subtotal, 10.0);
    sale.setDiscount(0, 25.0);
    QCOMPARE(sale.at(0).subtotal, 0.0);
    sale.setDiscountReason(0, QStringLiteral("cliente fiel"));
    QCOMPARE(sale.at(0).discountReason, QStringLiteral("cliente fiel"));
}

// Removing the middle row moves the later rows up in order.
void TestSaleRows::destroyKeepsTheOrder()
{
    SaleRows sale;
    for (qint64 id = 1; id <= 3; ++id)
        addProduct(sale, id, 1.0);
    sale.destroyRow(1);
    QCOMPARE(sale.count(), 2);
    QCOMPARE(sale.at(0).itemId, qint64(1));
    QCOMPARE(sale.at(1).itemId, qint64(3));
}

// Worked in decimal: 0,750 × 78,10 = 58,575 and 0,815 × 5,00 = 4,075, each rounded half up to the
// cent.
void TestSaleRows::weighedLinesRoundTheDecimalProduct_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("subtotal");

    // What the CF-e builder and the device compute; a binary product gives 58,57 and 4,07.
    QTest::newRow("0,750 × 78,10") << 0.750 << 78.10 << 58.58;
    QTest::newRow("0,815 × 5,00") << 0.815 << 5.00 << 4.08;
    QTest::newRow("1,005 × 1,00") << 1.005 << 1.00 << 1.01;
}

void TestSaleRows::weighedLinesRoundTheDecimalProduct()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, subtotal);
    SaleRows sale;
    // addRow returns false when it refuses a row.
    QVERIFY(sale.addRow(QStringLiteral("Queijo"), quantity, price, 3, QStringLiteral("Product"), 5, true,
                        QList<ComboComponent>()));
    QCOMPARE(sale.at(0).subtotal, subtotal);
    QCOMPARE(sale.calculateTotal(), subtotal);
}

// The bounds as these rows show them: a price above 1 000 000 000, a quantity above 1 000 000, or
// a product beyond either is refused. So is a negative price or quantity, and each refusal leaves
// the sale empty.
void TestSaleRows::rowsBeyondTheBoundsAreRefused()
{
    SaleRows sale;
    QVERIFY(!sale.addRow(QStringLiteral("Caro"), 1, 1e9 + 0.01, 1, QStringLiteral("Service"), 0, false, std::nullopt));
    QVERIFY(!sale.addRow(QStringLiteral("Muito"), 1e6 + 1, 0.01, 2, QStringLiteral("Service"), 0, false, std::nullopt));
    QVERIFY(!sale.addRow(QStringLiteral("Enorme"), 1e13, 1e13, 3, QStringLiteral("Service"), 0, false, std::nullopt));
    // Nor may a row be worth less than nothing.
    QVERIFY(!sale.addRow(QStringLiteral("Negativo"), 4.164, -0.01, 5, QStringLiteral("Package"), 0, false, std::nullopt));
    QVERIFY(!sale.addRow(QStringLiteral("Devolvido"), -1, 10.0, 6, QStringLiteral("Service"), 0, false, std::nullopt));
    QVERIFY(sale.isEmpty());

    // A merge or "+" that would pass the bound leaves the row as it was.
    QVERIFY(sale.addRow(QStringLiteral("Corte"), 1e6, 1.0, 4, QStringLiteral("Service"), 0, false, std::nullopt));
    // The merge would make 1 000 001, so it is refused and the row keeps 1e6.
    QVERIFY(!sale.addRow(QStringLiteral("Corte"), 1, 1.0, 4, QStringLiteral("Service"), 0, false, std::nullopt));
    sale.increaseQuantity(0);
    QCOMPARE(sale.at(0).quantity, 1e6);
    QCOMPARE(sale.calculateTotal(), 1e6);
    // So does a merge of a negative quantity, which could take the row under its discount.
    QVERIFY(!sale.addRow(QStringLiteral("Corte"), -1, 1.0, 4, QStringLiteral("Service"), 0, false, std::nullopt));
    QCOMPARE(sale.at(0).quantity, 1e6);
}

// Shares are cents of the row's gross (price × quantity) split in proportion to the component
// subtotals.
void TestSaleRows::comboSharesAddUpToTheRow_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QStringList>("componentSubtotals");
    QTest::addColumn<QList<qint64>>("shares");

    QTest::newRow("shares as the price") << 55.0 << 1.0 << QStringList{"30.00", "25.00"}
                                         << QList<qint64>{3000, 2500};
    // 50,00 against 30,00 + 25,00: scaled down, the cent left on the largest.
    QTest::newRow("price below the shares") << 50.0 << 1.0 << QStringList{"30.00", "25.00"}
                                            << QList<qint64>{2728, 2272};
    // 60,00 × 2 = 12000 cents over three equal subtotals: scaled up to 4000 each.
    QTest::newRow("price above the shares") << 60.0 << 2.0 << QStringList{"10.00", "10.00", "10.00"}
                                            << QList<qint64>{4000, 4000, 4000};
    // 1000 cents over three equal shares is 333 each; the cent left goes to the first of the equal
    // largest.
    QTest::newRow("remainder on the largest") << 10.0 << 1.0 << QStringList{"1.00", "1.00", "1.00"}
                                              << QList<qint64>{334, 333, 333};
    // When the listed subtotals give nothing to scale by, the row's 2000 cents all go to the first
    // component.
    QTest::newRow("no shares to scale by") << 20.0 << 1.0 << QStringList{"0", ""}
                                           << QList<qint64>{2000, 0};
}

void TestSaleRows::comboSharesAddUpToTheRow()
{
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(QStringList, componentSubtotals);
    QFETCH(QList<qint64>, shares);
    QList<ComboComponent> components;
    for (const QString &subtotal : componentSubtotals) {
        ComboComponent component;
        // A component's subtotal is held as text.
        component.subtotal = subtotal;
        components.append(component);
    }
    SaleRows sale;
    QVERIFY(sale.addRow(QStringLiteral("Combo"), quantity, price, 9, QStringLiteral("Combo"), 0, false, components));
    const QList<qint64> computed = SaleRows::comboShares(sale.at(0));
    QCOMPARE(computed, shares);
    // However the split falls, the shares must add up to the row's gross cents.
    QCOMPARE(std::accumulate(computed.begin(), computed.end(), qint64(0)), sale.at(0).grossCents());
}

// The moc include is needed because the Q_OBJECT class is defined in this .cpp.
PDV_TEST_APPLESS_MAIN(TestSaleRows)
#include "tst_sale_rows.moc"
