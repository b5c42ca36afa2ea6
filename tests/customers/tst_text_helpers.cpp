/*
 * Data-driven QTest cases for two text helpers: the digit mask used for CPF, CNPJ, CEP, phone and
 * date input, and diacritic folding used to compare names. Each *_data slot declares columns and
 * adds rows, and the slot of the same name without the suffix fetches one row and compares the
 * helper's result with the expected value, so a new case needs only a new row. The mask rows fix
 * how '#' slots, literal separators, surplus or foreign characters and completeness behave. The
 * name rows fix that only case and accents are ignored.
 */
#include <QTest>

#include "platform/diacritics.h"
#include "platform/text_mask.h"
#include "support/test_registry.h"

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void maskApplies_data();
    void maskApplies();
    void maskIsComplete_data();
    void maskIsComplete();
    void foldRemovesDiacritics_data();
    void foldRemovesDiacritics();
    void namesCompareWithoutCaseAndAccents_data();
    void namesCompareWithoutCaseAndAccents();
};

void TestTextHelpers::maskApplies_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each '#' takes one ASCII digit from the input and every other mask character is a literal;
    // e.g. "013101" under the CEP mask fills 01310, then writes '-' only because the digit 1
    // follows, giving "01310-1".
    const QString cep = QStringLiteral("#####-###");
    const QString cpf = QStringLiteral("###.###.###-##");
    const QString cnpj = QStringLiteral("##.###.###/####-##");
    const QString phone = QStringLiteral("(##) #####-####");
    const QString date = QStringLiteral("##/##/####");
    QTest::newRow("cep digits") << cep << "01310100" << "01310-100";
    QTest::newRow("cep already masked") << cep << "01310-100" << "01310-100";
    // A literal is written only when another digit comes after it, so trailing separators are
    // dropped, while a leading "(" appears as soon as the first digit arrives.
    QTest::newRow("cep partial: no hyphen before a digit") << cep << "01310" << "01310";
    QTest::newRow("cep partial after hyphen") << cep << "013101" << "01310-1";
    QTest::newRow("cep extra digits dropped") << cep << "0131010099" << "01310-100";
    QTest::newRow("letters and spaces dropped") << cep << " 01a310-1b00 " << "01310-100";
    QTest::newRow("empty") << cep << "" << "";
    QTest::newRow("no digits") << cep << "abc-" << "";
    QTest::newRow("cpf") << cpf << "12345678909" << "123.456.789-09";
    QTest::newRow("cpf from punctuated") << cpf << "123.456.789-09" << "123.456.789-09";
    QTest::newRow("cnpj") << cnpj << "11222333000181" << "11.222.333/0001-81";
    // The digits run out before the mask does, so output stops after the last filled slot and is
    // never padded.
    QTest::newRow("cnpj of 11 digits") << cnpj << "12345678909" << "12.345.678/909";
    QTest::newRow("phone mobile") << phone << "11987654321" << "(11) 98765-4321";
    QTest::newRow("phone partial: the opening bracket") << phone << "1" << "(1";
    QTest::newRow("date") << date << "20051990" << "20/05/1990";
    // Arabic-Indic digits are treated as non-digits, so nothing fills the mask and the result is
    // empty.
    QTest::newRow("non-ASCII digits are not digits") << cep << QStringLiteral("٠١٢٣٤٥٦٧") << "";
    QTest::newRow("empty mask keeps digits only") << "" << "a1b2" << "12";
}

void TestTextHelpers::maskApplies()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextMask(pattern).apply(text), expected);
}

void TestTextHelpers::maskIsComplete_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    // Complete means the text already has exactly the mask's form, with every slot a digit, every
    // literal in place and nothing extra; bare digits, another separator or a trailing space all
    // fail.
    QTest::newRow("masked") << "01310-100" << true;
    QTest::newRow("bare digits") << "01310100" << false;
    QTest::newRow("short") << "01310-10" << false;
    QTest::newRow("long") << "01310-1000" << false;
    QTest::newRow("other separator") << "01310.100" << false;
    QTest::newRow("space inside") << "01310-100 " << false;
    QTest::newRow("empty") << "" << false;
}

void TestTextHelpers::maskIsComplete()
{
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QCOMPARE(TextMask(QStringLiteral("#####-###")).isComplete(text), complete);
}

void TestTextHelpers::foldRemovesDiacritics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("til") << QStringLiteral("São Paulo") << QStringLiteral("Sao Paulo");
    QTest::newRow("circumflex") << QStringLiteral("Uberlândia") << QStringLiteral("Uberlandia");
    QTest::newRow("cedilla and acute") << QStringLiteral("Maçambará") << QStringLiteral("Macambara");
    QTest::newRow("capitals") << QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ Ç À Ü") << QStringLiteral("AEIOU AEO AO C A U");
    // A precomposed letter and a base letter followed by a combining tilde must fold alike, so
    // folding has to drop combining marks and not only map precomposed letters.
    QTest::newRow("already decomposed") << QStringLiteral("Sa\u0303o") << QStringLiteral("Sao");
    QTest::newRow("plain text unchanged") << QStringLiteral("Rio de Janeiro") << QStringLiteral("Rio de Janeiro");
    QTest::newRow("punctuation kept") << QStringLiteral("Pau-d'Arco") << QStringLiteral("Pau-d'Arco");
    QTest::newRow("empty") << QString() << QString();
}

void TestTextHelpers::foldRemovesDiacritics()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(Diacritics::fold(text), folded);
}

void TestTextHelpers::namesCompareWithoutCaseAndAccents_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // Accents are folded and case ignored, but the whole strings are compared: an extra word or a
    // trailing space makes the names differ.
    QTest::newRow("accent and case") << QStringLiteral("SAO PAULO") << QStringLiteral("São Paulo") << true;
    QTest::newRow("lower accented capital") << QStringLiteral("uberlândia") << QStringLiteral("UBERLANDIA") << true;
    QTest::newRow("whole text only") << QStringLiteral("São Paulo") << QStringLiteral("São Paulo do Sul") << false;
    QTest::newRow("spaces count") << QStringLiteral("Sao Paulo ") << QStringLiteral("São Paulo") << false;
    QTest::newRow("different letters") << QStringLiteral("Campinas") << QStringLiteral("Campina") << false;
}

void TestTextHelpers::namesCompareWithoutCaseAndAccents()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(Diacritics::sameName(a, b), same);
}

// The moc include at the end is needed because the Q_OBJECT class is declared in this .cpp file.
PDV_TEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_text_helpers.moc"
