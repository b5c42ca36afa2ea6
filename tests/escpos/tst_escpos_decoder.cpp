/*
 * Checks EscPosDecoder, the test support that parses builder output. It does so both by decoding a
 * full receipt built by EscPosBuilder and by feeding byte strings it must reject with
 * std::runtime_error.
 */
#include "support/escpos_decoder.h"
#include "support/test_registry.h"
#include "platform/escpos_builder.h"

#include <QtTest>

#include <stdexcept>

class TestEscPosDecoder : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        EscPosBuilder builder;
        // One receipt uses every kind of builder call once. The decoded lines, command names, QR
        // data and line positions must all match it.
        builder.begin()
            .text(QString::fromUtf8("Salão São José"), {true, EscPosAlign::Center, 1, 1})
            .rule()
            .row({{"TOTAL", 6, {true, EscPosAlign::Left, 1, 1}}, {"R$ 1,00", 6, {false, EscPosAlign::Right, 1, 1}}})
            .qrCode("https://x/?p=1|2")
            .cut()
            .reset();
        const auto decoded = EscPosDecoder::decode(builder.bytes());

        QCOMPARE(decoded.lines, (QStringList{QString::fromUtf8("Salão São José"), QString(48, '-'),
                                             "TOTAL                                    R$ 1,00",
                                             "", "", "", "", "", ""}));
        QCOMPARE(decoded.commandNames(),
                 (QStringList{"ESC @", "ESC t 16", "ESC a 1", "ESC E 1", "ESC E 0", "ESC a 0", "ESC E 1",
                              "ESC E 0", "ESC a 1", "QR model 2", "QR module 4", "QR level L", "QR store",
                              "QR print", "GS V 0", "ESC @"}));
        QCOMPARE(decoded.qrData(), QStringList{"https://x/?p=1|2"});
        // Commands know the line they were sent in; the bytes of all of them and the text make the job.
        QCOMPARE(decoded.commands.first().line, 0);
        QCOMPARE(decoded.commands.last().line, 8);
        QCOMPARE(decoded.markup.last(), QStringLiteral("[GS V 0][ESC @]"));
        QByteArray commandBytes;
        for (const auto &c : decoded.commands)
            commandBytes += c.bytes;
        // The bytes not in any command are the 14 title characters, 48 dashes, the 48-column row
        // and 8 line feeds: three ending the printed lines and five from cut().
        QCOMPARE(commandBytes.size() + 14 + 48 + 48 + 8, builder.bytes().size());
    }

    void rejectsWhatItDoesNotKnow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Unknown ESC or GS commands, a command cut short, a QR store whose declared length 9 runs
        // past the bytes present, and a bare control byte 0x07 must all throw, not pass silently.
        QTest::newRow("unknown ESC") << QByteArray("\x1b" "Z", 2);
        QTest::newRow("unknown GS") << QByteArray("\x1d" "Z", 2);
        QTest::newRow("truncated ESC a") << QByteArray("\x1b" "a", 2);
        QTest::newRow("truncated QR store") << QByteArray("\x1d(k\x09\x00" "1P0ab", 10);
        QTest::newRow("stray control byte") << QByteArray("a\x07", 2);
    }

    void rejectsWhatItDoesNotKnow()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, EscPosDecoder::decode(bytes));
    }
};

PDV_TEST_GUILESS_MAIN(TestEscPosDecoder)
#include "tst_escpos_decoder.moc"
