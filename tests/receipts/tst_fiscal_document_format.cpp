#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"

#include <QtTest>

using Format = FiscalDocumentFormat;

class TestFiscalDocumentFormat : public QObject
{
    Q_OBJECT

private slots:
    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0.00" << "R$ 0,00";
        QTest::newRow("integer") << "150" << "R$ 150,00";
        QTest::newRow("thousands") << "1234567.8" << "R$ 1.234.567,80";
        QTest::newRow("exactly a thousand") << "1000.00" << "R$ 1.000,00";
        QTest::newRow("many decimals") << "10.0000000000" << "R$ 10,00";
        QTest::newRow("tie away from zero") << "0.125" << "R$ 0,13";
        QTest::newRow("negative") << "-5.5" << "-R$ 5,50";
        QTest::newRow("blanks around") << " 2.00 " << "R$ 2,00";
    }

    void money()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Format::money(text), expected);
    }

    void quantity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "2.0000" << "2";
        QTest::newRow("one decimal") << "1.5000" << "1.5";
        QTest::newRow("below one") << "0.3500" << ".35";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("three decimals round") << "1.2360" << "1.24";
        QTest::newRow("half even") << "0.125" << ".12";
        QTest::newRow("no grouping") << "12345.5" << "12345.5";
        QTest::newRow("rounds to whole") << "2.999" << "3";
    }

    void quantity()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Format::quantity(text), expected);
    }

    void notANumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("comma") << "1,50";
        QTest::newRow("letters") << "abc";
        QTest::newRow("infinite") << "inf";
        QTest::newRow("nan") << "nan";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("sign only") << "-";
    }

    void notANumber()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, Format::money(text));
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, Format::quantity(text));
    }

    void texts()
    {
        QCOMPARE(Format::accessKey("35261211222333000181599000040190001234829110"),
                 "3526 1211 2223 3300 0181 5990 0004 0190 0012 3482 9110");
        QCOMPARE(Format::accessKey("123456"), "1234 56");
        QCOMPARE(Format::accessKey(""), "");
        QCOMPARE(Format::cnpj("11222333000181"), "11.222.333/0001-81");
        QCOMPARE(Format::cnpj("1122"), "1122");
        QCOMPARE(Format::cpf("12345678909"), "123.456.789-09");
        QCOMPARE(Format::cpf("123"), "123");
        QCOMPARE(Format::dateTime(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7))), "05/01/2026 09:03:07");
        QCOMPARE(Format::fixed2(28.499999), "28.50");
        QCOMPARE(Format::fixed2(-0.5), "-0.50");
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
        QTest::newRow("1 without leading zero") << "1" << "";
    }

    void paymentNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(Format::paymentName(code), name);
    }
};

QTEST_GUILESS_MAIN(TestFiscalDocumentFormat)
#include "tst_fiscal_document_format.moc"
