/*
 * Checks that ReceiptNumber::money, appendMoney and quantity, which print amounts and quantities
 * from their decimal text, agree with reference functions that go through a double and
 * FiscalDocumentFormat. Both paths must give the same text, or the same error message, for every
 * input. The tables pin rounding, sign, digit grouping, the upper bound and which texts are
 * rejected. A final sweep compares both paths over combinations of integer parts, fractions and
 * signs.
 */
#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"
#include "services/receipt_number.h"
#include "support/test_registry.h"

#include <QtTest>

#include <string>

using Format = FiscalDocumentFormat;

namespace {

// What the receipt printed from the text before the amounts were read as
// integers: the double of the text, rounded on its shortest decimal form.
QString moneyThroughTheDouble(const QString &text)
{
    // The bound check is written as !(<=) so that a NaN also fails it, since any comparison with
    // NaN is false; the message is the one the tables expect from ReceiptNumber as well.
    const double value = Format::decimal(text);
    if (!(std::fabs(value) <= ReceiptNumber::largest))
        throw FiscalDocumentError("valor fora do limite: \"" + text.toStdString() + "\"");
    return Format::money(value);
}

QString quantityThroughTheDouble(const QString &text)
{
    // Same parse and bound as the money reference, printed as a quantity instead.
    const double value = Format::decimal(text);
    if (!(std::fabs(value) <= ReceiptNumber::largest))
        throw FiscalDocumentError("valor fora do limite: \"" + text.toStdString() + "\"");
    return Format::quantity(value);
}

// The text printed, or the failure's message.
template <typename Print>
QString outcome(Print print, const QString &text)
{
    // Catching FiscalDocumentError turns a failure into comparable text, so the two paths must
    // agree on which inputs fail and with which message; any other exception still escapes.
    try {
        return print(text);
    } catch (const FiscalDocumentError &error) {
        return QStringLiteral("error: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

class TestReceiptNumber : public QObject
{
    Q_OBJECT

private slots:
    // Amounts print the same read as integers as they did through the
    // double: cents rounded half away from zero on the decimal text, the
    // sign kept only when a cent is left, the bound at R$ 10^13.
    void moneyAsThroughTheDouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << "18.51" << "R$ 18,51";
        QTest::newRow("ten decimals") << "12.3400000000" << "R$ 12,34";
        QTest::newRow("no decimals") << "7" << "R$ 7,00";
        QTest::newRow("one decimal") << "0.5" << "R$ 0,50";
        // The double of 1.005 lies just under 1.005, yet the expected result rounds up, because
        // rounding goes by the shortest decimal form, 1.005, rather than by the binary value.
        QTest::newRow("half a cent up") << "1.005" << "R$ 1,01";
        QTest::newRow("thousandths up") << "2.675" << "R$ 2,68";
        QTest::newRow("thousandths down") << "2.674" << "R$ 2,67";
        QTest::newRow("negative half away from zero") << "-1.005" << "-R$ 1,01";
        // When rounding leaves no cent, the minus sign is dropped: -0.004 prints as R$ 0,00.
        QTest::newRow("negative below a cent") << "-0.004" << "R$ 0,00";
        QTest::newRow("negative half a cent") << "-0.005" << "-R$ 0,01";
        QTest::newRow("negative zero") << "-0.00" << "R$ 0,00";
        QTest::newRow("leading zeros") << "00012.50" << "R$ 12,50";
        // Dots group the integer part by three digits and a comma starts the cents.
        QTest::newRow("thousands grouped") << "1234567.891" << "R$ 1.234.567,89";
        QTest::newRow("largest grouped") << "9999999999999.99" << "R$ 9.999.999.999.999,99";
        // Exactly 10^13 is still allowed; one cent more is refused.
        QTest::newRow("the bound") << "10000000000000" << "R$ 10.000.000.000.000,00";
        QTest::newRow("past the bound") << "10000000000000.01" << "error: valor fora do limite: \"10000000000000.01\"";
        // The nearest double is 9999999999999.994140625, whose shortest form ends in .994, so the
        // amount rounds down to ,99.
        QTest::newRow("a half cent the double falls short of") << "9999999999999.995" << "R$ 9.999.999.999.999,99";
        QTest::newRow("more digits than a double holds") << "123456789012.345678" << "R$ 123.456.789.012,35";
        // The extra digits lie far below the spacing of doubles near 1, so this text reads as the
        // same double as 1.005 and rounds up just like it.
        QTest::newRow("digits below the double's reach")
            << "1.00499999999999999999" << "R$ 1,01";
        // A plus sign, blanks around the number and a trailing point are all accepted.
        QTest::newRow("sign") << "+2" << "R$ 2,00";
        QTest::newRow("blanks around") << " 2.5 " << "R$ 2,50";
        QTest::newRow("point without decimals") << "2." << "R$ 2,00";
        // An exponent is refused even though a plain double parser would take it.
        QTest::newRow("exponent") << "1e3" << "error: valor decimal inválido: \"1e3\"";
        QTest::newRow("two points") << "1.2.3" << "error: valor decimal inválido: \"1.2.3\"";
        QTest::newRow("letters") << "abc" << "error: valor decimal inválido: \"abc\"";
        QTest::newRow("empty") << "" << "error: valor decimal inválido: \"\"";
    }

    void moneyAsThroughTheDouble()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        // Both the integer path and the double path are checked against the same printed text.
        QCOMPARE(outcome(ReceiptNumber::money, text), printed);
        QCOMPARE(outcome(moneyThroughTheDouble, text), printed);
        // appendMoney appends after existing bytes, so the "cell " prefix must survive; it is only
        // run where printing succeeds.
        if (!printed.startsWith(QLatin1String("error: "))) {
            QByteArray bytes("cell ");
            ReceiptNumber::appendMoney(bytes, text);
            QCOMPARE(bytes, "cell " + printed.toLatin1());
        }
    }

    // Quantities print to the hundredth, ties to even on the double's value,
    // as they did through the double.
    void quantityAsThroughTheDouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("four decimals") << "1.5000" << "1.5";
        QTest::newRow("whole") << "2.0000" << "2";
        // A quantity below one drops its leading zero: 0.3500 prints as .35.
        QTest::newRow("below one") << "0.3500" << ".35";
        QTest::newRow("zero") << "0.0000" << "0";
        QTest::newRow("negative") << "-1.25" << "-1.25";
        QTest::newRow("negative below one") << "-0.5" << "-.5";
        // Negative zero prints as 0 with no sign.
        QTest::newRow("negative zero") << "-0.00" << "0";
        // 0.125 is exact in binary, so it is a true tie and goes to the even hundredth, .12.
        QTest::newRow("thousandths tie to even") << "0.125" << ".12";
        // The double of 1.015 lies just below 1.015, so it rounds down to 1.01; for quantities the
        // binary value rules, unlike money's 1.005.
        QTest::newRow("thousandths on the double") << "1.015" << "1.01";
        QTest::newRow("thousandths up") << "1.016" << "1.02";
        QTest::newRow("large") << "1234567.5" << "1234567.5";
        QTest::newRow("past the bound") << "10000000000000.5" << "error: valor fora do limite: \"10000000000000.5\"";
        // A comma decimal is refused, with the text quoted in the message.
        QTest::newRow("letters") << "1,5" << "error: valor decimal inválido: \"1,5\"";
    }

    void quantityAsThroughTheDouble()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(outcome(ReceiptNumber::quantity, text), printed);
        QCOMPARE(outcome(quantityThroughTheDouble, text), printed);
    }

    // Every text of up to 15 significant digits reads as integers to what its
    // double gives.
    void plainTextsMatchTheDouble()
    {
        // 8 integer parts × 13 fractions × 2 signs give 208 texts, and each one must print the
        // same through both paths for money and for quantity, errors included.
        for (const char *integer : {"0", "7", "12", "999", "1000", "65536", "123456789", "9999999999999"}) {
            for (const char *fraction : {"", ".0", ".004", ".005", ".015", ".125", ".135", ".145", ".675", ".995", ".9951",
                                         ".12345678", ".5"}) {
                for (const char *sign : {"", "-"}) {
                    const QString text = QString::fromLatin1(sign) + QLatin1String(integer) + QLatin1String(fraction);
                    QCOMPARE(outcome(ReceiptNumber::money, text), outcome(moneyThroughTheDouble, text));
                    QCOMPARE(outcome(ReceiptNumber::quantity, text), outcome(quantityThroughTheDouble, text));
                }
            }
        }
    }
};

PDV_TEST_APPLESS_MAIN(TestReceiptNumber)
#include "tst_receipt_number.moc"
