/*
 * Checks how MoneyText turns doubles into text and cents. fixedText uses a point and a fixed
 * number of decimals. brl uses a comma for decimals and points for thousands. currency puts "R$",
 * a non-breaking space and the brl text together. plainCurrency writes "R$" and the raw value. The
 * rows round decimal ties up and negatives away from zero. Infinity and NaN become zero amounts,
 * except that plainCurrency writes "R$-" for infinity. 1e70 is written in full digits.
 */
#include <QTest>

#include <algorithm>

#include "platform/money_text.h"
#include "support/test_registry.h"

class TestMoneyText : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void hugeValuesAreWrittenInFull();
    void cents_data();
    void cents();
};

void TestMoneyText::texts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("fixed2");
    QTest::addColumn<QString>("brl");
    QTest::addColumn<QString>("plain");

    QTest::newRow("zero") << 0.0 << "0.00" << "0,00" << "R$0.0";
    QTest::newRow("cents") << 19.99 << "19.99" << "19,99" << "R$19.99";
    QTest::newRow("thousands") << 1234567.5 << "1234567.50" << "1.234.567,50" << "R$1234567.5";
    QTest::newRow("decimal tie goes up") << 0.045 << "0.05" << "0,05" << "R$0.045";
    // 1.005 is stored just below itself as a double, yet it still rounds to 1.01 and not 1.00.
    QTest::newRow("tie stored below") << 1.005 << "1.01" << "1,01" << "R$1.005";
    QTest::newRow("negative tie away from zero") << -2.675 << "-2.68" << "-2,68" << "R$-2.675";
    // A negative that rounds to zero is written without a minus sign, while plainCurrency keeps
    // "-0.001".
    QTest::newRow("negative rounds to zero") << -0.001 << "0.00" << "0,00" << "R$-0.001";
    // 999.995 carries into a new thousands group: "1.000,00".
    QTest::newRow("carry") << 999.995 << "1000.00" << "1.000,00" << "R$999.995";
    QTest::newRow("not finite") << qInf() << "0.00" << "0,00" << "R$-";
}

// A register total of 1e70 is written in full from its own digits, never
// from a buffer too short for it.
void TestMoneyText::hugeValuesAreWrittenInFull()
{
    const QString fixed = MoneyText::fixedText(1e70, 2);
    // The 71 integer digits of 1e70, a point and two decimals make 74 characters.
    QCOMPARE(fixed.size(), 74);
    // Only the leading digits are checked, because the double nearest 1e70 is not exactly ten to
    // the seventieth.
    QVERIFY2(fixed.startsWith(QStringLiteral("1000000000000000")) && fixed.endsWith(QStringLiteral(".00")),
             qPrintable(fixed));
    QString digits = fixed;
    // With the point removed, only digits may remain, so no exponent, sign or padding is allowed.
    digits.remove(u'.');
    QVERIFY2(std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }),
             qPrintable(fixed));
    const QString brl = MoneyText::brl(1e70);
    QCOMPARE(brl.size(), 71 + 23 + 3); // the digits, a point every three, ",00"
    QVERIFY2(brl.startsWith(QStringLiteral("10.000.000.000.000.000")) && brl.endsWith(QStringLiteral(",00")),
             qPrintable(brl));
    QCOMPARE(MoneyText::plainCurrency(1e70), QStringLiteral("R$1e+70"));
    // toCents gives 0 for a value whose cents cannot be held, the same as for NaN.
    QCOMPARE(MoneyText::toCents(1e70), qint64(0));
}

void TestMoneyText::texts()
{
    QFETCH(double, value);
    QFETCH(QString, fixed2);
    QFETCH(QString, brl);
    QFETCH(QString, plain);
    QCOMPARE(MoneyText::fixedText(value, 2), fixed2);
    QCOMPARE(MoneyText::brl(value), brl);
    QCOMPARE(MoneyText::currency(value), QStringLiteral("R$\u00A0") + brl);
    QCOMPARE(MoneyText::plainCurrency(value), plain);
}

void TestMoneyText::cents_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("cents");
    // 2 × 0.347 × 19.99 is 13.87306, which gives 1387 cents.
    QTest::newRow("weighed line") << 2 * 0.347 * 19.99 << qint64(1387);
    QTest::newRow("three at 19.90") << 3 * 19.90 << qint64(5970);
    // 0.5 × 0.09 is the tie 0.045, which rounds up to 5 cents.
    QTest::newRow("tie") << 0.5 * 0.09 << qint64(5);
    // -10.005 goes away from zero to -1001.
    QTest::newRow("negative") << -10.005 << qint64(-1001);
    QTest::newRow("nan") << qQNaN() << qint64(0);
}

void TestMoneyText::cents()
{
    QFETCH(double, value);
    QFETCH(qint64, cents);
    QCOMPARE(MoneyText::toCents(value), cents);
}

PDV_TEST_APPLESS_MAIN(TestMoneyText)
#include "tst_money_text.moc"
