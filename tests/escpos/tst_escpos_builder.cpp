/*
 * Checks the byte stream that EscPosBuilder produces for receipts, using data-driven Qt slots
 * where each row pairs a builder call with the bytes or decoded markup it must give. Each check
 * builds into a fresh EscPosBuilder and reads bytes(). It then compares either the raw hex or what
 * EscPosDecoder makes of it: printed lines, markup with bracketed command tags, and the list of
 * commands. Text goes through EscPosEncoder first, so several slots prove that widths, wrapping
 * and row cells count the encoded bytes sent, not UTF-16 units. The shared Settings singleton is
 * reset after every slot because codeTableFollowsSettings changes it.
 */
#include "support/escpos_decoder.h"
#include "support/test_registry.h"
#include "platform/escpos_builder.h"
#include "platform/escpos_encoder.h"
#include "platform/settings.h"

#include <QtTest>

#include <functional>
#include <stdexcept>

using Build = std::function<void(EscPosBuilder &)>;
// Registers the callback type with Qt's meta-type system, so QTest::addColumn<Build> and QFETCH
// can carry a builder call inside a data row.
Q_DECLARE_METATYPE(Build)

namespace {

// Narrows each int to char, so values above 127 such as 0xE7 or 0x80 come out as that byte pattern
// and can be compared with the builder's output.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Fills EscPosStyle in its aggregate order: bold, alignment, width multiplier, height multiplier.
// Width and height default to 1, which is normal size.
EscPosStyle style(bool bold, EscPosAlign align, int width = 1, int height = 1)
{
    return EscPosStyle{bold, align, width, height};
}

} // namespace

class TestEscPosBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every slot and data row, so a code table set in one test cannot change the bytes
    // expected by the next.
    void cleanup() { Settings::instance().reset(); }

    void commands_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("reset") << Build([](EscPosBuilder &b) { b.reset(); }) << bytes({27, 64});
        QTest::newRow("code table") << Build([](EscPosBuilder &b) { b.codeTable(16); }) << bytes({27, 116, 16});
        // begin() is reset followed by the code-table command, here with the default profile's
        // table 16, which defaultProfile checks.
        QTest::newRow("begin = reset + profile code table")
            << Build([](EscPosBuilder &b) { b.begin(); }) << bytes({27, 64, 27, 116, 16});
        QTest::newRow("align centre") << Build([](EscPosBuilder &b) { b.align(EscPosAlign::Center); })
                                      << bytes({27, 97, 49});
        // Plain text still sends left alignment before the text and a line feed (10) after it, so
        // each text() call ends its own line.
        QTest::newRow("plain text") << Build([](EscPosBuilder &b) { b.text("Ab1"); })
                                    << bytes({27, 97, 48, 'A', 'b', '1', 10});
        // Bold is switched on before the text and off again before the line feed, so the style
        // does not leak into later lines.
        QTest::newRow("bold right")
            << Build([](EscPosBuilder &b) { b.text("X", style(true, EscPosAlign::Right)); })
            << bytes({27, 97, 50, 27, 69, 1, 'X', 27, 69, 0, 10});
        // Compared with the next row, width 2 alone gives 0x10 and width and height 2 give 0x11.
        // Width is counted in the high nibble and height in the low one, and the size command is
        // reset to 0 after the text.
        QTest::newRow("double width and height")
            << Build([](EscPosBuilder &b) { b.text("X", style(false, EscPosAlign::Center, 2, 2)); })
            << bytes({27, 97, 49, 29, 33, 0x11, 'X', 29, 33, 0, 10});
        // Shows the nesting order: alignment, bold on, size, text, size off, bold off, line feed.
        // Styles close in the reverse of the order they opened.
        QTest::newRow("double width only")
            << Build([](EscPosBuilder &b) { b.text("X", style(true, EscPosAlign::Left, 2, 1)); })
            << bytes({27, 97, 48, 27, 69, 1, 29, 33, 0x10, 'X', 29, 33, 0, 27, 69, 0, 10});
        // Each character becomes one byte of the Windows-1252 table, including the euro sign at
        // 0x80.
        QTest::newRow("accented text in Windows-1252")
            << Build([](EscPosBuilder &b) { b.text(QString::fromUtf8("Ação€")); })
            << bytes({27, 97, 48, 'A', 0xE7, 0xE3, 'o', 0x80, 10});
        // The rule is the default profile's 48 columns of dashes and a line feed, with no
        // alignment command in front.
        QTest::newRow("rule") << Build([](EscPosBuilder &b) { b.rule(); })
                              << QByteArray(48, '-') + bytes({10});
        QTest::newRow("feed") << Build([](EscPosBuilder &b) { b.feed(3); }) << bytes({27, 100, 3});
        // cut() sends five line feeds before the cut command. The decoder's round trip counts them
        // as empty lines.
        QTest::newRow("cut after five lines")
            << Build([](EscPosBuilder &b) { b.cut(); }) << bytes({10, 10, 10, 10, 10, 29, 86, 0});
        // raw() appends its bytes unchanged and adds no line feed.
        QTest::newRow("raw") << Build([](EscPosBuilder &b) { b.raw(bytes({27, 97, 49})); })
                             << bytes({27, 97, 49});
        // Defaults shown here: centred, model 2, module size 4 and the level byte 48 (level L in
        // the decoder's names). The store command's two length bytes are the data length plus 3,
        // so "AB" gives 5, 0.
        QTest::newRow("qr code")
            << Build([](EscPosBuilder &b) { b.qrCode("AB"); })
            << bytes({27, 97, 49,
                      29, 40, 107, 4, 0, 49, 65, 50, 0,
                      29, 40, 107, 3, 0, 49, 67, 4,
                      29, 40, 107, 3, 0, 49, 69, 48,
                      29, 40, 107, 5, 0, 49, 80, 48, 'A', 'B',
                      29, 40, 107, 3, 0, 49, 81, 48});
        // Against the default row only the alignment, module size (6) and level byte (49 for M)
        // change. The one-byte data "Z" gives a store length of 4.
        QTest::newRow("qr code size 6 level M left")
            << Build([](EscPosBuilder &b) { b.qrCode("Z", 6, EscPosQrLevel::M, EscPosAlign::Left); })
            << bytes({27, 97, 48,
                      29, 40, 107, 4, 0, 49, 65, 50, 0,
                      29, 40, 107, 3, 0, 49, 67, 6,
                      29, 40, 107, 3, 0, 49, 69, 49,
                      29, 40, 107, 4, 0, 49, 80, 48, 'Z',
                      29, 40, 107, 3, 0, 49, 81, 48});
        // Empty data sends no bytes at all, not even the alignment command.
        QTest::newRow("empty qr code prints nothing") << Build([](EscPosBuilder &b) { b.qrCode(""); })
                                                      << QByteArray();
    }

    // Compares hex with spaces between bytes so a failing row shows exactly which byte differs.
    void commands()
    {
        QFETCH(Build, build);
        QFETCH(QByteArray, expected);
        EscPosBuilder builder;
        build(builder);
        QCOMPARE(builder.bytes().toHex(' '), expected.toHex(' '));
    }

    // 300 digits plus the 3 header bytes make 303 = 0x012F. The store length is sent low byte
    // first as 0x2F, 0x01, which shows that lengths above 255 spill into the second byte.
    void qrStoreLengthIsTwoBytes()
    {
        const QString data(300, QLatin1Char('7'));
        EscPosBuilder builder;
        builder.qrCode(data);
        const auto decoded = EscPosDecoder::decode(builder.bytes());
        // Index 4 is the store command, after alignment, model, module size and level. mid(3, 2)
        // skips its three command bytes to reach the length.
        const auto store = decoded.commands.at(4);
        QCOMPARE(store.name, QStringLiteral("QR store"));
        QCOMPARE(store.bytes.mid(3, 2), bytes({303 & 0xFF, 303 >> 8}));
        QCOMPARE(decoded.qrData(), QStringList{data});
    }

    // Pairs of rows sit on each side of the capacity limit for digits, upper-case letters and
    // other bytes at level L, and for bytes at level H. The row with one digit among 2953 letters
    // shows that mixed data is counted at the byte limit.
    void qrCodeCapacity_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fits");
        QTest::newRow("7089 digits") << QString(7089, '7') << int(EscPosQrLevel::L) << true;
        QTest::newRow("7090 digits") << QString(7090, '7') << int(EscPosQrLevel::L) << false;
        QTest::newRow("4296 upper-case letters") << QString(4296, 'A') << int(EscPosQrLevel::L) << true;
        QTest::newRow("4297 upper-case letters") << QString(4297, 'A') << int(EscPosQrLevel::L) << false;
        QTest::newRow("2953 bytes") << QString(2953, 'a') << int(EscPosQrLevel::L) << true;
        QTest::newRow("2954 bytes") << QString(2954, 'a') << int(EscPosQrLevel::L) << false;
        QTest::newRow("2954 bytes, one of them a digit") << QString(2953, 'a') + "1" << int(EscPosQrLevel::L) << false;
        QTest::newRow("1273 bytes at level H") << QString(1273, 'a') << int(EscPosQrLevel::H) << true;
        QTest::newRow("1274 bytes at level H") << QString(1274, 'a') << int(EscPosQrLevel::H) << false;
    }

    // The static qrCodeFits and the real qrCode call must agree. Data that fits round-trips
    // through the decoder unchanged. Data that does not fit throws invalid_argument and leaves the
    // builder empty, so nothing partial is ever written.
    void qrCodeCapacity()
    {
        QFETCH(QString, data);
        QFETCH(int, level);
        QFETCH(bool, fits);
        // The column holds an int because that is what the data row stores; it is cast back to the
        // enum before use.
        const auto qrLevel = EscPosQrLevel(level);
        QCOMPARE(EscPosBuilder::qrCodeFits(data, qrLevel), fits);
        EscPosBuilder builder;
        if (fits) {
            builder.qrCode(data, 4, qrLevel);
            QCOMPARE(EscPosDecoder::decode(builder.bytes()).qrData(), QStringList{data});
        } else {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, builder.qrCode(data, 4, qrLevel));
            QVERIFY(builder.bytes().isEmpty());
        }
    }

    // The setting overrides the profile's own table: 2 is sent instead of the default 16.
    // cleanup() restores Settings afterwards.
    void codeTableFollowsSettings()
    {
        Settings::instance().escposCodeTable = 2;
        EscPosBuilder builder(EscPosProfile::load("default"));
        builder.begin();
        QCOMPARE(builder.bytes(), bytes({27, 64, 27, 116, 2}));
    }

    // 576 dots over 48 columns gives 12 dots per character. charsPerUnit 4 means a row's 12 width
    // units cover the 48 columns. An unknown profile name throws instead of falling back to the
    // default.
    void defaultProfile()
    {
        const EscPosProfile profile = EscPosProfile::load("default");
        QCOMPARE(profile.columns, 48);
        QCOMPARE(profile.dotsPerLine, 576);
        QCOMPARE(profile.codeTable, 16);
        QCOMPARE(profile.charsPerUnit(), 4);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, EscPosProfile::load("epson-58"));
    }

    // Expected bytes are Windows-1252. Composed forms are looked up, so a combining acute after e
    // prints as one byte 0xE9.
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("portuguese letters") << QString::fromUtf8("ÁÉÍÓÚáéíóúâêôãõçÇüÜ")
                                            << QByteArray("\xC1\xC9\xCD\xD3\xDA\xE1\xE9\xED\xF3\xFA\xE2\xEA\xF4\xE3\xF5\xE7\xC7\xFC\xDC");
        QTest::newRow("combining accent composes") << QString::fromUtf8("Jose\u0301") << QByteArray("Jos\xE9");
        // Apostrophes and the acute accent become ', the closing guillemet becomes ", a no-break
        // space becomes a plain space and the bullet becomes a dot, while the opening guillemet
        // keeps its table byte.
        QTest::newRow("typographic replacements")
            << QString::fromUtf8("D’Ávila´s «x» a\u00A0b •") << QByteArray("D'\xC1vila's \xABx\" a b .");
        QTest::newRow("windows-1252 extras") << QString::fromUtf8("–—“”…™") << QByteArray("\x96\x97\x93\x94\x85\x99");
        // Each code point outside the table becomes one '?', including an emoji that takes two
        // UTF-16 units.
        QTest::newRow("outside the table") << QString::fromUtf8("Ω日本😀x") << QByteArray("????x");
        // U+0344 decomposes canonically into two combining marks, neither of which is in the
        // table, so one character prints as two '?'.
        QTest::newRow("a mark that composes into two prints two") << QString::fromUtf8("1\u0344") << QByteArray("1??");
        // Every control character, including ESC, GS, NUL, DEL and U+0085, becomes '?', while tab
        // and newline become blanks. Text therefore can never carry a printer command or break a
        // line.
        QTest::newRow("controls never reach the printer")
            << (QString("a") + QChar(0x1B) + "@b" + QChar(0x1D) + "V" + QChar(0) + "c\td\ne" + QChar(0x7F) + QChar(0x85))
            << QByteArray("a?@b?V?c d e??");
    }

    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(EscPosEncoder::encode(text).toHex(' '), expected.toHex(' '));
    }

    // wrap() keeps a line that fits as it is, internal blanks included, and returns one empty line
    // for empty text.
    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("fits") << "ab  cd" << 6 << QStringList{"ab  cd"};
        QTest::newRow("empty") << "" << 4 << QStringList{""};
        QTest::newRow("at blanks") << "CORTE DE CABELO MASCULINO" << 12
                                   << QStringList{"CORTE DE", "CABELO", "MASCULINO"};
        // A word longer than the width is cut at the width: "ABCDEFGHIJ" gives "ABCD", "EFGH",
        // "IJ" at width 4.
        QTest::newRow("long word cut") << "ABCDEFGHIJ KL" << 4 << QStringList{"ABCD", "EFGH", "IJ", "KL"};
        // A word exactly as long as the width stays whole on its own line.
        QTest::newRow("word fills the room") << "ABCD EFGH" << 4 << QStringList{"ABCD", "EFGH"};
    }

    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        QCOMPARE(EscPosBuilder::wrap(text, width), expected);
    }

    // Cell widths are in units of 4 columns and must add up to 12. Expected values are decoder
    // markup, where bracketed tags stand for commands and everything else is printed text.
    void rows_data()
    {
        const EscPosStyle left;
        const EscPosStyle right = style(false, EscPosAlign::Right);
        const EscPosStyle centre = style(false, EscPosAlign::Center);
        const EscPosStyle boldLeft = style(true, EscPosAlign::Left);
        const EscPosStyle boldRight = style(true, EscPosAlign::Right);

        QTest::addColumn<std::vector<EscPosColumn>>("columns");
        QTest::addColumn<QStringList>("markup");

        // Each half is 24 columns: "SUBTOTAL" plus 16 blanks, then 16 blanks plus "R$ 10,00". Bold
        // opens and closes inside each cell, and one alignment command covers the whole row.
        QTest::newRow("two halves")
            << std::vector<EscPosColumn>{{"SUBTOTAL", 6, boldLeft}, {"R$ 10,00", 6, boldRight}}
            << QStringList{"[ESC a 0][ESC E 1]SUBTOTAL                [ESC E 0][ESC E 1]                R$ 10,00[ESC E 0]"};
        // "A" right-aligned in 24 columns gets 23 blanks before it. "B" is left-aligned in the
        // last cell and gets no blanks after it.
        QTest::newRow("left last column: no trailing blanks")
            << std::vector<EscPosColumn>{{"A", 6, right}, {"B", 6, left}}
            << QStringList{"[ESC a 0]" + QString(23, ' ') + "AB"};
        QTest::newRow("blank cells at the end are not sent")
            << std::vector<EscPosColumn>{{"A", 6, left}, {"", 6, right}}
            << QStringList{"[ESC a 0]A"};
        // "QTD" in 8 columns leaves 5 blanks: 3 go on the left, 2 on the right. The "X" cell adds
        // 39 more blanks before its right-aligned text.
        QTest::newRow("centred cell, odd margin goes left")
            << std::vector<EscPosColumn>{{"QTD", 2, centre}, {"X", 10, right}}
            << QStringList{"[ESC a 0]   QTD" + QString(2 + 39, ' ') + "X"};
        // At 12 columns the first cell wraps into "CORTE DE" and "CABELO". The first line pads the
        // 8 characters to 12 and centres "1" in 4 columns (2 blanks left, 1 right). The second
        // line prints only the continuation, with blank cells left off.
        QTest::newRow("wrapping cell adds lines")
            << std::vector<EscPosColumn>{{"CORTE DE CABELO", 3, left}, {"1", 1, centre}, {"R$ 5,00", 8, right}}
            << QStringList{"[ESC a 0]CORTE DE      1                          R$ 5,00",
                           "CABELO"};
        // At double width 48 columns hold 24 characters. "SEM VALOR" leaves 15 spare, of which 8
        // go on the left, and the blanks on the right are not sent.
        QTest::newRow("double width column")
            << std::vector<EscPosColumn>{{"SEM VALOR", 12, style(true, EscPosAlign::Center, 2, 1)}}
            << QStringList{"[ESC a 0][ESC E 1][GS ! 16]        SEM VALOR[GS ! 0][ESC E 0]"};
    }

    // Besides the markup, no decoded line may exceed the 48 columns, whatever the cell layout.
    void rows()
    {
        QFETCH(std::vector<EscPosColumn>, columns);
        QFETCH(QStringList, markup);
        EscPosBuilder builder;
        builder.row(columns);
        const auto decoded = EscPosDecoder::decode(builder.bytes());
        QCOMPARE(decoded.markup, markup);
        for (const QString &line : decoded.lines)
            QVERIFY2(line.size() <= 48, qPrintable(line));
    }

    // Columns are measured in printed characters: one a byte sent, whatever
    // the text's Unicode form.
    void rowsMeasurePrintedCharacters_data()
    {
        // Each row gives a name as stored and the text the printer shows for it; the test measures
        // padding against the printed form.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printedName");
        QTest::newRow("decomposed accents") << QString::fromUtf8("Cafe\u0301 Moi\u0301do") << QString::fromUtf8("Café Moído");
        QTest::newRow("emoji") << QString::fromUtf8("Bolo \U0001F600 fino") << QString("Bolo ? fino");
        QTest::newRow("mark that composes into two") << QString::fromUtf8("Pe\u00E7a 1\u0344\u0344") << QString::fromUtf8("Peça 1????");
    }

    // Units 3+1+3+2+3 make 12, which is 12+4+12+8+12 columns. The name is padded to 12 printed
    // characters. "2" is centred in 4 columns as "  2 ", and the R$ cells fill or right-align
    // their columns, so the line is exactly 48 characters long.
    void rowsMeasurePrintedCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, printedName);
        EscPosBuilder builder;
        builder.row({{name, 3, {}},
                     {"2", 1, style(false, EscPosAlign::Center)},
                     {"R$ 10,00", 3, style(false, EscPosAlign::Right)},
                     {"R$ 00,00", 2, style(false, EscPosAlign::Center)},
                     {"R$ 20,00", 3, style(false, EscPosAlign::Right)}});
        const QStringList lines = EscPosDecoder::decode(builder.bytes()).lines;
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0], printedName.leftJustified(12) + "  2     R$ 10,00R$ 00,00    R$ 20,00");
        QCOMPARE(lines[0].size(), 48);
    }

    // A cell that does not fit breaks as wrap() breaks its printed text,
    // whatever its blanks, and a row of encoded cells prints the same bytes.
    void cellsWrapAsTheirPrintedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::newRow("runs of blanks") << "CORTE  DE   CABELO    MASCULINO" << 3;
        QTest::newRow("blanks at both ends") << "  ESCOVA PROGRESSIVA COMPLETA  " << 3;
        QTest::newRow("words cut at the room") << "ABCDEFGHIJKLMNOPQRSTUVWX YZ" << 2;
        QTest::newRow("a word of exactly the room") << "ABCDEFGH IJKLMNOP Q" << 2;
        QTest::newRow("accents") << QString::fromUtf8("Produto de Beleza Número 12 Edição Especial") << 3;
        QTest::newRow("decomposed accents") << QString::fromUtf8("Cafe\u0301 Moi\u0301do Especial Torrado") << 3;
        QTest::newRow("outside the code table") << QString::fromUtf8("Bolo \U0001F600 de chocolate \u4E2D") << 3;
        QTest::newRow("one column") << "A B C D E" << 1;
    }

    // The first cell holds "A" in the remaining units, so with 3 units for the text firstRoom is 9
    // × 4 = 36 columns. The expected lines come from wrap() on the printable text at the cell's
    // columns. Lines after the first carry blanks in place of the first cell.
    void cellsWrapAsTheirPrintedText()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        const EscPosStyle left;
        EscPosBuilder builder;
        builder.row({{"A", 12 - units, left}, {text, units, left}});
        const int firstRoom = (12 - units) * 4;
        const QStringList wrapped = EscPosBuilder::wrap(EscPosEncoder::printable(text), units * 4);
        // Guards that each data row really wraps; otherwise the comparison would not test wrapping
        // at all.
        QVERIFY(wrapped.size() > 1);
        QStringList expected;
        for (qsizetype i = 0; i < wrapped.size(); ++i)
            expected.append((i == 0 ? QString("A") : QString()).leftJustified(firstRoom) + wrapped[i]);
        QCOMPARE(EscPosDecoder::decode(builder.bytes()).lines, expected);

        // encodedRow takes text already encoded to bytes; it must give the same stream as row()
        // with the Unicode text.
        const QByteArray encoded = EscPosEncoder::encode(text);
        EscPosBuilder encodedBuilder;
        encodedBuilder.encodedRow({{"A", 12 - units, left}, {encoded, units, left}});
        QCOMPARE(encodedBuilder.bytes().toHex(' '), builder.bytes().toHex(' '));
    }

    // 48 decomposed "é" pairs are 96 UTF-16 units but 48 printed bytes, so they fill exactly one
    // line. "ab" and 24 U+0344 marks print as 50 characters: "ab" plus 46 '?' on the first line,
    // then 2 '?' on the next.
    void textMeasuresPrintedCharacters()
    {
        const QString decomposed = QString::fromUtf8("e\u0301").repeated(48);
        EscPosBuilder builder;
        builder.text(decomposed, style(false, EscPosAlign::Left));
        builder.text("ab" + QString::fromUtf8("\u0344").repeated(24), style(false, EscPosAlign::Left));
        const QStringList lines = EscPosDecoder::decode(builder.bytes()).lines;
        QCOMPARE(lines, (QStringList{QString(48, QChar(0xE9)), "ab" + QString(46, '?'), QString(2, '?')}));
    }

    // A sum of 11 units throws, and so does a cell of 0 units even when the sum is 12. Neither
    // failure writes any byte.
    void rowWidthsMustAddUpToTwelve()
    {
        EscPosBuilder builder;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, builder.row({{"A", 6, {}}, {"B", 5, {}}}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, builder.row({{"A", 12, {}}, {"B", 0, {}}}));
        QVERIFY(builder.bytes().isEmpty());
    }

    // At double width a line holds 24 characters: "SALAO DE BELEZA E" is 17, and adding "ESTETICA"
    // would make 26. Alignment, bold and size are sent once around all three wrapped lines, not
    // around each one.
    void longTextWrapsInsideItsStyle()
    {
        EscPosBuilder builder;
        builder.text("SALAO DE BELEZA E ESTETICA AVANCADA DA MARIA APARECIDA",
                     style(true, EscPosAlign::Center, 2, 1));
        const auto decoded = EscPosDecoder::decode(builder.bytes());
        QCOMPARE(decoded.markup, (QStringList{"[ESC a 1][ESC E 1][GS ! 16]SALAO DE BELEZA E",
                                              "ESTETICA AVANCADA DA",
                                              "MARIA APARECIDA[GS ! 0][ESC E 0]"}));
    }
};

PDV_TEST_GUILESS_MAIN(TestEscPosBuilder)
#include "tst_escpos_builder.moc"
