/*
 * Tests FiscalDocumentFormat's text helpers, which the receipt uses. Money and quantity texts are
 * parsed and formatted under both the C locale and pt_BR.UTF-8. This shows that a C library locale
 * whose decimal separator differs does not change the result, and that non-numbers throw
 * FiscalDocumentError. The test also covers digit grouping for access keys, CNPJ and CPF, date
 * layout, fixed2 rounding, refusal of huge amounts and the payment-code table. CLibraryLocale
 * switches the process locale for one test function and puts it back, and addRowInEachLocale
 * repeats each data row once per locale.
 */
#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"
#include "support/test_registry.h"

#include <QtTest>

#include <clocale>
#include <string>

using Format = FiscalDocumentFormat;

namespace {

// The C library's locale for the life of the object (a Brazilian operator's
// machine reads "19.99" as 19 with the C library's own number reading).
class CLibraryLocale
{
public:
    // The name returned by setlocale may be overwritten by the next call, so it is copied into a
    // std::string before the locale changes.
    explicit CLibraryLocale(const QString &name) : previous(std::setlocale(LC_ALL, nullptr))
    {
        // False when the system has no such locale; the tests then stop at their QVERIFY instead
        // of silently running in the old locale.
        applied = std::setlocale(LC_ALL, name.toLatin1().constData()) != nullptr;
    }
    // Restores the locale saved at construction, even when a QCOMPARE returns early.
    ~CLibraryLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    // Copying is deleted so the saved locale is restored exactly once.
    CLibraryLocale(const CLibraryLocale &) = delete;
    CLibraryLocale &operator=(const CLibraryLocale &) = delete;

    bool applied = false;

private:
    std::string previous;
};

const QStringList locales = {QStringLiteral("C"), QStringLiteral("pt_BR.UTF-8")};

// Adds the row once per locale, the locale's name ending the row's name.
template <typename... Values>
void addRowInEachLocale(const char *name, const Values &...values)
{
    // The fold streams the locale first and then each value, in the order of the data columns;
    // "cents" becomes the rows "cents [C]" and "cents [pt_BR.UTF-8]".
    for (const QString &locale : locales)
        ((QTest::addRow("%s [%s]", name, qPrintable(locale)) << locale) << ... << values);
}

} // namespace

