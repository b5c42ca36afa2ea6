/*
 * Tests how CustomPrinter turns a fiscal document into ESC/POS receipt bytes. Each case reads an
 * XML fixture through FiscalDocumentReader, often after text edits that vary the consumer, totals,
 * payments, items or bad values. EscPosDecoder turns the bytes back into markup lines with
 * bracketed commands, plain lines and QR data. These are compared with whole expected receipts for
 * a CF-e and an NFC-e, or with the exact first and last bytes. receiptBytes takes a fixed print
 * time, while the coroutine buildReceipt stamps the current time; both must throw
 * FiscalDocumentError on the same bad documents.
 */
#include "services/custom_printer.h"
#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_reader.h"
#include "platform/settings.h"
#include "receipt_fixtures.h"
#include "support/escpos_decoder.h"
#include "support/test_registry.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Passed as the print time to receiptBytes, so the "Data:" line is predictable; it differs from
// the fixtures' emission time, which shows up only in the CF-e QR data.
const QDateTime printedAt{QDate(2026, 12, 15), QTime(4, 5, 6)};

// Reads, edits and renders a fixture in one step; receiptFixture stops the run if an edit's text
// is not in the fixture.
QByteArray receiptBytes(const QString &fixture, const QStringList &edits = {})
{
    const FiscalDocument doc = FiscalDocumentReader::read(receiptFixture(fixture, edits));
    return CustomPrinter().receiptBytes(doc, printedAt);
}

// Wraps receiptBytes so tests can compare decoded markup, lines and QR data instead of raw bytes.
EscPosDecoder receipt(const QString &fixture, const QStringList &edits = {})
{
    return EscPosDecoder::decode(receiptBytes(fixture, edits));
}

// Each int is narrowed to one char, so values 0 to 255 land as those byte values.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The lines from the first one starting with `from`, up to (not including) the first starting with `to`.
QStringList section(const QStringList &lines, const QString &from, const QString &to)
{
    QStringList out;
    bool in = false;
    for (const QString &line : lines) {
        // The start line is never tested against `to`, so a line starting with both is kept. For
        // example lines "QTD 2", "X", "CHAVE 1" with from "QTD" and to "CHAVE" give "QTD 2" and
        // "X". With no `from` match the result is empty, and with no `to` match it runs to the
        // end.
        if (!in && line.startsWith(from))
            in = true;
        else if (in && line.startsWith(to))
            break;
        if (in)
            out.append(line);
    }
    return out;
}

} // namespace

