/*
 * Types keys into a QLineEdit that has a CustomNumberTextInputFormatter with a given number of
 * decimals. After each key it checks the shown text and that the cursor is at the end, and at the
 * finish it checks the value read back from the text. The rows show the rule. With fewer digits
 * than decimals, the digits are shown as typed. With exactly that many, a comma comes first. With
 * more, the last digits go after the comma, as with "1990" at 2 decimals: "1", ",19", "1,99",
 * "19,90".
 */
#include <QLineEdit>
#include <QTest>

#include "app/widgets/custom_number_text_input_formatter.h"
#include "support/test_registry.h"

class TestInputFormatter : public QObject
{
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void setTextIsNotFormatted();
};

void TestInputFormatter::typing_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<double>("value");

    QTest::newRow("money") << 2 << "" << "1990" << QStringList{"1", ",19", "1,99", "19,90"} << 19.9;
    QTest::newRow("money one digit is whole reais") << 2 << "" << "5" << QStringList{"5"} << 5.0;
    // The start text "0,00" keeps its zeros when '1' is typed, giving "00,01", which reads as
    // 0.01.
    QTest::newRow("money keeps leading zeros") << 2 << "0,00" << "1" << QStringList{"00,01"} << 0.01;
    // The letter and the point leave the text as it was, so each shows "1" again before '2' makes
    // ",12".
    QTest::newRow("money drops other signs") << 2 << "" << "1a.2" << QStringList{"1", "1", "1", ",12"} << 0.12;
    QTest::newRow("weight") << 3 << "" << "1250" << QStringList{"1", "12", ",125", "1,250"} << 1.25;
    QTest::newRow("weight one digit") << 3 << "" << "5" << QStringList{"5"} << 5.0;
}

void TestInputFormatter::typing()
{
    QFETCH(int, decimals);
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);
    QFETCH(QString, start);
    QFETCH(double, value);

    QLineEdit field;
    // The returned pointer is not kept; the formatter acts on the field through the constructor's
    // argument.
    new CustomNumberTextInputFormatter(&field, decimals);
    field.setText(start);
    // The cursor moves to the end with no selection, so typed keys append to the start text.
    field.end(false);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QTest::keyClick(&field, keys.at(i).toLatin1());
        QCOMPARE(field.text(), shown.at(i));
        QCOMPARE(field.cursorPosition(), int(field.text().size()));
    }
    QCOMPARE(CustomNumberTextInputFormatter::value(field.text()), value);
}

void TestInputFormatter::setTextIsNotFormatted()
{
    QLineEdit field;
    new CustomNumberTextInputFormatter(&field, 3);
    // Text set in code is kept as given; the 3-decimal rule would write it differently.
    field.setText(QStringLiteral("1,0"));
    QCOMPARE(field.text(), QStringLiteral("1,0"));
    field.selectAll();
    // A key typed over a full selection replaces everything, and one digit is shown whole.
    QTest::keyClick(&field, '7');
    QCOMPARE(field.text(), QStringLiteral("7"));
}

PDV_TEST_MAIN(TestInputFormatter)
#include "tst_input_formatter.moc"
