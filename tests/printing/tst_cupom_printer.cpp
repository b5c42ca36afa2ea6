/*
 * Checks the ESC/POS receipt that CupomPrinter builds from a fiscal sale map. Most tests call
 * receiptBytes with a fixed print time. The map comes either from a Sale and Company passed
 * through cupomService::buildSaleXml and XmlToJson::convert, or is hand-built with the info, prod
 * and mp helpers. EscPosDecoder turns the bytes into markup lines, command names or plain text
 * lines. Helpers locate sections between a heading and a rule and split item rows into fixed-width
 * cells, so checks do not depend on centring blanks. Unreadable decimals and oversized values must
 * throw FiscalDocumentError. buildReceipt is awaited synchronously to check that it stamps the
 * current time.
 */
#include <QtTest>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include "app/models/company.h"
#include "app/models/sale.h"
#include "services/cupom_printer.h"
#include "platform/fiscal_document_error.h"
#include "platform/settings.h"
#include "platform/xml_to_json.h"
#include "services/cupom_service.h"
#include "support/escpos_decoder.h"
#include "support/json_meta_type.h"
#include "support/test_registry.h"


namespace {

// A fixed print time makes the Data line predictable in every map-based test.
const QDateTime kPrintedAt(QDate(2026, 3, 4), QTime(5, 6, 7));

// The map printCupom hands over: the sale through cupomService and the converter.
QString cupomSaleXml(const char *saleJson)
{
    // The name and the tax id appear as the first two lines of the receipt header.
    const Json company { { "name", "Loja Centro" }, { "env_id", 1 }, { "federal_tax_id", "12345678000190" } };
    return cupomService::buildSaleXml(Sale::fromJson(Json::parse(saleJson)), Company::fromJson(company));
}

// Gives the map that receiptBytes consumes for kSale.
Json convertedSale(const char *saleJson)
{
    return XmlToJson::convert(cupomSaleXml(saleJson));
}

// Two items and two payments. The total 1250 equals the subtotal 1255 minus the discount 5. The
// long product name forces a wrap, the quantity 0.35 prints as .35, and the formatted CPF prints
// as digits only.
const char *const kSale = R"({
    "id": 10, "cashier": {"id": 3}, "total": "1250.00", "subtotal": 1255, "discount": 5,
    "customer": {"id": 5, "federal_tax_id": "123.456.789-09", "short_name": "Maria"},
    "sale_items": [
        {"qty": "1", "item_type": "Service", "item_name": "Corte", "item_id": 7,
         "price": "30.00", "subtotal": "25.00", "discount": "5.00"},
        {"qty": "0.35", "item_type": "Product", "item_name": "Pomada modeladora extra forte", "item_id": 8,
         "price": "3500.00", "subtotal": "1225.00", "discount": "0"}
    ],
    "sale_payments": [{"amount": "1000", "payment_method_name": "Dinheiro"},
                      {"amount": "250", "payment_method_name": "PIX"}]
})";

// Wraps infCFe under the Cupom root that the printer reads.
Json info(Json infCFe)
{
    return Json { { "Cupom", { { "infCFe", std::move(infCFe) } } } };
}

// The discount is a Json value so a row can pass an empty string instead of an amount.
Json prod(const char *name, const char *qty, const char *price, Json discount, const char *value)
{
    return Json { { "prod",
                    { { "xProd", name }, { "qCom", qty }, { "vUnCom", price }, { "vDesc", discount }, { "vItem", value } } } };
}

Json mp(const char *name, const char *amount)
{
    return Json { { "cMP", name }, { "vMP", amount } };
}

// Its vNF of 10.0 gives the TOTAL line with R$ 10,00 that linesAndPayments searches for.
const Json kTotal { { "vProd", "10.0" }, { "vDesc", "0.0" }, { "vNF", "10.0" } };

// The five columns of an item row (12, 4, 12, 8 and 12 characters), trimmed.
QString itemCells(const QString &line)
{
    QStringList cells;
    int start = 0;
    for (int width : { 12, 4, 12, 8, 12 }) {
        cells << line.mid(start, width).trimmed();
        start += width;
    }
    return cells.join(QLatin1Char('|'));
}

// Returns the lines strictly between the first line matching from and the next line after it
// matching to. It returns an empty list when either line is absent.
QStringList linesBetween(const QStringList &lines, const QString &from, const QString &to)
{
    // Blanks between words depend on how the builder centres; words do not.
    auto find = [&](const QString &text, qsizetype first) {
        for (qsizetype i = first; i < lines.size(); ++i)
            if (lines[i].simplified() == text.simplified())
                return i;
        return qsizetype(-1);
    };
    const qsizetype start = find(from, 0);
    // When from is missing, start is -1 and the search begins at 0, but the check below still
    // returns an empty list.
    const qsizetype end = find(to, start + 1);
    return start < 0 || end < 0 ? QStringList() : lines.mid(start + 1, end - start - 1);
}

}

