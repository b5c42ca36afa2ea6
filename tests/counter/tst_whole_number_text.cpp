/*
 * Tests WholeNumberText's three readers against one table. read and parse (which takes a
 * std::string) accept a leading minus; readDigits accepts digits only. Blanks, a plus sign,
 * separators, other scripts' digits, superscripts, trailing text and values beyond qint64 give no
 * value from any of them.
 */
#include <QTest>

#include "platform/whole_number_text.h"
#include "support/test_registry.h"

#include <limits>

// Lets the data columns below hold an optional whole number.
Q_DECLARE_METATYPE(std::optional<qint64>)

// The whole numbers the screens read from texts (ids held by lists, typed
// quantities, codes): digits in every locale, a minus sign only where a sign
// is allowed, and anything else no value.
class TestWholeNumberText : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
};

void TestWholeNumberText::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("signedValue");
    QTest::addColumn<std::optional<qint64>>("digitsValue");

    // An empty optional stands for "no value".
    const std::optional<qint64> none;
    const qint64 largest = std::numeric_limits<qint64>::max();
    const qint64 smallest = std::numeric_limits<qint64>::min();
    QTest::newRow("empty") << QString() << none << none;
    QTest::newRow("zero") << QStringLiteral("0") << std::optional<qint64>(0) << std::optional<qint64>(0);
    QTest::newRow("id") << QStringLiteral("42") << std::optional<qint64>(42) << std::optional<qint64>(42);
    // Leading zeros are accepted and dropped.
    QTest::newRow("leading zeros") << QStringLiteral("007") << std::optional<qint64>(7) << std::optional<qint64>(7);
    // Only the signed readers take a minus; readDigits gives no value.
    QTest::newRow("negative") << QStringLiteral("-3") << std::optional<qint64>(-3) << none;
    QTest::newRow("minus alone") << QStringLiteral("-") << none << none;
    QTest::newRow("plus sign") << QStringLiteral("+3") << none << none;
    QTest::newRow("blank before") << QStringLiteral(" 10") << none << none;
    QTest::newRow("newline after") << QStringLiteral("10\n") << none << none;
    QTest::newRow("decimals") << QStringLiteral("10.5") << none << none;
    QTest::newRow("comma") << QStringLiteral("10,5") << none << none;
    QTest::newRow("grouping") << QStringLiteral("1.000") << none << none;
    QTest::newRow("word") << QStringLiteral("none") << none << none;
    QTest::newRow("trailing text") << QStringLiteral("12ab") << none << none;
    QTest::newRow("other script's digits") << QStringLiteral("\u0661\u0662") << none << none;
    QTest::newRow("superscript") << QStringLiteral("2\u00b2") << none << none;
    // The qint64 bounds are accepted exactly; one past either gives no value rather than wrapping
    // around.
    QTest::newRow("largest") << QStringLiteral("9223372036854775807") << std::optional<qint64>(largest)
                             << std::optional<qint64>(largest);
    QTest::newRow("beyond the largest") << QStringLiteral("9223372036854775808") << none << none;
    // Accepted by the signed readers although its magnitude is one more than the largest positive
    // value.
    QTest::newRow("smallest") << QStringLiteral("-9223372036854775808") << std::optional<qint64>(smallest) << none;
    QTest::newRow("beyond the smallest") << QStringLiteral("-9223372036854775809") << none << none;
}

void TestWholeNumberText::read()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, signedValue);
    QFETCH(std::optional<qint64>, digitsValue);
    QCOMPARE(WholeNumberText::read(text), signedValue);
    QCOMPARE(WholeNumberText::readDigits(text), digitsValue);
    // parse must agree with read on the same text passed as a std::string.
    QCOMPARE(WholeNumberText::parse(text.toStdString()), signedValue);
}

PDV_TEST_APPLESS_MAIN(TestWholeNumberText)
#include "tst_whole_number_text.moc"