class TestFiscalDocumentFormat : public QObject
{
    Q_OBJECT

private slots:
    void money_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        addRowInEachLocale("zero", QString("0.00"), QString("R$ 0,00"));
        addRowInEachLocale("integer", QString("150"), QString("R$ 150,00"));
        addRowInEachLocale("cents", QString("19.99"), QString("R$ 19,99"));
        addRowInEachLocale("thousands", QString("1234567.8"), QString("R$ 1.234.567,80"));
        addRowInEachLocale("exactly a thousand", QString("1000.00"), QString("R$ 1.000,00"));
        addRowInEachLocale("many decimals", QString("10.0000000000"), QString("R$ 10,00"));
        // Money rounds ties away from zero: 0.125 gives 0,13, while quantity below rounds the same
        // text to .12.
        addRowInEachLocale("tie away from zero", QString("0.125"), QString("R$ 0,13"));
        // Decimal ties stored below in binary, as a line's 0,750 × 78,10 and 1,005.
        addRowInEachLocale("decimal tie 58.575", QString("58.575"), QString("R$ 58,58"));
        // Both values sit just below their tie as binary doubles, yet must still round up.
        addRowInEachLocale("decimal tie 1.005", QString("1.005"), QString("R$ 1,01"));
        // The minus sign goes before the currency symbol.
        addRowInEachLocale("negative", QString("-5.5"), QString("-R$ 5,50"));
        addRowInEachLocale("blanks around", QString(" 2.00 "), QString("R$ 2,00"));
        addRowInEachLocale("no leading digit", QString(".50"), QString("R$ 0,50"));
    }

    void money()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const CLibraryLocale scope(locale);
        // Fails instead of passing quietly when the requested locale is not installed.
        QVERIFY(scope.applied);
        QCOMPARE(Format::money(text), expected);
    }

    void quantity_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        addRowInEachLocale("whole", QString("2.0000"), QString("2"));
        addRowInEachLocale("one decimal", QString("1.5000"), QString("1.5"));
        addRowInEachLocale("short", QString("1.5"), QString("1.5"));
        // Quantities keep at most two decimals, drop trailing zeros and drop the zero before the
        // point.
        addRowInEachLocale("below one", QString("0.3500"), QString(".35"));
        addRowInEachLocale("zero", QString("0"), QString("0"));
        addRowInEachLocale("three decimals round", QString("1.2360"), QString("1.24"));
        addRowInEachLocale("half even", QString("0.125"), QString(".12"));
        addRowInEachLocale("no grouping", QString("12345.5"), QString("12345.5"));
        // Rounding to two decimals gives 3.00, which is then shortened to a whole 3.
        addRowInEachLocale("rounds to whole", QString("2.999"), QString("3"));
    }

    void quantity()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const CLibraryLocale scope(locale);
        QVERIFY(scope.applied);
        QCOMPARE(Format::quantity(text), expected);
    }

    void notANumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        addRowInEachLocale("empty", QString(""));
        addRowInEachLocale("comma", QString("1,50"));
        addRowInEachLocale("letters", QString("abc"));
        addRowInEachLocale("infinite", QString("inf"));
        addRowInEachLocale("nan", QString("nan"));
        addRowInEachLocale("exponent", QString("1e3"));
        addRowInEachLocale("two points", QString("1.2.3"));
        addRowInEachLocale("sign only", QString("-"));
        addRowInEachLocale("point only", QString("."));
        // A 1 followed by 400 zeros is too large for a double and is refused like any other
        // non-number.
        addRowInEachLocale("beyond a double", QString("1" + QString(400, '0')));
    }

    void notANumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        const CLibraryLocale scope(locale);
        QVERIFY(scope.applied);
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, Format::money(text));
        // The same texts must be refused by both parsers.
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, Format::quantity(text));
    }

    void texts()
    {
        QCOMPARE(Format::accessKey("35261211222333000181599000040190001234829110"),
                 "3526 1211 2223 3300 0181 5990 0004 0190 0012 3482 9110");
        // The key is grouped in fours from the left, with a shorter last group kept as is.
        QCOMPARE(Format::accessKey("123456"), "1234 56");
        QCOMPARE(Format::accessKey(""), "");
        QCOMPARE(Format::cnpj("11222333000181"), "11.222.333/0001-81");
        // A CNPJ or CPF with the wrong number of digits is returned unchanged instead of being
        // partly punctuated.
        QCOMPARE(Format::cnpj("1122"), "1122");
        QCOMPARE(Format::cpf("12345678909"), "123.456.789-09");
        QCOMPARE(Format::cpf("123"), "123");
        QCOMPARE(Format::dateTime(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7))), "05/01/2026 09:03:07");
        // Rounding 28.499999 to two decimals gives 28.50, and 2.675 gives 2.68 even though that
        // double lies below the tie.
        QCOMPARE(Format::fixed2(28.499999), "28.50");
        QCOMPARE(Format::fixed2(-0.5), "-0.50");
        QCOMPARE(Format::fixed2(2.675), "2.68");
        // Beyond the receipts' bound it is refused, never an arbitrary number of cents.
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, Format::money(1e70));
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, Format::fixed2(1e16));
    }

    void paymentNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("01") << "01" << "Dinheiro";
        QTest::newRow("03") << "03" << "Cartao de Credito";
        QTest::newRow("04") << "04" << "Cartao de Debito";
        QTest::newRow("16") << "16" << QString::fromUtf8("Depósito Bancário");
        QTest::newRow("17") << "17" << "PIX";
        QTest::newRow("18") << "18" << QString::fromUtf8("Transferência bancária, Carteira Digital");
        QTest::newRow("99") << "99" << "Outros";
        QTest::newRow("20 outside the table") << "20" << "";
        // Codes must match the two-digit form exactly; "1" is not read as "01", and unknown codes
        // give an empty name.
        QTest::newRow("1 without leading zero") << "1" << "";
    }

    void paymentNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(Format::paymentName(code), name);
    }
};

PDV_TEST_GUILESS_MAIN(TestFiscalDocumentFormat)
#include "tst_fiscal_document_format.moc"