class TestCupomPrinter : public QObject
{
    Q_OBJECT

private slots:
    // Settings is a shared singleton, and jobStartsAndEndsOnce changes its code table, so it is
    // reset after every test.
    void cleanup() { Settings::instance().reset(); }
    void printsTheWholeReceipt();
    void jobStartsAndEndsOnce();
    void linesAndPayments_data();
    void linesAndPayments();
    void consumerLine_data();
    void consumerLine();
    void missingValuesPrintEmpty();
    void decimalThatIsNotANumberFails();
    void outOfRangeValueFails_data();
    void outOfRangeValueFails();
    void buildReceiptIsDatedNow();
};

void TestCupomPrinter::printsTheWholeReceipt()
{
    const QByteArray bytes = CupomPrinter().receiptBytes(convertedSale(kSale), kPrintedAt);
    // Bold centred header, 48-column rules, and a five-column item table whose wrapped product
    // name continues alone on the next lines. Then come totals, payments, and a double-height
    // closing notice. The receipt ends with blank feed lines, a cut and a reset.
    const QStringList expected {
        "[ESC @][ESC t 16][ESC a 1][ESC a 1][ESC E 1]Loja Centro[ESC E 0]",
        "[ESC a 1]12345678000190",
        "[ESC a 0]------------------------------------------------",
        "[ESC a 1][ESC a 1][ESC E 1]RECIBO SEM VALOR FISCAL[ESC E 0]",
        "[ESC a 0][ESC a 0]CPF do consumidor: 12345678909",
        "[ESC a 0]Data: 04/03/2026 05:06:07",
        "------------------------------------------------",
        "[ESC a 0][ESC E 1]DESCRICAO   [ESC E 0][ESC E 1] QTD[ESC E 0][ESC E 1]    VLUN    [ESC E 0]"
        "[ESC E 1]  DESC  [ESC E 0][ESC E 1]       VLTOT[ESC E 0]",
        "[ESC a 0]Corte         1   R$ 30,00   R$ 5,00    R$ 25,00",
        "[ESC a 0]Pomada       .35 R$ 3.500,00 R$ 0,00 R$ 1.225,00",
        "modeladora",
        "extra forte",
        "------------------------------------------------",
        "[ESC a 0]QTD DE ITENS                                   2",
        "[ESC a 0][ESC E 1]SUBTOTAL                [ESC E 0][ESC E 1]             R$ 1.255,00[ESC E 0]",
        "[ESC a 0]DESCONTO                                 R$ 5,00",
        "[ESC a 0][ESC E 1]TOTAL                   [ESC E 0][ESC E 1]             R$ 1.250,00[ESC E 0]",
        "------------------------------------------------",
        "[ESC a 0][ESC E 1]FORMAS DE PAGAMENTO     [ESC E 0][ESC E 1]              VALOR PAGO[ESC E 0]",
        "[ESC a 0]Dinheiro                             R$ 1.000,00",
        "[ESC a 0]PIX                                    R$ 250,00",
        "------------------------------------------------",
        "[ESC a 0][ESC E 1][GS ! 16]   SIMPLES CONFERENCIA[GS ! 0][ESC E 0]",
        "[ESC a 0][ESC E 1][GS ! 16]    SEM VALOR FISCAL[GS ! 0][ESC E 0]",
        "[ESC a 1]",
        "",
        "",
        "",
        "",
        "[GS V 0][ESC @]",
    };
    QCOMPARE(EscPosDecoder::decode(bytes).markup, expected);
}

// Reset and code table open the job once; cut and reset close it.
void TestCupomPrinter::jobStartsAndEndsOnce()
{
    // Code table 2 must show up as ESC t 2 in place of the ESC t 16 seen in the full receipt.
    Settings::instance().escposCodeTable = 2;
    const QByteArray bytes = CupomPrinter().receiptBytes(convertedSale(kSale), kPrintedAt);
    // The first 8 bytes are ESC @, ESC t 2, and ESC a with the ASCII digit 1.
    QVERIFY(bytes.startsWith(QByteArray("\x1b@\x1bt\x02\x1b\x61\x31", 8)));
    // The cut and the reset must be the final bytes, whether or not five line feeds come before
    // them.
    QVERIFY(bytes.endsWith(QByteArray("\n\n\n\n\n\x1dV\x00\x1b@", 10)) || bytes.endsWith(QByteArray("\x1dV\x00\x1b@", 5)));
    const QStringList names = EscPosDecoder::decode(bytes).commandNames();
    QCOMPARE(names.count(QStringLiteral("ESC t 2")), 1);
    // Two resets: one opens the job and one follows the cut.
    QCOMPARE(names.count(QStringLiteral("ESC @")), 2);
    QCOMPARE(names.count(QStringLiteral("GS V 0")), 1);
}

