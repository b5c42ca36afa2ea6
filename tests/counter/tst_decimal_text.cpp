/*
 * Runs DecimalText::read on a table of texts and checks whether a number comes back and, if so,
 * which one. Missing, empty and blank texts give none. Blanks around a number are allowed, and so
 * are a sign and an exponent. A comma, grouping, a currency symbol, trailing text, two signs,
 * infinity, NaN and values beyond a double are all refused.
 */
#include <QTest>

#include "platform/decimal_text.h"
#include "support/test_registry.h"

#include <limits>

// The metatype lets std::optional<QString> serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<QString>)

// The amounts the screens read from the server's texts (a register's start
// amount and closing, a combo part's subtotal): a point is the separator in
// every locale, and what is missing or not a number gives no value.
class TestDecimalText : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
};

void TestDecimalText::read_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("value");

    // A disengaged optional stands for missing text, which is not the same as the empty string in
    // the next row.
    QTest::newRow("missing") << std::optional<QString>() << false << 0.0;
    QTest::newRow("empty") << std::optional<QString>(QString()) << false << 0.0;
    // Blanks alone trim to nothing and must not read as zero.
    QTest::newRow("blanks only") << std::optional<QString>(QStringLiteral(" \t")) << false << 0.0;
    QTest::newRow("cents") << std::optional<QString>(QStringLiteral("19.99")) << true << 19.99;
    QTest::newRow("blanks around") << std::optional<QString>(QStringLiteral(" 150.0\n")) << true << 150.0;
    QTest::newRow("negative") << std::optional<QString>(QStringLiteral("-0.5")) << true << -0.5;
    QTest::newRow("plus sign") << std::optional<QString>(QStringLiteral("+2")) << true << 2.0;
    QTest::newRow("exponent") << std::optional<QString>(QStringLiteral("1e3")) << true << 1000.0;
    // A comma is refused rather than taken as a decimal separator, so "19,99" can never turn into
    // 1999 or 19.
    QTest::newRow("comma is no separator") << std::optional<QString>(QStringLiteral("19,99")) << false << 0.0;
    QTest::newRow("thousands grouping") << std::optional<QString>(QStringLiteral("1.234,56")) << false << 0.0;
    QTest::newRow("currency symbol") << std::optional<QString>(QStringLiteral("R$ 10.00")) << false << 0.0;
    // The whole text must be a number: "10" followed by letters is refused, not read as 10.
    QTest::newRow("trailing text") << std::optional<QString>(QStringLiteral("10abc")) << false << 0.0;
    QTest::newRow("two signs") << std::optional<QString>(QStringLiteral("+-1")) << false << 0.0;
    QTest::newRow("infinity") << std::optional<QString>(QStringLiteral("inf")) << false << 0.0;
    QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("nan")) << false << 0.0;
    // 1e400 is beyond the largest double, so it is refused rather than read as infinity.
    QTest::newRow("beyond a double") << std::optional<QString>(QStringLiteral("1e400")) << false << 0.0;
}

void TestDecimalText::read()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(bool, readable);
    QFETCH(double, value);
    const std::optional<double> number = DecimalText::read(text);
    // The value column is compared only when a number comes back.
    QCOMPARE(number.has_value(), readable);
    if (number)
        QCOMPARE(*number, value);
}

PDV_TEST_APPLESS_MAIN(TestDecimalText)
#include "tst_decimal_text.moc"