class TestCustomPrinter : public QObject
{
    Q_OBJECT

private slots:
    void cfeReceipt()
    {
        const EscPosDecoder decoded = receipt("cfe_sale.xml");
        // Item descriptions wrap in a 12-character column onto plain lines of their own:
        // "Condicionador" has 13 letters, so it is cut into "Condicionado" and "r". An item
        // without discount shows R$ 00,00 with no space before it.
        const QStringList expected{
        u"[ESC @][ESC t 16][ESC a 1][ESC a 1][ESC E 1]Beleza Pura[ESC E 0]"_s,
        u"[ESC a 1]11222333000181"_s,
        u"[ESC a 1]Rua das Acácias, 120"_s,
        u"[ESC a 0]------------------------------------------------"_s,
        u"[ESC a 1][ESC a 1][ESC E 1]Nota Fiscal Eletronica - SAT [ESC E 0]"_s,
        u"[ESC a 0][ESC a 0]CPF do consumidor: 12345678909"_s,
        u"[ESC a 0]Nota: 000123"_s,
        u"[ESC a 0]Data: 15/12/2026 04:05:06"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 0][ESC E 1]DESCRICAO   [ESC E 0][ESC E 1] QTD[ESC E 0][ESC E 1]        VLUN[ESC E 0][ESC E 1]  DESC  [ESC E 0][ESC E 1]       VLTOT[ESC E 0]"_s,
        u"[ESC a 0]Shampoo       2     R$ 35,90 R$ 1,80    R$ 70,00"_s,
        u"Hidratante"_s,
        u"Profissional"_s,
        u"500ml"_s,
        u"[ESC a 0]Condicionado 1.5    R$ 12,00R$ 00,00    R$ 18,00"_s,
        u"r"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 0]QTD DE ITENS                                   2"_s,
        u"[ESC a 0][ESC E 1]SUBTOTAL                [ESC E 0][ESC E 1]                R$ 89,80[ESC E 0]"_s,
        u"[ESC a 0]DESCONTO                                 R$ 1,80"_s,
        u"[ESC a 0]TROCO                                    R$ 2,00"_s,
        u"[ESC a 0][ESC E 1]TOTAL                   [ESC E 0][ESC E 1]                R$ 88,00[ESC E 0]"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 0][ESC E 1]FORMAS DE PAGAMENTO     [ESC E 0][ESC E 1]              VALOR PAGO[ESC E 0]"_s,
        u"[ESC a 0]Dinheiro                                R$ 50,00"_s,
        u"[ESC a 0]PIX                                     R$ 40,00"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 1][ESC a 1]CHAVE DE ACESSO DA NOTA FISCAL"_s,
        u"[ESC a 1][ESC E 1]3526 1211 2223 3300 0181 5990 0004 0190 0012"_s,
        u"3482 9110[ESC E 0]"_s,
        u"[ESC a 1][ESC a 1][QR model 2][QR module 4][QR level L][QR store][QR print][ESC a 0]"_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u"[GS V 0][ESC @]"_s,
        };
        QCOMPARE(decoded.markup, expected);
        // Only one QR code is printed, and its text starts with the access key, the emission time,
        // the total 88.00 and the consumer's CPF.
        QCOMPARE(decoded.qrData().size(), 1);
        QVERIFY(decoded.qrData().first().startsWith(cfeKey + "|20261214153045|88.00|12345678909|"));
    }

    void nfceReceipt()
    {
        const EscPosDecoder decoded = receipt("nfce_proc.xml");
        // Here there is no consumer in the document, the 0.35 quantity loses its leading zero, and
        // a surcharge row (ACRESCIMO) appears.
        const QStringList expected{
        u"[ESC @][ESC t 16][ESC a 1][ESC a 1][ESC E 1]Estética Bem Estar Ltda[ESC E 0]"_s,
        u"[ESC a 1]22333444000190"_s,
        u"[ESC a 1]Av. Afonso Pena, 1500"_s,
        u"[ESC a 0]------------------------------------------------"_s,
        u"[ESC a 1][ESC a 1][ESC E 1]Nota Fiscal Eletronica - NFC-E [ESC E 0]"_s,
        u"[ESC a 0][ESC a 0]Nenhum CPF/CNPJ informado."_s,
        u"[ESC a 0]Nota: 4521"_s,
        u"[ESC a 0]Data: 15/12/2026 04:05:06"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 0][ESC E 1]DESCRICAO   [ESC E 0][ESC E 1] QTD[ESC E 0][ESC E 1]        VLUN[ESC E 0][ESC E 1]  DESC  [ESC E 0][ESC E 1]       VLTOT[ESC E 0]"_s,
        u"[ESC a 0]Óleo de       3     R$ 10,00 R$ 2,50    R$ 28,50"_s,
        u"Argan"_s,
        u"[ESC a 0]Cera         .35    R$ 40,00R$ 00,00    R$ 14,00"_s,
        u"Depilatória"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 0]QTD DE ITENS                                   2"_s,
        u"[ESC a 0][ESC E 1]SUBTOTAL                [ESC E 0][ESC E 1]                R$ 44,00[ESC E 0]"_s,
        u"[ESC a 0]DESCONTO                                 R$ 2,50"_s,
        u"[ESC a 0]ACRESCIMO                                R$ 1,00"_s,
        u"[ESC a 0]TROCO                                    R$ 5,00"_s,
        u"[ESC a 0][ESC E 1]TOTAL                   [ESC E 0][ESC E 1]                R$ 42,50[ESC E 0]"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 0][ESC E 1]FORMAS DE PAGAMENTO     [ESC E 0][ESC E 1]              VALOR PAGO[ESC E 0]"_s,
        u"[ESC a 0]Cartao de Credito                       R$ 30,00"_s,
        u"[ESC a 0]                                        R$ 17,50"_s,
        u"------------------------------------------------"_s,
        u"[ESC a 1][ESC a 1]CHAVE DE ACESSO DA NOTA FISCAL"_s,
        u"[ESC a 1][ESC E 1]3126 1222 3334 4400 0190 6500 1000 0045 2111"_s,
        u"9283 7467[ESC E 0]"_s,
        u"[ESC a 1][ESC a 1][QR model 2][QR module 4][QR level L][QR store][QR print][ESC a 0]"_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u"[GS V 0][ESC @]"_s,
        };
        QCOMPARE(decoded.markup, expected);
        // The NFC-e QR text is printed exactly as the document gives it, key included.
        QCOMPARE(decoded.qrData(),
                 QStringList{"https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p=" + nfceKey
                             + "|2|2|1|3F2A9C"});
    }

    void jobFrameBytes()
    {
        // Compares hex strings with spaces so that a mismatch is shown byte by byte.
        const QByteArray job = receiptBytes("nfce_proc.xml");
        // Reset and code table, then the centring of the header.
        QCOMPARE(job.left(8).toHex(' '), bytes({27, 64, 27, 116, 16, 27, 97, 49}).toHex(' '));
        const QByteArray qr = QByteArray("https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p=")
                              + nfceKey.toLatin1() + "|2|2|1|3F2A9C";
        // The length field counts the QR text plus 3 bytes and is sent low byte first: a 300-byte
        // text gives 303, low byte 47 and high byte 1.
        const int storeLength = int(qr.size()) + 3;
        const QByteArray tail = bytes({27, 97, 49, 27, 97, 49,
                                       29, 40, 107, 4, 0, 49, 65, 50, 0,
                                       29, 40, 107, 3, 0, 49, 67, 4,
                                       29, 40, 107, 3, 0, 49, 69, 48,
                                       29, 40, 107, storeLength & 0xFF, storeLength >> 8, 49, 80, 48})
                                + qr
                                + bytes({29, 40, 107, 3, 0, 49, 81, 48,
                                         27, 97, 48,
                                         10, 10, 10, 10, 10,
                                         29, 86, 0,
                                         27, 64});
        // The whole tail from the QR setup to the end is fixed, so any extra or reordered byte
        // after the key fails here.
        QCOMPARE(job.right(tail.size()).toHex(' '), tail.toHex(' '));
    }

    void codeTableFollowsTheSetting()
    {
        // Settings is a shared singleton, so the value is reset before the comparison; a failing
        // QCOMPARE returns at once and would otherwise leave 2 set for later tests.
        Settings::instance().escposCodeTable = 2;
        const QByteArray job = receiptBytes("nfce_proc.xml");
        Settings::instance().reset();
        // The fifth byte follows the setting: 2 here, where the other tests see 16.
        QCOMPARE(job.left(5), bytes({27, 64, 27, 116, 2}));
    }

    void accentedTextPrintsInTheCodeTable()
    {
        // The edit puts an XML entity, accented letters and symbols into the trade name, which is
        // the first printed line.
        const QByteArray job = receiptBytes("cfe_sale.xml", {"<xFant>Beleza Pura</xFant>", "<xFant>Salão Ótica &amp; Cia ™ – ☺</xFant>"});
        QVERIFY(job.contains("Rua das Ac\xE1" "cias, 120"));
        // Characters the code table has are written as single bytes; the last symbol has no byte
        // there and becomes '?'.
        QVERIFY(job.contains("Sal\xE3o \xD3tica & Cia \x99 \x96 ?"));
        const EscPosDecoder decoded = EscPosDecoder::decode(job);
        // Decoding the bytes back gives the same text, with '?' standing where the unmapped symbol
        // was.
        QCOMPARE(decoded.lines.first(), u"Salão Ótica & Cia ™ – ?"_s);
    }

    void consumerLine_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("line");
        QTest::newRow("CF-e with CPF") << "cfe_sale.xml" << QStringList{} << "CPF do consumidor: 12345678909";
        QTest::newRow("CF-e with CNPJ")
            << "cfe_sale.xml" << QStringList{"<CPF>12345678909</CPF>", "<CNPJ>44555666000122</CNPJ>"}
            << "CNPJ do consumidor: 44555666000122";
        // The edit drops the consumer's name and leaves an empty CPF element, which counts as no
        // consumer at all.
        QTest::newRow("CF-e with an empty CPF")
            << "cfe_sale.xml" << QStringList{"<CPF>12345678909</CPF><xNome>MARIA JOSÉ</xNome>", "<CPF/>"}
            << "Nenhum CPF/CNPJ informado.";
        QTest::newRow("NFC-e without dest") << "nfce_proc.xml" << QStringList{} << "Nenhum CPF/CNPJ informado.";
        // Inserting a dest block after the issuer gives the NFC-e a consumer CPF.
        QTest::newRow("NFC-e with CPF")
            << "nfce_proc.xml" << QStringList{"</emit>", "</emit><dest><CPF>98765432100</CPF></dest>"}
            << "CPF do consumidor: 98765432100";
    }

    void consumerLine()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, edits);
        QFETCH(QString, line);
        const QStringList lines = receipt(fixture, edits).lines;
        QCOMPARE(lines.at(5), line);
        QVERIFY(lines.at(4).startsWith("Nota Fiscal Eletronica - "));
    }

    void totalsAndPayments_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("lines");
        // The separator row: 48 dashes, the width of every receipt line.
        const QString rule(48, '-');
        // Zeroing the surcharge and the change removes the ACRESCIMO and TROCO rows entirely.
        QTest::newRow("NFC-e without surcharge nor change")
            << "nfce_proc.xml"
            << QStringList{"<vOutro>1.00</vOutro><vNF>", "<vOutro>0.00</vOutro><vNF>", "<vTroco>5.00</vTroco>", "<vTroco>0.00</vTroco>"}
            << QStringList{"QTD DE ITENS                                   2",
                           "SUBTOTAL                                R$ 44,00",
                           "DESCONTO                                 R$ 2,50",
                           "TOTAL                                   R$ 42,50",
                           rule,
                           "FORMAS DE PAGAMENTO                   VALOR PAGO",
                           "Cartao de Credito                       R$ 30,00",
                           "                                        R$ 17,50",
                           rule};
        // Removing the whole pgto block drops the payment header and rows and also the TROCO row,
        // leaving only the closing rule.
        QTest::newRow("CF-e without pgto: no payment rows")
            << "cfe_sale.xml"
            << QStringList{"<pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>17</cMP><vMP>40.00</vMP></MP><vTroco>2.00</vTroco></pgto>", ""}
            << QStringList{"QTD DE ITENS                                   2",
                           "SUBTOTAL                                R$ 89,80",
                           "DESCONTO                                 R$ 1,80",
                           "TOTAL                                   R$ 88,00",
                           rule};
        // Code 18 has a name longer than the name column, so it wraps after the comma; the amount
        // gains the thousands dot, and removing vTroco removes the change row.
        QTest::newRow("long payment name wraps, thousands")
            << "cfe_sale.xml"
            << QStringList{"<cMP>17</cMP><vMP>40.00</vMP>", "<cMP>18</cMP><vMP>1234.50</vMP>", "<vTroco>2.00</vTroco>", ""}
            << QStringList{"QTD DE ITENS                                   2",
                           "SUBTOTAL                                R$ 89,80",
                           "DESCONTO                                 R$ 1,80",
                           "TOTAL                                   R$ 88,00",
                           rule,
                           "FORMAS DE PAGAMENTO                   VALOR PAGO",
                           "Dinheiro                                R$ 50,00",
                           u"Transferência bancária,              R$ 1.234,50"_s,
                           "Carteira Digital",
                           rule};
    }

    void totalsAndPayments()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, lines);
        const QStringList all = receipt(fixture, edits).lines;
        // Only the totals and payments block is compared, from QTD DE ITENS up to the access key
        // heading.
        QCOMPARE(section(all, "QTD DE ITENS", "CHAVE DE ACESSO"), lines);
    }

    void items_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("lines");
        // The first edit empties item 2 and the next removes its now empty element; this order
        // matters, since the second text only exists after the first edit. Values too wide for
        // their column push "100,00" onto the next line.
        QTest::newRow("single CF-e item, long name, big values")
            << "cfe_sale.xml"
            << QStringList{receiptFixture("cfe_sale.xml").section("<det nItem=\"2\">", 1).section("</det>", 0, 0), "",
                           "<det nItem=\"2\"></det>", "",
                           "<xProd>Shampoo Hidratante Profissional 500ml</xProd>", "<xProd>Kit Tratamento Capilar Reconstrução Intensiva</xProd>",
                           "<vUnCom>35.90</vUnCom>", "<vUnCom>12345.67</vUnCom>",
                           "<vDesc>1.80</vDesc><vItem>70.00</vItem>", "<vDesc>100.00</vDesc><vItem>24591.34</vItem>"}
            << QStringList{"DESCRICAO    QTD        VLUN  DESC         VLTOT",
                           "Kit           2 R$ 12.345,67   R$   R$ 24.591,34",
                           "Tratamento                   100,00",
                           "Capilar",
                           u"Reconstrução"_s,
                           "Intensiva"};
        // Removing the item's discount and surcharge makes its discount column show R$ 00,00 and
        // its total rise to R$ 30,00.
        QTest::newRow("NFC-e item without discount prints R$ 00,00")
            << "nfce_proc.xml"
            << QStringList{"<vDesc>2.50</vDesc><vOutro>1.00</vOutro><indTot>", "<indTot>"}
            << QStringList{"DESCRICAO    QTD        VLUN  DESC         VLTOT",
                           "Oleo de       3     R$ 10,00R$ 00,00    R$ 30,00",
                           "Argan",
                           "Cera         .35    R$ 40,00R$ 00,00    R$ 14,00",
                           u"Depilatória"_s};
    }

    void items()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, lines);
        // The Óleo to Oleo edit is added only for the NFC-e fixture; mid(2) drops it for the CF-e,
        // whose text lacks that word and would stop the run in receiptFixture.
        const QStringList all = receipt(fixture, edits + QStringList{u"Óleo"_s, "Oleo"}.mid(fixture == "nfce_proc.xml" ? 0 : 2)).lines;
        // Only the item block is compared, from the column header up to the next separator.
        QCOMPARE(section(all, "DESCRICAO", "----"), lines);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("edits");
        // Each row makes the document fail to render: a value removed, one that does not parse,
        // one far too large, or QR data too long for a QR code.
        QTest::newRow("item without quantity") << "cfe_sale.xml" << QStringList{"<qCom>2.0000</qCom>", ""};
        QTest::newRow("item without unit price") << "nfce_proc.xml" << QStringList{"<vUnCom>40.0000000000</vUnCom>", ""};
        QTest::newRow("unit price not a number") << "cfe_sale.xml" << QStringList{"<vUnCom>35.90</vUnCom>", "<vUnCom>35,90</vUnCom>"};
        QTest::newRow("change not a number") << "cfe_sale.xml" << QStringList{"<vTroco>2.00</vTroco>", "<vTroco>dois</vTroco>"};
        QTest::newRow("CF-e item without vItem") << "cfe_sale.xml" << QStringList{"<vItem>18.00</vItem>", ""};
        QTest::newRow("quantity of 1e17") << "cfe_sale.xml"
                                          << QStringList{"<qCom>2.0000</qCom>", "<qCom>100000000000000000.0000</qCom>"};
        QTest::newRow("quantity of 1e20") << "nfce_proc.xml"
                                          << QStringList{"<qCom>3.0000</qCom>", "<qCom>100000000000000000000.0000</qCom>"};
        QTest::newRow("unit price of 1e20") << "cfe_sale.xml"
                                            << QStringList{"<vUnCom>35.90</vUnCom>", "<vUnCom>100000000000000000000.00</vUnCom>"};
        QTest::newRow("total of 1e17") << "nfce_proc.xml"
                                       << QStringList{"<vNF>42.50</vNF>", "<vNF>100000000000000000.00</vNF>"};
        QTest::newRow("CF-e QR data longer than a QR code holds")
            << "cfe_sale.xml" << QStringList{"<assinaturaQRCODE>", "<assinaturaQRCODE>" + QString(3000, 'q')};
        QTest::newRow("NFC-e QR data longer than a QR code holds")
            << "nfce_proc.xml" << QStringList{"<qrCode><![CDATA[", "<qrCode><![CDATA[" + QString(3000, 'q')};
    }

    void failures()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, edits);
        const FiscalDocument doc = FiscalDocumentReader::read(receiptFixture(fixture, edits));
        // The fixture must still read without error; only rendering is expected to throw.
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, CustomPrinter().receiptBytes(doc, printedAt));
        // The asynchronous step fails the same way.
        bool failed = false;
        // The lambda captures by reference; this only works because waitFor below runs the task to
        // completion while doc and failed are still alive.
        const auto build = [&doc, &failed]() -> QCoro::Task<> {
            try {
                co_await CustomPrinter().buildReceipt(doc);
            } catch (const FiscalDocumentError &) {
                failed = true;
            }
        };
        // If buildReceipt does not throw, failed stays false and the check below fails.
        QCoro::waitFor(build());
        QVERIFY(failed);
    }

    void buildReceiptIsDatedNow()
    {
        const FiscalDocument doc = FiscalDocumentReader::read(receiptFixture("cfe_sale.xml"));
        // The start of the window is moved back one second, and again by addSecs below, since the
        // printed time has only whole seconds.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        const QByteArray job = QCoro::waitFor(CustomPrinter().buildReceipt(doc));
        const QDateTime after = QDateTime::currentDateTime();
        const QString line = EscPosDecoder::decode(job).lines.at(7);
        QVERIFY(line.startsWith("Data: "));
        // The format string matches the dd/MM/yyyy HH:mm:ss layout of the printed date; a line
        // that does not parse gives an invalid time and fails the range check.
        const QDateTime printed = QDateTime::fromString(line.mid(6), "dd/MM/yyyy HH:mm:ss");
        QVERIFY2(printed >= before.addSecs(-1) && printed <= after, qPrintable(line));
        // Not the emission time of the document.
        QVERIFY(!line.contains("14/12/2026 15:30:45"));
    }
};

PDV_TEST_GUILESS_MAIN(TestCustomPrinter)
#include "tst_custom_printer.moc"