// The rows cover single det and MP objects as well as arrays, a null pgto that prints only the
// payment heading, and a map without det or pgto that prints neither rows nor a payment section.
// count is the expected item count.
void TestCupomPrinter::linesAndPayments_data()
{
    QTest::addColumn<Json>("map");
    QTest::addColumn<QStringList>("itemLines");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("paymentLines");

    const QString paymentHeading = "FORMAS DE PAGAMENTO                   VALOR PAGO";
    Json one = { { "det", prod("Gel", "2.0000", "5.00", "0.00", "10.00") }, { "total", kTotal },
                 { "pgto", { { "MP", mp("Dinheiro", "10.00") } } } };
    QTest::newRow("one line, one payment (maps)")
        << info(one) << QStringList { "Gel|2|R$ 5,00|R$ 0,00|R$ 10,00" } << "1"
        << QStringList { paymentHeading, "Dinheiro                                R$ 10,00" };

    // Quantities lose trailing zeros: 1.5000 prints 1.5 and 0.0000 prints 0. A payment with an
    // empty name prints only its amount.
    Json three = { { "det", Json::array({ prod("A", "1.0000", "1.00", "", "1.00"),
                                          prod("B", "1.5000", "2.00", "0.50", "2.50"),
                                          prod("C", "0.0000", "0.00", "0.00", "0.00") }) },
                   { "total", kTotal },
                   { "pgto", { { "MP", Json::array({ mp("Dinheiro", "5.00"), mp("PIX", "3.00"), mp("", "2.00") }) } } } };
    QTest::newRow("three lines, three payments (lists)")
        << info(three)
        << QStringList { "A|1|R$ 1,00|R$ 00,00|R$ 1,00",
                         "B|1.5|R$ 2,00|R$ 0,50|R$ 2,50",
                         "C|0|R$ 0,00|R$ 0,00|R$ 0,00" }
        << "3"
        << QStringList { paymentHeading, "Dinheiro                                 R$ 5,00",
                         "PIX                                      R$ 3,00",
                         "                                         R$ 2,00" };

    Json noLines = { { "total", kTotal } };
    QTest::newRow("no lines, no payments") << info(noLines) << QStringList {} << "0" << QStringList {};

    Json emptyPgto = { { "det", prod("Gel", "1.0000", "10.00", "0.00", "10.00") }, { "total", kTotal }, { "pgto", nullptr } };
    QTest::newRow("payment group without payments")
        << info(emptyPgto) << QStringList { "Gel|1|R$ 10,00|R$ 0,00|R$ 10,00" } << "1"
        << QStringList { paymentHeading };
}

void TestCupomPrinter::linesAndPayments()
{
    QFETCH(Json, map);
    QFETCH(QStringList, itemLines);
    QFETCH(QString, count);
    QFETCH(QStringList, paymentLines);

    const QStringList lines = EscPosDecoder::decode(CupomPrinter().receiptBytes(map, kPrintedAt)).lines;
    const QString rule(48, QLatin1Char('-'));
    // The item rows are the lines between the column heading and the next rule.
    QStringList rows = linesBetween(lines, QStringLiteral("DESCRICAO   QTD     VLUN      DESC         VLTOT"), rule);
    for (QString &row : rows)
        row = itemCells(row);
    QCOMPARE(rows, itemLines);
    // The count sits right-aligned in 48 columns, for example QTD DE ITENS padded to 47 characters
    // followed by 1.
    QVERIFY(lines.contains(QStringLiteral("QTD DE ITENS").leftJustified(48 - count.size()) + count));
    // After TOTAL there is always a rule. The heading, the payment lines and a closing rule follow
    // only when a payment group exists.
    QStringList payments { rule };
    if (!paymentLines.isEmpty())
        payments << paymentLines << rule;
    // 5 + 35 + 8 = 48 characters, the full TOTAL line for a vNF of 10.0.
    QCOMPARE(linesBetween(lines, QStringLiteral("TOTAL") + QString(35, QLatin1Char(' ')) + QStringLiteral("R$ 10,00"),
                          QStringLiteral("  SIMPLES CONFERENCIA")),
             payments);
}

