#include <QTest>

#include "app/models/sale_rows.h"

namespace {

ComboComponent componentWithStock(double available)
{
    ComboComponent component;
    component.itemAvailable = available;
    return component;
}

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
    void increase_data();
    void increase();
    void decreaseRemovesOrCapsTheDiscount();
    void discountReplacesAndIsBoundedByTheRow();
    void destroyKeepsTheOrder();
};

void TestSaleRows::emptySaleTotalsZero()
{
    SaleRows sale;
    QCOMPARE(sale.calculateTotalPrice(), 0.0);
    QCOMPARE(sale.calculateDiscount(), 0.0);
    QCOMPARE(sale.calculateTotal(), 0.0);
}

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

void TestSaleRows::mergeNeedsTypeAndId()
{
    SaleRows sale;
    addProduct(sale, 7, 10.0);
    sale.addRow(QStringLiteral("Corte"), 1, 30.0, 7, QStringLiteral("Service"), 10, false, std::nullopt);
    QCOMPARE(sale.count(), 2);
    QCOMPARE(sale.calculateTotal(), 40.0);
}

void TestSaleRows::weighedItemsGetRowsOfTheirOwn()
{
    SaleRows sale;
    for (int i = 0; i < 2; ++i)
        sale.addRow(QStringLiteral("Queijo"), 0.347, 19.99, 3, QStringLiteral("Product"), 5, true,
                    QList<ComboComponent>());
    QCOMPARE(sale.count(), 2);
    QCOMPARE(sale.at(1).quantity, 0.347);
}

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

void TestSaleRows::increase_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("available");
    QTest::addColumn<QList<ComboComponent>>("components");
    QTest::addColumn<double>("expected");

    const QList<ComboComponent> none;
    QTest::newRow("product below stock") << "Product" << 2.0 << 3.0 << none << 3.0;
    QTest::newRow("product at stock") << "Product" << 3.0 << 3.0 << none << 3.0;
    QTest::newRow("product without stock stops at 10") << "Product" << 10.0 << 10.0 << none << 10.0;
    QTest::newRow("service without bound") << "Service" << 50.0 << 0.0 << none << 51.0;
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
    QCOMPARE(sale.at(0).subtotal, expected * 2.5);
}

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

QTEST_APPLESS_MAIN(TestSaleRows)
#include "tst_sale_rows.moc"
