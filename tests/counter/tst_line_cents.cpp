/*
 * Checks LineCents, the rule for a sale line's cents. gross multiplies a quantity by a price and
 * rounds to cents, or refuses. scaled turns a value into whole units at a number of decimals and
 * refuses past a limit. text writes units back with a point and the given number of decimals. Each
 * data row lists the inputs and either the expected result or that the call refuses.
 */
#include <QTest>

#include "platform/line_cents.h"
#include "support/test_registry.h"

#include <limits>

// The one rule for a line's cents, shared by the sale, the CF-e, the receipts,
// the local back office and the test SAT device.
class TestLineCents : public QObject
{
    Q_OBJECT
private slots:
    void gross_data();
    void gross();
    void scaled_data();
    void scaled();
    void text_data();
    void text();
};

void TestLineCents::gross_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<qint64>("cents");

    // A binary product rounds these ties down.
    QTest::newRow("0,750 kg × 78,10") << 0.750 << 78.10 << false << qint64(5858);
    QTest::newRow("0,815 × 5,00") << 0.815 << 5.00 << false << qint64(408);
    // 0.347 × 19.99 is 6.93653, which rounds to 694.
    QTest::newRow("0,347 × 19,99") << 0.347 << 19.99 << false << qint64(694);
    QTest::newRow("3 × 19,90") << 3.0 << 19.90 << false << qint64(5970);
    // 1.005 gives 101 even though the double 1.005 is stored just below it.
    QTest::newRow("1,005 × 1,00") << 1.005 << 1.00 << false << qint64(101);
    QTest::newRow("price tie 0,045") << 1.0 << 0.045 << false << qint64(5);
    // Ties move away from zero, so a negative price gives -5858, the mirror of the first row.
    QTest::newRow("negative price away from zero") << 0.750 << -78.10 << false << qint64(-5858);
    QTest::newRow("zero quantity") << 0.0 << 78.10 << false << qint64(0);
    // 1e6 × 1000 is R$ 10^9, or 100'000'000'000 cents; a line at the bound is accepted.
    QTest::newRow("a million units at R$ 1000") << 1e6 << 1000.0 << false << qint64(100'000'000'000);
    QTest::newRow("one unit at R$ 10^9") << 1.0 << 1e9 << false << qint64(100'000'000'000);
    QTest::newRow("line above R$ 10^9") << 1e6 << 1000.01 << true << qint64(0);
    // The line is only about R$ 10^6, yet the price alone is past its own bound of R$ 10^9, so the
    // call refuses.
    QTest::newRow("price above R$ 10^9") << 0.001 << 1e9 + 0.01 << true << qint64(0);
    // The quantity has its own cap of a million, however small the line is.
    QTest::newRow("quantity above a million") << 1e6 + 0.001 << 0.01 << true << qint64(0);
    // 9e12 × 9e12 is 8.1e25 reais, which no int64 of cents can hold.
    QTest::newRow("product past 64 bits") << 9e12 << 9e12 << true << qint64(0);
    QTest::newRow("huge price") << 1.0 << 1e300 << true << qint64(0);
    QTest::newRow("not a number") << qQNaN() << 1.0 << true << qint64(0);
    QTest::newRow("infinite price") << 1.0 << std::numeric_limits<double>::infinity() << true << qint64(0);
}

void TestLineCents::gross()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(bool, refused);
    QFETCH(qint64, cents);
    const std::optional<std::int64_t> computed = LineCents::gross(quantity, price);
    QCOMPARE(!computed, refused);
    if (computed)
        QCOMPARE(qint64(*computed), cents);
}

void TestLineCents::scaled_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("units"); // -1: no value

    QTest::newRow("cents") << 19.99 << 2 << qint64(100000) << qint64(1999);
    // 0.7505 at three decimals rounds up to 751.
    QTest::newRow("thousandths") << 0.7505 << 3 << qint64(100000) << qint64(751);
    QTest::newRow("whole") << 12.0 << 4 << qint64(1000000) << qint64(120000);
    // -2.675 goes away from zero to -268.
    QTest::newRow("negative tie") << -2.675 << 2 << qint64(1000) << qint64(-268);
    QTest::newRow("at the limit") << 10.0 << 2 << qint64(1000) << qint64(1000);
    // The limit is on units and includes its bound: 10.00 gives 1000, which is kept, while 10.01
    // gives 1001, which is refused.
    QTest::newRow("past the limit") << 10.01 << 2 << qint64(1000) << qint64(-1);
    // Even with the largest qint64 as its limit, 1e70 gives no value.
    QTest::newRow("1e70") << 1e70 << 2 << std::numeric_limits<qint64>::max() << qint64(-1);
}

void TestLineCents::scaled()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(qint64, limit);
    QFETCH(qint64, units);
    const std::optional<std::int64_t> computed = LineCents::scaled(value, decimals, limit);
    if (units == -1) {
        QVERIFY(!computed);
    } else {
        QVERIFY(computed);
        QCOMPARE(qint64(*computed), units);
    }
}

void TestLineCents::text_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("cents") << qint64(5858) << 2 << "58.58";
    // Small values are zero-padded: 5 units at 2 decimals is "0.05".
    QTest::newRow("below one") << qint64(5) << 2 << "0.05";
    QTest::newRow("quantity") << qint64(7500) << 4 << "0.7500";
    QTest::newRow("negative") << qint64(-5) << 3 << "-0.005";
    QTest::newRow("zero") << qint64(0) << 2 << "0.00";
    // With no decimals there is no point.
    QTest::newRow("no decimals") << qint64(42) << 0 << "42";
    // The smallest qint64 has a magnitude that no positive qint64 holds, and it must still be
    // written with every digit.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 2 << "-92233720368547758.08";
}

void TestLineCents::text()
{
    QFETCH(qint64, units);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(LineCents::text(units, decimals)), text);
}

PDV_TEST_GUILESS_MAIN(TestLineCents)
#include "tst_line_cents.moc"