// A CPF or a CNPJ is printed with its label. A null CPF or a missing dest falls back to the
// no-document message.
void TestCupomPrinter::consumerLine_data()
{
    QTest::addColumn<Json>("dest");
    QTest::addColumn<QString>("line");
    QTest::newRow("CPF") << Json { { "CPF", "12345678909" }, { "xNome", "ANA" } } << "CPF do consumidor: 12345678909";
    QTest::newRow("CNPJ") << Json { { "CNPJ", "12345678000190" }, { "xNome", "ANA" } }
                          << "CNPJ do consumidor: 12345678000190";
    QTest::newRow("sale without customer") << Json { { "CPF", nullptr } } << "Nenhum CPF/CNPJ informado.";
    QTest::newRow("no dest") << Json() << "Nenhum CPF/CNPJ informado.";
}

void TestCupomPrinter::consumerLine()
{
    QFETCH(Json, dest);
    QFETCH(QString, line);
    Json infCFe = { { "total", kTotal } };
    if (!dest.is_null())
        infCFe["dest"] = dest;
    const QStringList lines = EscPosDecoder::decode(CupomPrinter().receiptBytes(info(infCFe), kPrintedAt)).lines;
    // The consumer line sits directly above the Data line. If the Data line is missing, value(-2)
    // returns an empty string and the compare fails.
    QCOMPARE(lines.value(lines.indexOf(QStringLiteral("Data: 04/03/2026 05:06:07")) - 1), line);
}

void TestCupomPrinter::missingValuesPrintEmpty()
{
    // An empty map must not throw. The name and tax id lines come out empty, the remaining
    // sections fall back to their defaults, and no payment heading is printed.
    const QStringList lines = EscPosDecoder::decode(CupomPrinter().receiptBytes(Json::object(), kPrintedAt)).lines;
    QCOMPARE(lines.mid(0, 5), (QStringList { "", "", QString(48, QLatin1Char('-')), "RECIBO SEM VALOR FISCAL",
                                             "Nenhum CPF/CNPJ informado." }));
    QVERIFY(lines.contains(QStringLiteral("SUBTOTAL")));
    QVERIFY(lines.contains(QStringLiteral("TOTAL")));
    QVERIFY(!lines.contains(QStringLiteral("FORMAS DE PAGAMENTO                   VALOR PAGO")));
}

void TestCupomPrinter::decimalThatIsNotANumberFails()
{
    // A comma decimal, a non-numeric text and exponent notation are each rejected, in a line, in
    // the totals and in a payment.
    for (const Json &map : { info({ { "det", prod("A", "1,5", "1.00", "0.00", "1.00") } }),
                             info({ { "total", { { "vProd", "abc" } } } }),
                             info({ { "pgto", { { "MP", mp("PIX", "1e3") } } } }) })
        QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, CupomPrinter().receiptBytes(map, kPrintedAt));
}

void TestCupomPrinter::outOfRangeValueFails_data()
{
    QTest::addColumn<Json>("map");
    // A quantity or total of 1e17 already counts as out of range, not only 1e20.
    QTest::newRow("quantity of 1e17")
        << info({ { "det", prod("A", "100000000000000000.0000", "1.00", "0.00", "1.00") } });
    QTest::newRow("quantity of 1e20")
        << info({ { "det", prod("A", "100000000000000000000.0000", "1.00", "0.00", "1.00") } });
    QTest::newRow("line value of 1e20")
        << info({ { "det", prod("A", "1.0000", "1.00", "0.00", "100000000000000000000.00") } });
    QTest::newRow("total of 1e17") << info({ { "total", { { "vNF", "100000000000000000.0" } } } });
}

void TestCupomPrinter::outOfRangeValueFails()
{
    QFETCH(Json, map);
    QVERIFY_THROWS_EXCEPTION(FiscalDocumentError, CupomPrinter().receiptBytes(map, kPrintedAt));
}

void TestCupomPrinter::buildReceiptIsDatedNow()
{
    const QDateTime before = QDateTime::currentDateTime();
    // waitFor runs the coroutine to completion. buildReceipt takes the XML text, not the converted
    // map.
    const QByteArray bytes = QCoro::waitFor(CupomPrinter().buildReceipt(cupomSaleXml(kSale)));
    const QDateTime after = QDateTime::currentDateTime();
    const QStringList lines = EscPosDecoder::decode(bytes).lines;
    // The Data line follows the CPF line, and mid(6) drops the leading "Data: ".
    const QString date = lines.value(lines.indexOf(QStringLiteral("CPF do consumidor: 12345678909")) + 1);
    const QDateTime printed = QDateTime::fromString(date.mid(6), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QVERIFY2(printed.isValid(), qPrintable(date));
    // The printed time has whole-second precision, so before is truncated to its second before
    // comparing.
    QVERIFY(printed >= before.addMSecs(-before.time().msec()) && printed <= after);
}

PDV_TEST_GUILESS_MAIN(TestCupomPrinter)
#include "tst_cupom_printer.moc"
