/*
 * Checks that cupomService turns a Sale and a Company into the receipt XML. The XML covers the
 * emitter, the recipient, the numbered item lines, the totals and the payments. Tests build the
 * sale from one fixed JSON fixture and override single fields per data row. Results are checked
 * either as a whole string or as an exact substring anchored to its neighbouring tags. The async
 * entry points read the company from LocalStore, which TempStore isolates, and are driven to
 * completion with QCoro::waitFor. cleanup resets the Settings singleton so the test-emitter
 * overrides set by one test never reach the next.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <QCoroTask>

#include "app/models/company.h"
#include "app/models/sale.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/cupom_service.h"
#include "services/xml_parser_service.h"
#include "support/temp_store.h"
#include "support/test_registry.h"

namespace {

// env_id picks the emitter identity. With 1 the company's own tax ids are used with punctuation
// stripped; with 2 the tests below expect the Settings test emitter and a fixed placeholder name
// instead.
Json company(int envId)
{
    return Json { { "id", 4 },
                  { "name", "Loja Centro" },
                  { "env_id", envId },
                  { "federal_tax_id", "12.345.678/0001-90" },
                  { "state_tax_id", "110.042.490.114" } };
}

// A single fixture exercises several rules at once. Amounts mix strings and numbers, item names
// need XML escaping, one payment has a one-letter name and one has no name. The items add up to
// the total: 25.00 + 125.00 = 150.00.
Json saleJson()
{
    return Json::parse(R"({
        "id": 10, "cashier": {"id": 3}, "total": "150.00", "subtotal": 150, "discount": 0,
        "customer": {"id": 5, "federal_tax_id": "123.456.789-09", "short_name": "Maria Silva"},
        "sale_items": [
            {"id": 1, "qty": "1.0", "item_type": "Service", "item_name": "Corte & Barba", "item_id": 7,
             "price": "30.00", "subtotal": "25.00", "discount": "5.00"},
            {"id": 2, "qty": "2", "item_type": "Product", "item_name": "Pomada <forte>", "item_id": 8,
             "price": "62.50", "subtotal": "125.00", "discount": "0"}
        ],
        "sale_payments": [
            {"amount": "100.00", "payment_method_name": "Dinheiro"},
            {"amount": "50", "payment_method_name": "X"},
            {"amount": "0.5"}
        ]
    })");
}

// Blocks until the coroutine finishes, so a test can use the async API as if it were a plain call.
QString run(QCoro::Task<QString> task)
{
    return QCoro::waitFor(std::move(task));
}

}

class TestCupomService : public QObject
{
    Q_OBJECT

private slots:
    // Needed because testEnvironmentIdentity writes the satTest emitter fields into the shared
    // Settings instance.
    void cleanup() { Settings::instance().reset(); }
    void writesTheWholeSale();
    void testEnvironmentIdentity();
    void recipientByDigits_data();
    void recipientByDigits();
    void fixedDecimals_data();
    void fixedDecimals();
    void paymentNames_data();
    void paymentNames();
    void readsTheStoredCompany();
    void failsWithoutStoredCompany();
};

void TestCupomService::writesTheWholeSale()
{
    // Expected output shows the formatting rules. Tax ids keep digits only, the recipient name is
    // upper-cased, qCom has four decimals and money has two ("0.5" becomes 0.50). The total block
    // keeps the sale's own number form (150.0). A one-letter payment name becomes "Outros" and a
    // missing one gives an empty cMP.
    const QString xml = cupomService::buildSaleXml(Sale::fromJson(saleJson()), Company::fromJson(company(1)));
    QCOMPARE(xml,
             QStringLiteral(
                 "<Cupom><infCFe versaoDadosEnt=\"0.07\">"
                 "<emit><CNPJ>12345678000190</CNPJ><IE>110042490114</IE><company>Loja Centro</company>"
                 "<cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"
                 "<dest><CPF>12345678909</CPF><xNome>MARIA SILVA</xNome></dest>"
                 "<det nItem=\"1\"><prod><cProd>7</cProd><xProd>Corte &amp; Barba</xProd><qCom>1.0000</qCom>"
                 "<vUnCom>30.00</vUnCom><indRegra>A</indRegra><vDesc>5.00</vDesc><vOutro>0.00</vOutro>"
                 "<vItem>25.00</vItem></prod></det>"
                 "<det nItem=\"2\"><prod><cProd>8</cProd><xProd>Pomada &lt;forte&gt;</xProd><qCom>2.0000</qCom>"
                 "<vUnCom>62.50</vUnCom><indRegra>A</indRegra><vDesc>0.00</vDesc><vOutro>0.00</vOutro>"
                 "<vItem>125.00</vItem></prod></det>"
                 "<total><vProd>150.0</vProd><vDesc>0.0</vDesc><vNF>150.0</vNF></total>"
                 "<pgto><MP><cMP>Dinheiro</cMP><vMP>100.00</vMP></MP><MP><cMP>Outros</cMP><vMP>50.00</vMP></MP>"
                 "<MP><cMP></cMP><vMP>0.50</vMP></MP></pgto>"
                 "</infCFe></Cupom>"));
}

void TestCupomService::testEnvironmentIdentity()
{
    Settings::instance().satTestEmitterCnpj = QStringLiteral("11111111000191");
    Settings::instance().satTestEmitterIe = QStringLiteral("222");
    // Environment 2 replaces the emitter block with the configured test CNPJ and IE, whatever the
    // company's own tax ids are.
    const QString xml = cupomService::buildSaleXml(Sale::fromJson(saleJson()), Company::fromJson(company(2)));
    QVERIFY2(xml.contains(QLatin1String("<emit><CNPJ>11111111000191</CNPJ><IE>222</IE>"
                                        "<company>NOME DA SUA EMPRESA</company>")),
             qPrintable(xml));
}

// The recipient kind is chosen by counting digits after punctuation is removed: 11 digits give CPF
// and 14 give CNPJ. Any other count, or no customer, gives an empty CPF element without xNome. For
// example "123.456.789-0" has 10 digits and so falls to the empty form.
void TestCupomService::recipientByDigits_data()
{
    QTest::addColumn<Json>("customer");
    QTest::addColumn<QString>("dest");
    const QString empty = QStringLiteral("<dest><CPF></CPF></dest>");
    auto customer = [](const char *taxId) {
        return Json { { "id", 5 }, { "federal_tax_id", taxId }, { "short_name", "Ana" } };
    };
    // A null Json stands for a sale with no customer at all.
    QTest::newRow("no customer") << Json() << empty;
    QTest::newRow("CPF with punctuation") << customer("123.456.789-09")
                                          << "<dest><CPF>12345678909</CPF><xNome>ANA</xNome></dest>";
    QTest::newRow("bare CPF") << customer("12345678909") << "<dest><CPF>12345678909</CPF><xNome>ANA</xNome></dest>";
    QTest::newRow("CNPJ with punctuation")
        << customer("12.345.678/0001-90") << "<dest><CNPJ>12345678000190</CNPJ><xNome>ANA</xNome></dest>";
    QTest::newRow("bare CNPJ is a CNPJ")
        << customer("12345678000190") << "<dest><CNPJ>12345678000190</CNPJ><xNome>ANA</xNome></dest>";
    QTest::newRow("ten digits") << customer("123.456.789-0") << empty;
    QTest::newRow("short text") << customer("1234") << empty;
    // Without short_name the document is still kept and xNome is written empty.
    QTest::newRow("no name") << Json { { "id", 5 }, { "federal_tax_id", "12345678909" } }
                             << "<dest><CPF>12345678909</CPF><xNome></xNome></dest>";
}

void TestCupomService::recipientByDigits()
{
    QFETCH(Json, customer);
    QFETCH(QString, dest);
    Json sale = saleJson();
    sale["customer"] = customer;
    const QString xml = cupomService::buildSaleXml(Sale::fromJson(sale), Company::fromJson(company(1)));
    // Anchoring between "</emit>" and "<det " checks both the content and that dest sits right
    // after the emitter.
    QVERIFY2(xml.contains(QLatin1String("</emit>") + dest + QLatin1String("<det ")), qPrintable(xml));
}

// Item lines round quantity to four decimals and money to two, with exact ties going away from
// zero. For example 0.00005 gives 0.0001 and 0.125 gives 0.13.
void TestCupomService::fixedDecimals_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("prod");
    QTest::newRow("weight and plain price")
        << "1.5" << "10" << "15" << "0"
        << "<qCom>1.5000</qCom><vUnCom>10.00</vUnCom><indRegra>A</indRegra><vDesc>0.00</vDesc>"
           "<vOutro>0.00</vOutro><vItem>15.00</vItem>";
    QTest::newRow("exact tie goes away from zero")
        << "0.00005" << "0.125" << "0.125" << "0.25"
        << "<qCom>0.0001</qCom><vUnCom>0.13</vUnCom><indRegra>A</indRegra><vDesc>0.25</vDesc>"
           "<vOutro>0.00</vOutro><vItem>0.13</vItem>";
    // Rounding works on the stored binary value, not on the decimal text. 2.675 is held just under
    // the tie and gives 2.67, while 8.025 gives 8.03.
    QTest::newRow("stored value below the tie")
        << "3" << "2.675" << "8.025" << "0"
        << "<qCom>3.0000</qCom><vUnCom>2.67</vUnCom><indRegra>A</indRegra><vDesc>0.00</vDesc>"
           "<vOutro>0.00</vOutro><vItem>8.03</vItem>";
    // vItem copies the subtotal rather than recomputing it: 2 × 10 = 20, less the 2.50 discount,
    // is reported as 17.50.
    QTest::newRow("the line's value is its subtotal, discount already taken")
        << "2" << "10" << "17.5" << "2.5"
        << "<qCom>2.0000</qCom><vUnCom>10.00</vUnCom><indRegra>A</indRegra><vDesc>2.50</vDesc>"
           "<vOutro>0.00</vOutro><vItem>17.50</vItem>";
    // 0.347 × 19.99 = 6.93653, which the sale already rounded to 6.94; the XML keeps the sale's
    // value.
    QTest::newRow("a weighed line as the sale rounded it")
        << "0.347" << "19.99" << "6.94" << "0"
        << "<qCom>0.3470</qCom><vUnCom>19.99</vUnCom><indRegra>A</indRegra><vDesc>0.00</vDesc>"
           "<vOutro>0.00</vOutro><vItem>6.94</vItem>";
    // Rounding may carry into the integer part and widen it: 0.99999 gives 1.0000, 9.999 gives
    // 10.00 and 99.995 gives 100.00.
    QTest::newRow("carry into the integer part")
        << "0.99999" << "9.999" << "99.995" << "0"
        << "<qCom>1.0000</qCom><vUnCom>10.00</vUnCom><indRegra>A</indRegra><vDesc>0.00</vDesc>"
           "<vOutro>0.00</vOutro><vItem>100.00</vItem>";
}

void TestCupomService::fixedDecimals()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, subtotal);
    QFETCH(QString, discount);
    QFETCH(QString, prod);
    Json sale = saleJson();
    // The single replacement item has no id or item_type fields, so the builder must cope with
    // their absence.
    sale["sale_items"] = Json::array({ Json { { "qty", qty.toStdString() },
                                              { "item_name", "A" },
                                              { "item_id", 1 },
                                              { "price", price.toStdString() },
                                              { "subtotal", subtotal.toStdString() },
                                              { "discount", discount.toStdString() } } });
    const QString xml = cupomService::buildSaleXml(Sale::fromJson(sale), Company::fromJson(company(1)));
    // Matching from xProd up to "</prod>" pins both the exact order and the exact set of the
    // product fields.
    QVERIFY2(xml.contains(QLatin1String("<xProd>A</xProd>") + prod + QLatin1String("</prod>")), qPrintable(xml));
}

// A one-character payment name is replaced by "Outros", two or more characters are kept, and a
// missing name gives an empty cMP.
void TestCupomService::paymentNames_data()
{
    QTest::addColumn<Json>("payment");
    QTest::addColumn<QString>("mp");
    QTest::newRow("named") << Json { { "amount", "12.5" }, { "payment_method_name", "PIX" } }
                           << "<MP><cMP>PIX</cMP><vMP>12.50</vMP></MP>";
    QTest::newRow("one letter") << Json { { "amount", "1" }, { "payment_method_name", "X" } }
                                << "<MP><cMP>Outros</cMP><vMP>1.00</vMP></MP>";
    QTest::newRow("two letters stay") << Json { { "amount", "1" }, { "payment_method_name", "Pi" } }
                                      << "<MP><cMP>Pi</cMP><vMP>1.00</vMP></MP>";
    QTest::newRow("without name") << Json { { "amount", "1" } } << "<MP><cMP></cMP><vMP>1.00</vMP></MP>";
}

void TestCupomService::paymentNames()
{
    QFETCH(Json, payment);
    QFETCH(QString, mp);
    // payments returns the JSON tree, and hashToXmlString renders it so the result can be compared
    // as text.
    const Json pgto = cupomService::payments({ SalePayment::fromJson(payment) });
    QCOMPARE(XmlParserService::hashToXmlString(pgto), QLatin1String("<pgto>") + mp + QLatin1String("</pgto>"));
}

void TestCupomService::readsTheStoredCompany()
{
    TempStore store;
    // The company must be stored under the "company" key before saleXml runs, because saleXml
    // reads it from the store rather than taking it as a parameter.
    LocalStore::instance().write(QStringLiteral("company"), company(1));
    const QString xml = run(cupomService::saleXml(Sale::fromJson(saleJson())));
    QVERIFY(xml.startsWith(QLatin1String("<Cupom><infCFe versaoDadosEnt=\"0.07\"><emit><CNPJ>12345678000190</CNPJ>")));

    const Json dets = QCoro::waitFor(cupomService::items(Sale::fromJson(saleJson())));
    QCOMPARE(dets.size(), 2u);
    // nItem numbers the items from 1, so the second entry carries 2.
    QCOMPARE(dets[1]["attrs"]["nItem"], Json(2));
}

// With an empty TempStore there is no company, so saleXml throws std::runtime_error.
void TestCupomService::failsWithoutStoredCompany()
{
    TempStore store;
    QString failure;
    // The exception is caught inside the coroutine, so waitFor returns normally and only the
    // captured message is checked.
    auto attempt = [&]() -> QCoro::Task<> {
        try {
            co_await cupomService::saleXml(Sale::fromJson(saleJson()));
        } catch (const std::runtime_error &e) {
            failure = QString::fromUtf8(e.what());
        }
    };
    QCoro::waitFor(attempt());
    QVERIFY(!failure.isEmpty());
}

PDV_TEST_GUILESS_MAIN(TestCupomService)
#include "tst_cupom_service.moc"
