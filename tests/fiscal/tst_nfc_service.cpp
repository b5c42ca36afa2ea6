/*
 * Checks NfcService, which turns a recorded Sale, the product list and the company into the
 * sale-input XML of a CF-e. It also builds the cancellation document and decodes the device's
 * returned CF-e. Helpers write sales as JSON the way the counter records them and pass them
 * through Sale::fromJson. Results are read as whole strings, as element fragments, or through
 * XmlToJson, and many tests end by validating against the layout's schema with xmllint. Refused
 * sales throw std::runtime_error whose message names the reason. Each test gets a fresh TempStore
 * and reset Settings holding a software-house CNPJ.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "app/models/company.h"
#include "app/models/product.h"
#include "app/models/sale.h"
#include "app/models/sale_rows.h"
#include "platform/decimal_text.h"
#include "platform/line_cents.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "platform/xml_to_json.h"
#include "services/nfc_service.h"
#include "services/xml_parser_service.h"
#include "support/json_meta_type.h"
#include "support/temp_store.h"
#include "support/test_environment.h"
#include "support/test_registry.h"


namespace {

// Id 10 appears twice and the second entry differs in every code, so a test can tell that the
// first product with an id is the one used.
const char *const kProducts = R"json([
    {"id": 10, "name": "Shampoo", "amount": "10.00", "origin_id": 0, "ncm_id": "33051000", "cfop": "5102",
     "unit_id": "UN", "csosn_id": "102", "pis_id": "07", "cofins_id": "07"},
    {"id": 11, "name": "Pomada", "amount": "25.90", "origin_id": 2, "ncm_id": "33059000", "cfop": "5405",
     "unit_id": "KG", "csosn_id": "500", "pis_id": "04", "cofins_id": "06"},
    {"id": 10, "name": "Shampoo (duplicado)", "origin_id": 1, "ncm_id": "99999999", "cfop": "9999",
     "unit_id": "XX", "csosn_id": "999", "pis_id": "99", "cofins_id": "99"}
])json";

// The subtotal the counter records for a line: quantity × price to the cent,
// less the discount.
std::string recordedSubtotal(const char *qty, const char *price, const char *discount)
{
    // If any value fails to parse, the subtotal is 0. For "2", "10.00", "1.50" it is 20.00 less
    // 1.50, written as 18.50.
    const auto q = DecimalText::parse(qty);
    const auto p = DecimalText::parse(price);
    const auto d = DecimalText::parse(discount);
    const auto gross = q && p ? LineCents::gross(*q, *p) : std::nullopt;
    const auto off = d ? LineCents::cents(*d) : std::nullopt;
    return LineCents::text(gross && off ? *gross - *off : 0, 2);
}

// A recorded line; without a subtotal, the one the counter records.
Json line(qint64 itemId, const char *type, const char *name, const char *qty, const char *price,
          const char *discount = "0", const char *subtotal = nullptr)
{
    // The line's own id is the item id times 100, so line ids and item ids never collide in a
    // sale.
    return Json{{"id", itemId * 100},  {"item_id", itemId}, {"item_type", type},
                {"item_name", name},   {"qty", qty},        {"price", price},
                {"discount", discount}, {"subtotal", subtotal ? std::string(subtotal) : recordedSubtotal(qty, price, discount)}};
}

Json payment(const Json &sefaz, const char *amount)
{
    // A null code leaves out payment_method_sefaz_id entirely, which tests how a payment without a
    // method is written.
    Json map{{"id", 1}, {"amount", amount}, {"payment_method_id", 3}, {"payment_method_name", "Dinheiro"}};
    if (!sefaz.is_null())
        map["payment_method_sefaz_id"] = sefaz;
    return map;
}

// A card payment large enough for any document: no change, and the CF-e
// takes from it exactly its own total.
Json coveringPayment()
{
    return payment("03", "1000000000000.00");
}

// The default total 35.90 is Shampoo 10.00 plus Pomada 25.90 at one unit each. Tests with other
// lines pass their own total.
Sale saleOf(Json items, Json payments, Json customer = Json(), const char *total = "35.90")
{
    Json map{{"id", 77}, {"cashier", {{"id", 5}}}, {"total", total}, {"sale_items", std::move(items)},
             {"sale_payments", std::move(payments)}};
    if (!customer.is_null())
        map["customer"] = std::move(customer);
    return Sale::fromJson(map);
}

Sale simpleSale()
{
    return saleOf(Json::array({line(10, "Product", "Shampoo", "1", "10.00")}),
                  Json::array({payment("1", "10.00")}));
}

QList<Product> products()
{
    return productsFromJsonArray(Json::parse(kProducts));
}

Company testCompany()
{
    // env_id 2 is the test environment, where the document uses a fixed identity rather than these
    // tax ids.
    return Company::fromJson(Json{{"id", 1}, {"env_id", 2}, {"sat_sign_ac", "ASSINATURA-PRODUCAO"},
                                  {"federal_tax_id", "12.345.678/0001-95"}, {"state_tax_id", "123.456.789.110"}});
}

Company productionCompany()
{
    Company company = testCompany();
    // env 1 switches the document to the company's own identity and the software house from
    // Settings.
    company.envId = 1;
    return company;
}

// Takes the sale by value because buildSaleXml records the products it used into the sale, and
// callers' sales must stay as built.
QString build(Sale sale, const Company &company = testCompany())
{
    return NfcService::buildSaleXml(sale, products(), company);
}

// Empty text when the document satisfies the sale-input layout; xmllint's
// complaint otherwise.
QString schemaErrors(const QString &schema, const QString &xml)
{
    // xmllint reads the document from standard input ("-"). Exit code 0 means valid. A failed
    // start returns a non-empty text, so the comparison fails instead of passing.
    QProcess lint;
    lint.start("xmllint", {"--noout", "--schema", schema, "-"});
    if (!lint.waitForStarted())
        return "xmllint did not start";
    lint.write(xml.toUtf8());
    lint.closeWriteChannel();
    lint.waitForFinished();
    return lint.exitCode() == 0 ? QString() : QString::fromUtf8(lint.readAllStandardError());
}

// The layout's schema comes from the shared folder: without it the check skips
// (fails on CI), so it stands last in a test.
#define VERIFY_SATISFIES_LAYOUT(xml)                                                                 \
    do {                                                                                             \
        PDV_SHARED_FILE(schema, QStringLiteral("fixtures/cfe/CfeDadosVendaAPL_0007.xsd"));           \
        QCOMPARE(schemaErrors(schema, xml), QString());                                              \
    } while (false)

const Json &at(const Json &json, std::initializer_list<const char *> path)
{
    // nlohmann's at() throws on a missing key, so a wrong path fails the test instead of reading a
    // default.
    const Json *node = &json;
    for (const char *key : path)
        node = &node->at(key);
    return *node;
}

QString text(const Json &json, std::initializer_list<const char *> path)
{
    const Json &node = at(json, path);
    // An empty element comes back from XmlToJson as null, which is read here as an empty string.
    return node.is_null() ? QString() : QString::fromStdString(node.get<std::string>());
}

QString fragment(const QString &xml, const QString &element)
{
    // Matches only a tag written without attributes, and only its first occurrence. If either tag
    // is missing the result is empty.
    const qsizetype start = xml.indexOf("<" + element + ">");
    const QString end = "</" + element + ">";
    const qsizetype stop = xml.indexOf(end, start);
    return start < 0 || stop < 0 ? QString() : xml.mid(start, stop - start + end.size());
}

} // namespace

class TestNfcService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesTheWholeSaleDocument();
    void documentsSatisfyTheLayout_data();
    void documentsSatisfyTheLayout();
    void numbersAreFixedWithTiesAwayFromZero_data();
    void numbersAreFixedWithTiesAwayFromZero();
    void onlyProductLinesAreNumbered();
    void taxCodesComeFromTheFirstProductWithTheId();
    void productsWithoutCodesGiveEmptyElements();
    void lineWithoutProductFails();
    void recipientByDigitCount_data();
    void recipientByDigitCount();
    void identityByEnvironment_data();
    void identityByEnvironment();
    void paymentCodes_data();
    void paymentCodes();
    void layoutLimitsAreKept_data();
    void layoutLimitsAreKept();
    void unsendableSalesAreRefused_data();
    void unsendableSalesAreRefused();
    void linesBeyondTheBoundsAreRefused_data();
    void linesBeyondTheBoundsAreRefused();
    void aLineSoldBelowItsValueDeclaresTheDifferenceAsDiscount_data();
    void aLineSoldBelowItsValueDeclaresTheDifferenceAsDiscount();
    void productionNeedsTheSoftwareHouse();
    void aWeighedSaleOfTheCounterIsCovered_data();
    void aWeighedSaleOfTheCounterIsCovered();
    void paymentsCoverTheDocumentAndTheCashChange_data();
    void paymentsCoverTheDocumentAndTheCashChange();
    void controlCharactersOfNamesAreDropped();
    void theDocumentWritesTheElementTreesOfItsLines_data();
    void theDocumentWritesTheElementTreesOfItsLines();
    void cancellationDocument_data();
    void cancellationDocument();
    void decodesTheDeviceCfe();
    void decodingFailures_data();
    void decodingFailures();

private:
    std::unique_ptr<TempStore> m_store;
};

void TestNfcService::init()
{
    m_store = std::make_unique<TempStore>();
    Settings::instance().reset();
    // Production documents need this CNPJ. productionNeedsTheSoftwareHouse clears it to check the
    // refusal.
    Settings::instance().satSoftwareHouseCnpj = "11222333000181";
}

void TestNfcService::cleanup()
{
    m_store.reset();
    Settings::instance().reset();
}

void TestNfcService::writesTheWholeSaleDocument()
{
    // In the test environment ide and emit hold the fixed test identity, not the company's. The
    // customer's tax id loses its punctuation and the name is upper-cased. "&" is escaped,
    // quantities get 4 decimals, and the cash code "1" becomes "01". The lines are worth 18.50 +
    // 9.07 (0.35 × 25.90 = 9.065, tie rounded up) = 27.57, which the two payments cover exactly.
    const QString expected = QString::fromUtf8(
        "<CFe><infCFe versaoDadosEnt=\"0.07\">"
        "<ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>"
        "<numeroCaixa>001</numeroCaixa></ide>"
        "<emit><CNPJ>14200166000166</CNPJ><IE>111111111111</IE><cRegTribISSQN>1</cRegTribISSQN>"
        "<indRatISSQN>N</indRatISSQN></emit>"
        "<dest><CPF>12345678909</CPF><xNome>JOÃO DA SILVA</xNome></dest>"
        "<det nItem=\"1\"><prod><cProd>10</cProd><xProd>Shampoo &amp; Condicionador</xProd><NCM>33051000</NCM>"
        "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>10.00</vUnCom><indRegra>A</indRegra>"
        "<vDesc>1.50</vDesc><vOutro>0.00</vOutro></prod>"
        "<imposto><vItem12741>0.00</vItem12741><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
        "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto></det>"
        "<det nItem=\"2\"><prod><cProd>11</cProd><xProd>Pomada</xProd><NCM>33059000</NCM>"
        "<CFOP>5405</CFOP><uCom>KG</uCom><qCom>0.3500</qCom><vUnCom>25.90</vUnCom><indRegra>A</indRegra>"
        "<vDesc>0.00</vDesc><vOutro>0.00</vOutro></prod>"
        "<imposto><vItem12741>0.00</vItem12741><ICMS><ICMSSN102><Orig>2</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>"
        "<PIS><PISNT><CST>04</CST></PISNT></PIS><COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS></imposto></det>"
        "<total><vCFeLei12741>0.00</vCFeLei12741></total>"
        "<pgto><MP><cMP>01</cMP><vMP>20.00</vMP></MP><MP><cMP>03</cMP><vMP>7.57</vMP></MP></pgto>"
        "</infCFe></CFe>");
    Sale sale = saleOf(Json::array({line(10, "Product", "Shampoo & Condicionador", "2", "10.00", "1.50"),
                                    line(11, "Product", "Pomada", "0.350", "25.90")}),
                       Json::array({payment("1", "20.00"), payment("03", "7.57")}),
                       Json{{"id", 9}, {"federal_tax_id", "123.456.789-09"}, {"short_name", "João da Silva"}});
    const QString xml = NfcService::buildSaleXml(sale, products(), testCompany());
    QCOMPARE(xml, expected);
    // The sale keeps the products its lines were written with, in line order.
    QCOMPARE(sale.cfeProducts.size(), 2);
    QCOMPARE(sale.cfeProducts.at(0).cfop, std::optional<QString>("5102"));
    QCOMPARE(sale.cfeProducts.at(1).cfop, std::optional<QString>("5405"));
    // Built again, it keeps them once.
    QCOMPARE(NfcService::buildSaleXml(sale, products(), testCompany()), expected);
    QCOMPARE(sale.cfeProducts.size(), 2);
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::documentsSatisfyTheLayout_data()
{
    QTest::addColumn<bool>("production");
    QTest::addColumn<QString>("taxId");
    QTest::addColumn<QString>("name");

    QTest::newRow("test, no customer") << false << QString() << QString();
    QTest::newRow("test, CPF") << false << "123.456.789-09" << "Maria";
    QTest::newRow("test, CNPJ") << false << "12.345.678/0001-95" << "Loja Azul";
    QTest::newRow("test, CPF without name") << false << "12345678909" << QString();
    QTest::newRow("production, CNPJ") << true << "12345678000195" << "Empresa";
}

void TestNfcService::documentsSatisfyTheLayout()
{
    QFETCH(bool, production);
    QFETCH(QString, taxId);
    QFETCH(QString, name);
    Json customer;
    if (!taxId.isNull())
        customer = Json{{"id", 3}, {"federal_tax_id", taxId.toStdString()},
                        {"short_name", name.isNull() ? Json() : Json(name.toStdString())}};
    // The Service line is left out of the document. The lines sum to 15.00 + 40.00 + 75.70 =
    // 130.70, the total and the payments.
    const Sale sale = saleOf(Json::array({line(10, "Product", "Shampoo", "1.5", "10"),
                                          line(7, "Service", "Corte", "1", "40.00"),
                                          line(11, "Product", "Pomada", "3", "25.90", "2.00")}),
                             Json::array({payment("1", "100.00"), payment("4", "30.70")}), customer, "130.70");
    const QString xml = build(sale, production ? productionCompany() : testCompany());
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::numbersAreFixedWithTiesAwayFromZero_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("qCom");
    QTest::addColumn<QString>("vUnCom");
    QTest::addColumn<QString>("vDesc");

    // The quantity goes in thousandths, as the line's cents are computed;
    // ties go away from zero on the decimal value, whatever the binary below it.
    QTest::newRow("plain") << "1.5" << "10" << "0" << "1.5000" << "10.00" << "0.00";
    // The quantity 3.0315 becomes 3.032 thousandths and prints as 3.0320. The price 0.125 and the
    // discount 0.375 round up to 0.13 and 0.38.
    QTest::newRow("ties go up") << "3.0315" << "0.125" << "0.375" << "3.0320" << "0.13" << "0.38";
    // 1.03125 keeps three decimals as 1.031. 0.014 rounds down to 0.01, while the tie 0.005 rounds
    // up to 0.01.
    QTest::newRow("beyond thousandths") << "1.03125" << "0.014" << "0.005" << "1.0310" << "0.01" << "0.01";
    QTest::newRow("decimal ties stored below") << "1" << "2.675" << "1.005" << "1.0000" << "2.68" << "1.01";
    QTest::newRow("decimal ties stored above") << "15.00015" << "0.615" << "8.345" << "15.0000" << "0.62" << "8.35";
    // Rounding carries into the whole part: 9.99996 becomes 10.0000 and 99.995 becomes 100.00.
    QTest::newRow("carry") << "9.99996" << "99.995" << "0.999" << "10.0000" << "100.00" << "1.00";
    QTest::newRow("large") << "1234.5678" << "123456.789" << "0.004" << "1234.5680" << "123456.79" << "0.00";
}

void TestNfcService::numbersAreFixedWithTiesAwayFromZero()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, discount);
    // The second line keeps the document's total above zero whatever the first.
    const Sale sale = saleOf(Json::array({line(10, "Product", "Shampoo", qty.toLatin1().constData(),
                                               price.toLatin1().constData(), discount.toLatin1().constData()),
                                          line(11, "Product", "Pomada", "1", "100.00")}),
                             Json::array({coveringPayment()}));
    // With two lines det is an array, so [0] picks the line under test.
    const Json det = XmlToJson::convert(build(sale))["CFe"]["infCFe"]["det"][0];
    QTEST(text(det, {"prod", "qCom"}), "qCom");
    QTEST(text(det, {"prod", "vUnCom"}), "vUnCom");
    QTEST(text(det, {"prod", "vDesc"}), "vDesc");
}

void TestNfcService::onlyProductLinesAreNumbered()
{
    // Only item_type exactly "Product" is written, case included. Numbering follows the written
    // lines, so Shampoo and Pomada become 1 and 2 although they sit second and fifth.
    const Sale sale = saleOf(Json::array({line(7, "Service", "Corte", "1", "40.00"),
                                          line(10, "Product", "Shampoo", "1", "10.00"),
                                          line(8, "Combo", "Dia da noiva", "1", "200.00"),
                                          line(9, "product", "Minúsculo", "1", "1.00"),
                                          line(11, "Product", "Pomada", "1", "25.90")}),
                             Json::array({payment("1", "35.90")}));
    const QString xml = build(sale);
    QCOMPARE(xml.count("<det "), 2);
    QVERIFY(xml.contains("<det nItem=\"1\"><prod><cProd>10</cProd>"));
    QVERIFY(xml.contains("<det nItem=\"2\"><prod><cProd>11</cProd>"));
}

void TestNfcService::taxCodesComeFromTheFirstProductWithTheId()
{
    // A sale of one line gives a single det object. NCM 33051000 and origin 0 are those of the
    // first id-10 entry, not the duplicate's.
    const Json det = XmlToJson::convert(build(simpleSale()))["CFe"]["infCFe"]["det"];
    QCOMPARE(text(det, {"prod", "NCM"}), QString("33051000"));
    QCOMPARE(text(det, {"imposto", "ICMS", "ICMSSN102", "Orig"}), QString("0"));
}

void TestNfcService::productsWithoutCodesGiveEmptyElements()
{
    Sale sale = simpleSale();
    // A product with only an id still yields every tax element, each left empty rather than
    // omitted.
    const QList<Product> bare = productsFromJsonArray(Json::parse(R"([{"id": 10}])"));
    const QString xml = NfcService::buildSaleXml(sale, bare, testCompany());
    QVERIFY2(xml.contains("<NCM></NCM><CFOP></CFOP><uCom></uCom>"), qPrintable(xml));
    QVERIFY(xml.contains("<Orig></Orig><CSOSN></CSOSN>"));
    QVERIFY(xml.contains("<PISNT><CST></CST></PISNT>"));
    QVERIFY(xml.contains("<COFINSNT><CST></CST></COFINSNT>"));
}

void TestNfcService::lineWithoutProductFails()
{
    // Item 404 has no product, and the whole build fails, not just that line. The message carries
    // the item id and the line's name so the missing product can be found.
    Sale sale = saleOf(Json::array({line(10, "Product", "Shampoo", "1", "10.00"),
                                    line(404, "Product", "Produto removido", "1", "5.00")}),
                       Json::array({payment("1", "15.00")}));
    try {
        NfcService::buildSaleXml(sale, products(), testCompany());
        QFAIL("no error");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains("404") && message.contains("Produto removido"), qPrintable(message));
    }
}

void TestNfcService::recipientByDigitCount_data()
{
    QTest::addColumn<Json>("customer");
    QTest::addColumn<QString>("dest");

    // Punctuation is stripped before counting. 11 digits give a CPF, 14 give a CNPJ, and any other
    // count or a missing tax id gives an empty CPF element. A missing name leaves out xNome.
    QTest::newRow("no customer") << Json() << "<dest><CPF></CPF></dest>";
    QTest::newRow("customer without tax id") << Json{{"id", 1}, {"short_name", "Ana"}} << "<dest><CPF></CPF></dest>";
    QTest::newRow("punctuated CPF")
        << Json{{"id", 1}, {"federal_tax_id", "123.456.789-09"}, {"short_name", "Ana Lúcia"}}
        << QString::fromUtf8("<dest><CPF>12345678909</CPF><xNome>ANA LÚCIA</xNome></dest>");
    QTest::newRow("bare CPF")
        << Json{{"id", 1}, {"federal_tax_id", "12345678909"}, {"short_name", "ana"}}
        << "<dest><CPF>12345678909</CPF><xNome>ANA</xNome></dest>";
    QTest::newRow("punctuated CNPJ")
        << Json{{"id", 1}, {"federal_tax_id", "12.345.678/0001-95"}, {"short_name", "Loja"}}
        << "<dest><CNPJ>12345678000195</CNPJ><xNome>LOJA</xNome></dest>";
    QTest::newRow("bare CNPJ is a CNPJ")
        << Json{{"id", 1}, {"federal_tax_id", "12345678000195"}, {"short_name", "Loja"}}
        << "<dest><CNPJ>12345678000195</CNPJ><xNome>LOJA</xNome></dest>";
    QTest::newRow("ten digits")
        << Json{{"id", 1}, {"federal_tax_id", "1234567890"}, {"short_name", "Ana"}} << "<dest><CPF></CPF></dest>";
    QTest::newRow("twelve digits with punctuation")
        << Json{{"id", 1}, {"federal_tax_id", "123.456.789-012"}, {"short_name", "Ana"}}
        << "<dest><CPF></CPF></dest>";
    QTest::newRow("CPF without name")
        << Json{{"id", 1}, {"federal_tax_id", "123.456.789-09"}} << "<dest><CPF>12345678909</CPF></dest>";
    // A customer given as a bare string is used as both the tax id and the name.
    QTest::newRow("customer as text")
        << Json("12345678909") << "<dest><CPF>12345678909</CPF><xNome>12345678909</xNome></dest>";
}

void TestNfcService::recipientByDigitCount()
{
    QFETCH(Json, customer);
    QFETCH(QString, dest);
    const Sale sale = saleOf(Json::array({line(10, "Product", "Shampoo", "1", "10.00")}),
                             Json::array({payment("1", "10.00")}), customer);
    QCOMPARE(fragment(build(sale), "dest"), dest);
}

void TestNfcService::identityByEnvironment_data()
{
    QTest::addColumn<Json>("envId");
    QTest::addColumn<QString>("ide");
    QTest::addColumn<QString>("emitter");

    // env 2, a missing env and env 0 all get the fixed test identity. Only env 1 switches to the
    // company's sign, its punctuation-free tax ids and the software-house CNPJ from Settings.
    const QString testIde = "<ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO "
                            "SAT</signAC><numeroCaixa>001</numeroCaixa></ide>";
    const QString testEmit = "<emit><CNPJ>14200166000166</CNPJ><IE>111111111111</IE><cRegTribISSQN>1</cRegTribISSQN>"
                             "<indRatISSQN>N</indRatISSQN></emit>";
    QTest::newRow("env 2") << Json(2) << testIde << testEmit;
    QTest::newRow("no env") << Json() << testIde << testEmit;
    QTest::newRow("env 0") << Json(0) << testIde << testEmit;
    QTest::newRow("env 1")
        << Json(1)
        << "<ide><CNPJ>11222333000181</CNPJ><signAC>ASSINATURA-PRODUCAO</signAC><numeroCaixa>001</numeroCaixa></ide>"
        << "<emit><CNPJ>12345678000195</CNPJ><IE>123456789110</IE><cRegTribISSQN>1</cRegTribISSQN>"
           "<indRatISSQN>N</indRatISSQN></emit>";
}

// Both documents read the company from the store when they are written.
void TestNfcService::identityByEnvironment()
{
    QFETCH(Json, envId);
    QFETCH(QString, ide);
    QFETCH(QString, emitter);
    // The company is written to LocalStore with the row's env_id. storedCompany reads it back for
    // the sale, and cancelXml reads the store itself, so both documents must show the same ide.
    Json company = testCompany().toJson();
    company["env_id"] = envId;
    LocalStore::instance().write("company", company);
    const QString xml = build(simpleSale(), NfcService::storedCompany());
    QCOMPARE(fragment(xml, "ide"), ide);
    QCOMPARE(fragment(xml, "emit"), emitter);
    QCOMPARE(fragment(NfcService::cancelXml(QString(44, '1')), "ide"), ide);
}

void TestNfcService::paymentCodes_data()
{
    QTest::addColumn<Json>("code");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("mp");

    // A one-digit code is padded to two digits. Two digits pass as they are, and a missing, empty,
    // three-digit or non-numeric code becomes 99. In the "ten" row 0.005 rounds up to 0.01.
    QTest::newRow("one digit") << Json("1") << "10" << "<MP><cMP>01</cMP><vMP>10.00</vMP></MP>";
    QTest::newRow("two digits") << Json("03") << "10.5" << "<MP><cMP>03</cMP><vMP>10.50</vMP></MP>";
    QTest::newRow("ten") << Json("10") << "0.005" << "<MP><cMP>10</cMP><vMP>0.01</vMP></MP>";
    QTest::newRow("no code is other") << Json() << "7" << "<MP><cMP>99</cMP><vMP>7.00</vMP></MP>";
    QTest::newRow("empty code is other") << Json("") << "7" << "<MP><cMP>99</cMP><vMP>7.00</vMP></MP>";
    QTest::newRow("three digits are other") << Json("123") << "7" << "<MP><cMP>99</cMP><vMP>7.00</vMP></MP>";
    QTest::newRow("letters are other") << Json("PIX") << "7" << "<MP><cMP>99</cMP><vMP>7.00</vMP></MP>";
}

void TestNfcService::paymentCodes()
{
    QFETCH(Json, code);
    QFETCH(QString, price);
    const std::string amount = price.toStdString();
    // The line price, the payment and the sale total are the same amount, so the payment covers
    // the document exactly.
    const Sale sale = saleOf(Json::array({line(10, "Product", "Shampoo", "1", amount.c_str())}),
                             Json::array({payment(code, amount.c_str())}), Json(), amount.c_str());
    const QString xml = build(sale);
    QTEST(fragment(xml, "MP"), "mp");
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::layoutLimitsAreKept_data()
{
    QTest::addColumn<Json>("lines");
    QTest::addColumn<Json>("payments");
    QTest::addColumn<Json>("customer");
    QTest::addColumn<QString>("xProd");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("pgto");

    const auto cpf = [](const std::string &name) {
        return Json{{"id", 3}, {"federal_tax_id", "123.456.789-09"}, {"short_name", name}};
    };
    const Json oneCash = Json::array({payment("1", "10.00")});
    const QString cashPgto = "<pgto><MP><cMP>01</cMP><vMP>10.00</vMP></MP></pgto>";
    const QString noRecipient = "<dest><CPF></CPF></dest>";
    const std::string accented = QString(130, QChar(u'ç')).toStdString();

    // 130 "ç" are cut to 120 characters, counted as characters, not UTF-8 bytes.
    QTest::newRow("product name cut at 120 characters")
        << Json::array({line(10, "Product", accented.c_str(), "1", "10.00")}) << oneCash << Json()
        << QString(120, QChar(u'ç')) << noRecipient << cashPgto;
    const std::string emojiAtTheCut = std::string(119, 'a') + "\xF0\x9F\x98\x80" + "bcd";
    // The emoji is the 120th character: it counts once, so it is kept whole and only "bcd" is
    // dropped.
    QTest::newRow("a character beyond the basic plane counts once")
        << Json::array({line(10, "Product", emojiAtTheCut.c_str(), "1", "10.00")}) << oneCash << Json()
        << QString(119, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") << noRecipient << cashPgto;
    // An empty name, or one left empty once its blanks and control characters are removed, is
    // replaced by the item code "10".
    QTest::newRow("empty product name is the item code")
        << Json::array({line(10, "Product", "", "1", "10.00")}) << oneCash << Json() << "10" << noRecipient
        << cashPgto;
    QTest::newRow("blank product name is the item code")
        << Json::array({line(10, "Product", "  \x01 ", "1", "10.00")}) << oneCash << Json() << "10" << noRecipient
        << cashPgto;
    // Upper-casing runs before the cut, and each "ß" becomes "SS". 40 of them give 80 letters, cut
    // to 60.
    QTest::newRow("customer name cut at 60 after upper-casing")
        << Json::array({line(10, "Product", "Shampoo", "1", "10.00")}) << oneCash
        << cpf(QString(40, QChar(u'ß')).toStdString()) << "Shampoo"
        << "<dest><CPF>12345678909</CPF><xNome>" + QString(60, 'S') + "</xNome></dest>" << cashPgto;
    QTest::newRow("accented customer name of 70")
        << Json::array({line(10, "Product", "Shampoo", "1", "10.00")}) << oneCash
        << cpf(QString(70, QChar(u'ã')).toStdString()) << "Shampoo"
        << "<dest><CPF>12345678909</CPF><xNome>" + QString(60, QChar(u'Ã')) + "</xNome></dest>" << cashPgto;
    // A name of one letter leaves out xNome but keeps the CPF.
    QTest::newRow("one-letter customer name is left out")
        << Json::array({line(10, "Product", "Shampoo", "1", "10.00")}) << oneCash << cpf("a") << "Shampoo"
        << "<dest><CPF>12345678909</CPF></dest>" << cashPgto;
    // The discount of -2.00 is not written as negative. The document is worth the 8.00 line, and
    // the cash payment of 10.00 is declared at that value.
    QTest::newRow("negative discount is not written")
        << Json::array({line(10, "Product", "Shampoo", "1", "8.00", "-2.00")}) << Json::array({payment("1", "10.00")})
        << Json() << "Shampoo" << noRecipient << "<pgto><MP><cMP>01</cMP><vMP>8.00</vMP></MP></pgto>";
    QTest::newRow("payment without method is other")
        << Json::array({line(10, "Product", "Shampoo", "1", "10.00")}) << Json::array({payment(Json(), "10.00")})
        << Json() << "Shampoo" << noRecipient << "<pgto><MP><cMP>99</cMP><vMP>10.00</vMP></MP></pgto>";

    Json twelve = Json::array();
    QString tenMethods = "<pgto>";
    // Codes 01 to 12 at 1.00 each. 01 to 09 keep their own entries, while 10, 11 and 12 are folded
    // into one 99 of 3.00, making ten entries.
    for (int i = 1; i <= 12; ++i) {
        const std::string code = i < 10 ? "0" + std::to_string(i) : std::to_string(i);
        twelve.push_back(payment(code, "1.00"));
        if (i < 10)
            tenMethods += QString("<MP><cMP>%1</cMP><vMP>1.00</vMP></MP>").arg(QString::fromStdString(code));
    }
    tenMethods += "<MP><cMP>99</cMP><vMP>3.00</vMP></MP></pgto>";
    QTest::newRow("twelve methods fit the layout's ten")
        << Json::array({line(10, "Product", "Shampoo", "12", "1.00")}) << twelve << Json() << "Shampoo"
        << noRecipient << tenMethods;
    Json twelveCards = Json::array();
    // Twelve card payments of 1.00 share one method and become a single entry of 12.00.
    for (int i = 0; i < 12; ++i)
        twelveCards.push_back(payment("03", "1.00"));
    QTest::newRow("payments of one method are joined")
        << Json::array({line(10, "Product", "Shampoo", "12", "1.00")}) << twelveCards << Json() << "Shampoo"
        << noRecipient << "<pgto><MP><cMP>03</cMP><vMP>12.00</vMP></MP></pgto>";
}

// Every document is checked against the sale-input schema.
void TestNfcService::layoutLimitsAreKept()
{
    QFETCH(Json, lines);
    QFETCH(Json, payments);
    QFETCH(Json, customer);
    // Paid exactly: no change.
    double paid = 0;
    // Summing the payment amounts sets the sale total, so no row pays more than the sale.
    for (const Json &each : payments)
        paid += QString::fromStdString(each["amount"].get<std::string>()).toDouble();
    const std::string total = QString::number(paid, 'f', 2).toStdString();
    const Sale sale = saleOf(lines, payments, customer, total.c_str());
    const QString xml = build(sale);
    // Each row has one line, so det is an object and prod can be read without an index.
    const Json prod = XmlToJson::convert(xml)["CFe"]["infCFe"]["det"]["prod"];
    QTEST(text(prod, {"xProd"}), "xProd");
    QCOMPARE(text(prod, {"vDesc"}).startsWith('-'), false);
    QTEST(fragment(xml, "dest"), "dest");
    QTEST(fragment(xml, "pgto"), "pgto");
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::unsendableSalesAreRefused_data()
{
    QTest::addColumn<Json>("lines");
    QTest::addColumn<Json>("payments");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("reason");

    // A sale with only services, or no lines at all, has nothing to declare and is refused.
    QTest::newRow("no product line") << Json::array({line(7, "Service", "Corte", "1", "40.00")})
                                     << Json::array({payment("1", "40.00")}) << "40.00" << "não tem produtos";
    QTest::newRow("no line at all") << Json::array() << Json::array({payment("1", "40.00")}) << "40.00"
                                    << "não tem produtos";
    QTest::newRow("no payment") << Json::array({line(10, "Product", "Shampoo", "1", "10.00")}) << Json::array()
                                << "10.00" << "não tem pagamento";
    // A payment of zero counts as no payment.
    QTest::newRow("only zero payments") << Json::array({line(10, "Product", "Shampoo", "1", "10.00")})
                                        << Json::array({payment("1", "0")}) << "10.00" << "não tem pagamento";
    // Two weighed lines: the sale charged 13.87, the lines are worth 6.94 each.
    QTest::newRow("payments below the lines' values")
        << Json::array({line(10, "Product", "Shampoo", "0.347", "19.99"), line(11, "Product", "Pomada", "0.347", "19.99")})
        << Json::array({payment("1", "13.87")}) << "13.87" << "faltam R$ 0.01";
    QTest::newRow("negative quantity") << Json::array({line(10, "Product", "Shampoo", "-1", "10.00")})
                                       << Json::array({payment("1", "10.00")}) << "10.00" << "negativo";
    // A recorded subtotal below zero is out of bounds, even though the rest of the sale is valid.
    QTest::newRow("subtotal below zero")
        << Json::array({line(10, "Product", "Shampoo", "1", "10.00", "0", "-1.00"), line(11, "Product", "Pomada", "1", "5.00")})
        << Json::array({payment("1", "5.00")}) << "4.00" << "fora dos limites";
    Json many = Json::array();
    // 501 lines of 1.00 each, one more than the layout accepts. The covering payment keeps the
    // refusal down to the line count alone.
    for (int i = 0; i < 501; ++i)
        many.push_back(line(10, "Product", "Shampoo", "1", "1.00"));
    QTest::newRow("more lines than the layout takes") << many << Json::array({coveringPayment()}) << "501.00"
                                                      << "mais de 500";
}

void TestNfcService::unsendableSalesAreRefused()
{
    QFETCH(Json, lines);
    QFETCH(Json, payments);
    QFETCH(QString, total);
    QFETCH(QString, reason);
    const std::string saleTotal = total.toStdString();
    try {
        const QString xml = build(saleOf(lines, payments, Json(), saleTotal.c_str()));
        QFAIL(qPrintable("a document was written: " + xml.left(200)));
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

void TestNfcService::linesBeyondTheBoundsAreRefused_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");

    // Past 9·10^12 the cent product overflowed 64 bits; past 10^13 cents were lost.
    QTest::newRow("product past 64 bits") << 1e13 << 1e4 << 0.0;
    // A quantity of one million and one, a price or line value above 10^9, a discount of 10^10,
    // and a price of 10^16 must all be refused.
    QTest::newRow("more than a million units") << 1e6 + 1 << 0.01 << 0.0;
    QTest::newRow("price above R$ 10^9") << 1.0 << 1e9 + 0.01 << 0.0;
    QTest::newRow("line above R$ 10^9") << 1e6 << 1000.01 << 0.0;
    QTest::newRow("discount above R$ 10^9") << 1.0 << 10.0 << 1e10;
    QTest::newRow("price charged zero before") << 1.0 << 1e16 << 0.0;
    // A device refuses a discount above the line's value.
    QTest::newRow("discount above the line's value") << 1.0 << 0.0 << 5.0;
    // 0.5 × 0.03 = 0.015, which rounds up to 0.02, so a discount of 0.03 goes one cent above the
    // line.
    QTest::newRow("discount a cent above the line's value") << 0.5 << 0.03 << 0.03;
}

void TestNfcService::linesBeyondTheBoundsAreRefused()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, discount);
    // The values are set as doubles on the parsed line, bypassing the text parsing, so the bounds
    // checks themselves are tested.
    Sale sale = saleOf(Json::array({line(10, "Product", "Shampoo", "1", "10.00")}), Json::array({coveringPayment()}));
    sale.saleItems[0].quantity = quantity;
    sale.saleItems[0].price = price;
    sale.saleItems[0].discount = discount;
    try {
        const QString xml = build(sale);
        QFAIL(qPrintable("a document was written: " + fragment(xml, "prod")));
    } catch (const std::runtime_error &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains("fora dos limites"), error.what());
    }
}

void TestNfcService::aLineSoldBelowItsValueDeclaresTheDifferenceAsDiscount_data()
{
    QTest::addColumn<Json>("lines");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QStringList>("vDesc");

    // The components of a combo carry their catalogue price and their share
    // of the combo as subtotal.
    QTest::newRow("combo of two R$ 40 products sold for R$ 50")
        << Json::array({line(10, "Product", "Shampoo", "1", "40.00", "0", "25.00"),
                        line(11, "Product", "Pomada", "1", "40.00", "0", "25.00")})
        << "50.00" << QStringList{"15.00", "15.00"};
    // 2 × 29.90 = 59.80, less 55.00, gives 4.80. 0.750 × 78.10 = 58.575, rounded to 58.58, less
    // 50.00, gives 8.58.
    QTest::newRow("combo sold twice, a weighed component")
        << Json::array({line(10, "Product", "Shampoo", "2", "29.90", "0", "55.00"),
                        line(11, "Product", "Pomada", "0.750", "78.10", "0", "50.00")})
        << "105.00" << QStringList{"4.80", "8.58"};
    QTest::newRow("a free component") << Json::array({line(10, "Product", "Shampoo", "1", "40.00", "0", "30.00"),
                                                      line(11, "Product", "Pomada", "1", "12.00", "0", "0.00")})
                                      << "30.00" << QStringList{"10.00", "12.00"};
    // The line is worth 20.00 with a recorded discount of 1.00. Sold for 15.00, it declares 5.00,
    // which replaces the recorded 1.00.
    QTest::newRow("a line with a discount, below it") << Json::array({line(10, "Product", "Shampoo", "2", "10.00", "1.00", "15.00")})
                                                      << "15.00" << QStringList{"5.00"};
    // A subtotal of 20.00 is above the 19.00 left after the discount, so the recorded 1.00 stands.
    QTest::newRow("a subtotal above the line's value changes nothing")
        << Json::array({line(10, "Product", "Shampoo", "2", "10.00", "1.00", "20.00")}) << "19.00"
        << QStringList{"1.00"};
    // 0.347 × 19.99 rounds to 6.94, and less 0.50 gives exactly the 6.44 recorded, so the line
    // declares only its 0.50.
    QTest::newRow("a line at its value keeps its discount")
        << Json::array({line(10, "Product", "Shampoo", "0.347", "19.99", "0.50", "6.44")}) << "6.44"
        << QStringList{"0.50"};
}

void TestNfcService::aLineSoldBelowItsValueDeclaresTheDifferenceAsDiscount()
{
    QFETCH(Json, lines);
    QFETCH(QString, paid);
    QFETCH(QStringList, vDesc);
    const std::string amount = paid.toStdString();
    Sale sale = saleOf(lines, Json::array({payment("03", amount.c_str())}), Json(), amount.c_str());
    // A copy kept before building lets the test check afterwards that building declared discounts
    // only in the XML.
    const Sale recorded = sale;
    const QString xml = NfcService::buildSaleXml(sale, products(), testCompany());

    const Json det = XmlToJson::convert(xml)["CFe"]["infCFe"]["det"];
    // One line gives a single det object and several give an array, so both are turned into a
    // list.
    const Json dets = det.is_array() ? det : Json::array({det});
    QStringList discounts;
    for (const Json &each : dets)
        discounts << text(each, {"prod", "vDesc"});
    QCOMPARE(discounts, vDesc);
    // Paid exactly: the document is worth what was charged.
    QCOMPARE(fragment(xml, "pgto"), "<pgto><MP><cMP>03</cMP><vMP>" + paid + "</vMP></MP></pgto>");
    // Only the document declares it: the sale's lines stay as recorded.
    for (qsizetype i = 0; i < sale.saleItems.size(); ++i) {
        QCOMPARE(sale.saleItems.at(i).price, recorded.saleItems.at(i).price);
        QCOMPARE(sale.saleItems.at(i).discount, recorded.saleItems.at(i).discount);
        QCOMPARE(sale.saleItems.at(i).subtotal, recorded.saleItems.at(i).subtotal);
    }
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::productionNeedsTheSoftwareHouse()
{
    // An empty software-house CNPJ must stop a production document with the exact kNoSoftwareHouse
    // message.
    Settings::instance().satSoftwareHouseCnpj = QString();
    try {
        const QString xml = build(simpleSale(), productionCompany());
        QFAIL(qPrintable("a document was written: " + fragment(xml, "ide")));
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QString::fromUtf8(NfcService::kNoSoftwareHouse));
    }
    QVERIFY(!NfcService::hasSoftwareHouse(productionCompany()));
    // The test environment has its own fixed identity.
    QVERIFY(NfcService::hasSoftwareHouse(testCompany()));
    // Without a configured CNPJ the test build carries satTestSoftwareHouseCnpj from Settings in
    // its ide.
    QVERIFY(build(simpleSale()).contains("<CNPJ>" + Settings::instance().satTestSoftwareHouseCnpj + "</CNPJ>"));
}

void TestNfcService::aWeighedSaleOfTheCounterIsCovered_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("paid");

    // These once charged a cent less than the CF-e's line ("faltam R$ 0.01").
    QTest::newRow("0,750 × 78,10") << 0.750 << 78.10 << "58.58";
    QTest::newRow("0,815 × 5,00") << 0.815 << 5.00 << "4.08";
}

void TestNfcService::aWeighedSaleOfTheCounterIsCovered()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(QString, paid);
    SaleRows rows;
    // SaleRows computes the row's amount, discount and subtotal as the counter does. Those values,
    // not hand-written ones, go into the sale.
    QVERIFY(rows.addRow(QStringLiteral("Queijo"), quantity, price, 10, QStringLiteral("Product"), 5, true,
                        QList<ComboComponent>()));
    const SaleRow &row = rows.at(0);
    // The sale as the counter records it, paid exactly by card.
    const Json item{{"id", 1},           {"item_id", 10},        {"item_type", "Product"}, {"item_name", "Queijo"},
                    {"qty", row.quantity}, {"price", row.amount}, {"discount", row.discount},
                    {"subtotal", row.subtotal}};
    // The card pays exactly the counter's total, so the document's single payment must equal the
    // line's rounded value.
    const Json card{{"id", 1},
                    {"amount", rows.calculateTotal()},
                    {"payment_method_id", 3},
                    {"payment_method_name", "Crédito"},
                    {"payment_method_sefaz_id", "03"}};
    Json map{{"id", 77}, {"cashier", {{"id", 5}}}, {"total", rows.calculateTotal()},
             {"sale_items", Json::array({item})}, {"sale_payments", Json::array({card})}};
    const QString xml = build(Sale::fromJson(map));
    QCOMPARE(fragment(xml, "pgto"), "<pgto><MP><cMP>03</cMP><vMP>" + paid + "</vMP></MP></pgto>");
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::paymentsCoverTheDocumentAndTheCashChange_data()
{
    QTest::addColumn<Json>("payments");
    QTest::addColumn<QString>("pgto");

    // A service of 50.00 and a product of 30.00: the sale's total is 80.00,
    // the CF-e's 30.00.
    QTest::newRow("card pays exactly the document")
        << Json::array({payment("03", "80.00")}) << "<pgto><MP><cMP>03</cMP><vMP>30.00</vMP></MP></pgto>";
    // Paid 100.00 for 80.00 leaves 20.00 change, so cash is declared as the document's 30.00 plus
    // the 20.00 change, 50.00.
    QTest::newRow("cash keeps its change")
        << Json::array({payment("1", "100.00")}) << "<pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP></pgto>";
    // The card covers the document's 30.00 first, and the cash is declared only as the 20.00
    // change.
    QTest::newRow("card first, change on the cash")
        << Json::array({payment("03", "60.00"), payment("1", "40.00")})
        << "<pgto><MP><cMP>03</cMP><vMP>30.00</vMP></MP><MP><cMP>01</cMP><vMP>20.00</vMP></MP></pgto>";
    // Exactly paid: the first cash payment covers the 30.00 and the card, with nothing left to
    // cover, is left out.
    QTest::newRow("cash first, no change")
        << Json::array({payment("1", "50.00"), payment("03", "30.00")})
        << "<pgto><MP><cMP>01</cMP><vMP>30.00</vMP></MP></pgto>";
    // 90.00 paid gives 10.00 change. The first cash pays 20.00 of the document, and the last cash
    // carries the other 10.00 plus the 10.00 change.
    QTest::newRow("change from the last cash payment")
        << Json::array({payment("1", "20.00"), payment("1", "70.00")})
        << "<pgto><MP><cMP>01</cMP><vMP>20.00</vMP></MP><MP><cMP>01</cMP><vMP>20.00</vMP></MP></pgto>";
}

void TestNfcService::paymentsCoverTheDocumentAndTheCashChange()
{
    QFETCH(Json, payments);
    const Sale sale = saleOf(Json::array({line(7, "Service", "Corte", "1", "50.00"),
                                          line(10, "Product", "Shampoo", "3", "10.00")}),
                             payments, Json(), "80.00");
    const QString xml = build(sale);
    QTEST(fragment(xml, "pgto"), "pgto");
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::controlCharactersOfNamesAreDropped()
{
    // \x01 and \x1f are removed, leaving the letters around them joined.
    const Sale sale = saleOf(Json::array({line(10, "Product", "Sham\x01poo\x1f", "1", "10.00")}),
                             Json::array({payment("1", "10.00")}));
    const QString xml = build(sale);
    QVERIFY(xml.contains("<xProd>Shampoo</xProd>"));
    VERIFY_SATISFIES_LAYOUT(xml);
}

// A sale of many product lines, each named from the given text and numbered,
// mixed with a service; quantities, prices and discounts vary by line.
Sale generatedSale(int lines, const QString &name, Json customer)
{
    // The service line is never written, so the document holds only the generated product lines.
    Json items = Json::array({line(7, "Service", "Corte", "1", "40.00")});
    for (int i = 0; i < lines; ++i) {
        const std::string itemName = (name + QString::number(i)).toStdString();
        // The fraction is i % 1000 without zero padding: i = 5 gives "6.5" and i = 12 gives
        // "6.12". Quantities and prices thus vary in decimal length.
        const std::string qty = std::to_string(1 + i % 7) + "." + std::to_string(i % 1000);
        const std::string price = std::to_string(i % 90) + "." + std::to_string(10 + i % 90);
        const std::string discount = i % 3 ? "0" : "0.05";
        // Odd lines use item 10 and even lines item 11, so both catalogue products appear.
        items.push_back(line(i % 2 ? 10 : 11, "Product", itemName.c_str(), qty.c_str(), price.c_str(), discount.c_str()));
    }
    // Cash 50.00 plus a card large enough for any generated total, so the payment never falls
    // short.
    return saleOf(items, Json::array({payment("1", "50.00"), coveringPayment()}), customer);
}

void TestNfcService::theDocumentWritesTheElementTreesOfItsLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Json>("customer");
    QTest::addColumn<bool>("production");

    // Names carrying markup, quotes, controls, tab and line breaks test the escaping and control
    // removal of xNome.
    const Json cpf{{"id", 3}, {"federal_tax_id", "123.456.789-09"}, {"short_name", "Strauß & <Filhos> \"Ltda\""}};
    const Json cnpj{{"id", 4}, {"federal_tax_id", "12.345.678/0001-95"}, {"short_name", "Loja\x02 Azul\t\r\n"}};
    QTest::newRow("one line") << 1 << QString("Shampoo") << Json() << false;
    QTest::newRow("markup and quotes") << 3 << QString("A & B <c> \"d\" 'e' ") << cpf << false;
    QTest::newRow("controls and non-characters")
        << 4 << QString("x\x01\x1f\x7f") + QChar(0xFFFE) + QChar(0xFFFF) + "y\t\n\r " << cnpj << true;
    QTest::newRow("accents, emoji, combining marks")
        << 5 << QString::fromUtf8("Edição n\u0303 \U0001F600 ") << cpf << true;
    QTest::newRow("unpaired surrogates") << 2 << QString("a") + QChar(0xD800) + "b" + QChar(0xDC00) + " " << cpf << false;
    QTest::newRow("names past the limit") << 3 << QString(130, QChar(0x00E7)) << Json() << false;
    // 500 lines is the most the layout accepts.
    QTest::newRow("a full document") << 500 << QString("Produto de Beleza Número ") << cnpj << true;
}

void TestNfcService::theDocumentWritesTheElementTreesOfItsLines()
{
    QFETCH(int, lines);
    QFETCH(QString, name);
    QFETCH(Json, customer);
    QFETCH(bool, production);
    const Company company = production ? productionCompany() : testCompany();
    Sale sale = generatedSale(lines, name, customer);
    // Two copies are needed because buildSaleXml records the products it uses into its sale.
    // buildItems must start from the same untouched sale.
    Sale treeSale = sale;
    const QString xml = NfcService::buildSaleXml(sale, products(), company);
    const QString treeLines = XmlParserService::hashToXmlString(NfcService::buildItems(treeSale, products()));
    // The text between </dest> and <total> must be exactly the serialised item tree, so the
    // document's lines come from that tree alone.
    QCOMPARE(xml.section(QStringLiteral("</dest>"), 1).section(QStringLiteral("<total>"), 0, 0), treeLines);
    VERIFY_SATISFIES_LAYOUT(xml);
}

void TestNfcService::cancellationDocument_data()
{
    QTest::addColumn<Json>("envId");
    QTest::addColumn<QString>("xml");

    // A 44-digit access key. It appears in chCanc with a "CFe" prefix, and emit, dest and total
    // stay empty.
    const QString key = "35240114200166000166599000004019000001123456";
    QTest::newRow("test environment")
        << Json(2)
        << "<CFeCanc><infCFe chCanc=\"CFe" + key + "\"><ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE "
           "GESTAO E RETAGUARDA DO SAT</signAC><numeroCaixa>001</numeroCaixa></ide><emit></emit><dest></dest>"
           "<total></total></infCFe></CFeCanc>";
    QTest::newRow("production")
        << Json(1)
        << "<CFeCanc><infCFe chCanc=\"CFe" + key + "\"><ide><CNPJ>11222333000181</CNPJ><signAC>ASSINATURA-PRODUCAO"
           "</signAC><numeroCaixa>001</numeroCaixa></ide><emit></emit><dest></dest><total></total></infCFe></CFeCanc>";
}

void TestNfcService::cancellationDocument()
{
    QFETCH(Json, envId);
    Json company = testCompany().toJson();
    company["env_id"] = envId;
    LocalStore::instance().write("company", company);
    // cancelXml reads the company from LocalStore, so the environment written just before selects
    // the identity.
    QTEST(NfcService::cancelXml("35240114200166000166599000004019000001123456"), "xml");
}

void TestNfcService::decodesTheDeviceCfe()
{
    const QString xml = QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe Id=\"CFe1\"><ide><nCFe>000042</nCFe>"
        "<numeroCaixa>001</numeroCaixa></ide><emit><xNome>Padaria São João</xNome></emit></infCFe></CFe>");
    // A millisecond of slack below the start, because emissionAt is the decoding time, not a value
    // from the document.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    // getInfo takes the CF-e as base64 of its UTF-8 text and returns the decoded XML unchanged.
    const Json info = NfcService::getInfo(QString::fromLatin1(xml.toUtf8().toBase64()));
    QCOMPARE(QString::fromStdString(info["xml"].get<std::string>()), xml);
    QCOMPARE(text(info, {"invoiceNumber"}), QString("000042"));
    QCOMPARE(text(info, {"invoiceSerie"}), QString("001"));
    const QDateTime emission = QDateTime::fromString(text(info, {"emissionAt"}), Qt::ISODateWithMs);
    QVERIFY(emission.isValid());
    QVERIFY(emission >= before && emission <= QDateTime::currentDateTime());
    // Exactly four keys: xml, invoiceNumber from nCFe, invoiceSerie from numeroCaixa, and
    // emissionAt.
    QCOMPARE(info.size(), std::size_t(4));
}

void TestNfcService::decodingFailures_data()
{
    QTest::addColumn<QString>("base64");

    // Empty input, invalid base64, text that is not XML, a root other than CFe, and a CF-e without
    // ide must all throw.
    QTest::newRow("empty") << "";
    QTest::newRow("not base64") << "isto não é base64!";
    QTest::newRow("not XML") << QString::fromLatin1(QByteArray("apenas texto").toBase64());
    QTest::newRow("not a CF-e") << QString::fromLatin1(QByteArray("<CFeCanc><infCFe/></CFeCanc>").toBase64());
    QTest::newRow("no ide") << QString::fromLatin1(QByteArray("<CFe><infCFe><emit/></infCFe></CFe>").toBase64());
}

void TestNfcService::decodingFailures()
{
    QFETCH(QString, base64);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, NfcService::getInfo(base64));
}

PDV_TEST_GUILESS_MAIN(TestNfcService)
#include "tst_nfc_service.moc"
