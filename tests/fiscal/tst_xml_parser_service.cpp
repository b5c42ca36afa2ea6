/*
 * Checks how XmlParserService writes JSON as XML, using table-driven Qt tests. Each _data method
 * fills rows of JSON text and expected output, and the matching slot parses the JSON with
 * Json::parse and compares the result of hashToXmlString or parseAttrs. The last test feeds the
 * written XML back through XmlToJson::convert. A name holding markup characters must come back
 * unchanged, both as element text and as an attribute value.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include "platform/xml_to_json.h"
#include "services/xml_parser_service.h"
#include "support/test_registry.h"

class TestXmlParserService : public QObject
{
    Q_OBJECT

private slots:
    void writesNodes_data();
    void writesNodes();
    void writesAttributeLists_data();
    void writesAttributeLists();
    void escapedTextReadsBack_data();
    void escapedTextReadsBack();
};

// Each row is a JSON node with optional "name", "attrs", "text" and "children" keys. Empty,
// missing or null text all give an empty open and close pair. A text that is present wins over
// children. Children may be one node, a scalar, or nested lists in which empty lists and nulls
// write nothing. A node without a name writes the literal tag null.
void TestXmlParserService::writesNodes_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("xml");

    QTest::newRow("empty text") << R"({"name":"CPF","text":""})" << "<CPF></CPF>";
    QTest::newRow("no content") << R"({"name":"CPF"})" << "<CPF></CPF>";
    QTest::newRow("null text, no children") << R"({"name":"CPF","text":null})" << "<CPF></CPF>";
    QTest::newRow("attribute and two children")
        << R"({"name":"det","attrs":{"nItem":3},"children":[{"name":"prod","text":"a"},{"name":"imposto","text":"b"}]})"
        << "<det nItem=\"3\"><prod>a</prod><imposto>b</imposto></det>";
    QTest::newRow("integer text") << R"({"name":"q","text":42})" << "<q>42</q>";
    // Reals keep a decimal point even when integral: 150.0 writes "150.0" and 1e20 writes all
    // twenty-one digits plus ".0". Meanwhile 0.1 stays in its shortest form rather than a long
    // binary expansion.
    QTest::newRow("integral real") << R"({"name":"v","text":150.0})" << "<v>150.0</v>";
    QTest::newRow("real") << R"({"name":"v","text":12.5})" << "<v>12.5</v>";
    QTest::newRow("shortest real") << R"({"name":"v","text":0.1})" << "<v>0.1</v>";
    QTest::newRow("negative real") << R"({"name":"v","text":-2.25})" << "<v>-2.25</v>";
    QTest::newRow("large integral real") << R"({"name":"v","text":1e20})" << "<v>100000000000000000000.0</v>";
    QTest::newRow("boolean text") << R"({"name":"b","text":true})" << "<b>true</b>";
    QTest::newRow("text wins over children")
        << R"({"name":"a","text":"t","children":{"name":"b","text":"c"}})" << "<a>t</a>";
    QTest::newRow("single child node") << R"({"name":"a","children":{"name":"b","text":"c"}})" << "<a><b>c</b></a>";
    QTest::newRow("scalar child") << R"({"name":"a","children":7})" << "<a>7</a>";
    QTest::newRow("nested lists")
        << R"({"name":"a","children":[[{"name":"b"}],[],null,{"name":"c"}]})" << "<a><b></b><c></c></a>";
    QTest::newRow("top-level list")
        << R"([{"name":"a","text":"1"},{"name":"b","text":"2"},{"name":"c","text":"3"}])"
        << "<a>1</a><b>2</b><c>3</c>";
    QTest::newRow("null value") << "null" << "";
    QTest::newRow("top-level text escaped") << R"("x<y")" << "x&lt;y";
    QTest::newRow("node without name") << R"({"text":"x"})" << "<null>x</null>";
    QTest::newRow("content escaping")
        << R"({"name":"xProd","text":"A & B <C> \"D\" 'E'"})"
        << "<xProd>A &amp; B &lt;C&gt; \"D\" 'E'</xProd>";
    QTest::newRow("control characters dropped")
        << R"({"name":"xProd","text":"a\u0001b\u0008c\u000bd\u001fe\tf\ng\rh\ufffei\uffffj"})"
        << "<xProd>abcde\tf\ng\rhij</xProd>";
    QTest::newRow("non-ASCII kept") << R"({"name":"xNome","text":"São João – ç"})"
                                    << QString::fromUtf8("<xNome>São João – ç</xNome>");
    // Attribute order follows the JSON text rather than key order, so "b" is written before "a".
    // The Json type used here must therefore keep insertion order.
    QTest::newRow("attributes in insertion order")
        << R"({"name":"infCFe","attrs":{"versaoDadosEnt":"0.07","b":1,"a":2.5},"children":[]})"
        << "<infCFe versaoDadosEnt=\"0.07\" b=\"1\" a=\"2.5\"></infCFe>";
    QTest::newRow("attrs not a map") << R"({"name":"a","attrs":"x=1","text":"t"})" << "<a>t</a>";
}

// The node text passes through std::string, so the non-ASCII row relies on toStdString giving
// UTF-8.
void TestXmlParserService::writesNodes()
{
    QFETCH(QString, node);
    QFETCH(QString, xml);
    QCOMPARE(XmlParserService::hashToXmlString(Json::parse(node.toStdString())), xml);
}

// parseAttrs returns the text that goes between the tag name and ">", with a leading space before
// each pair. Anything but a non-empty map gives an empty string. Inside attribute values the
// double quote is escaped too, unlike element text, where quotes stay as they are.
void TestXmlParserService::writesAttributeLists_data()
{
    QTest::addColumn<QString>("attrs");
    QTest::addColumn<QString>("text");

    QTest::newRow("not a map") << "[1,2]" << "";
    QTest::newRow("null") << "null" << "";
    QTest::newRow("empty map") << "{}" << "";
    QTest::newRow("escaping") << R"({"t":"a\"b&c<d>e"})" << " t=\"a&quot;b&amp;c&lt;d&gt;e\"";
    QTest::newRow("kinds") << R"({"i":3,"r":150.0,"s":"x"})" << " i=\"3\" r=\"150.0\" s=\"x\"";
}

void TestXmlParserService::writesAttributeLists()
{
    QFETCH(QString, attrs);
    QFETCH(QString, text);
    QCOMPARE(XmlParserService::parseAttrs(Json::parse(attrs.toStdString())), text);
}

void TestXmlParserService::escapedTextReadsBack_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("ampersand") << "Pão & Queijo";
    QTest::newRow("angle brackets") << "<b>Bolo</b> > 2";
    QTest::newRow("entity-looking text") << "&amp; &lt;";
    QTest::newRow("quotes") << "Copo \"grande\"";
}

// The serialiser and the converter agree, so the device and the receipt read
// back the name that was written.
void TestXmlParserService::escapedTextReadsBack()
{
    QFETCH(QString, name);
    // The same name goes into attribute "t" of prod and into the text of its child xProd. One row
    // therefore checks both escaping paths.
    Json node = {{"name", "prod"},
                 {"attrs", {{"t", name.toStdString()}}},
                 {"children", Json::array({{{"name", "xProd"}, {"text", name.toStdString()}}})}};
    const QString xml = XmlParserService::hashToXmlString(node);
    // With attributes dropped, prod converts to an object whose xProd key holds the text.
    QCOMPARE(QString::fromStdString(XmlToJson::convert(xml)["prod"]["xProd"].get<std::string>()), name);
    // With attributes kept, the attribute t comes back under the key "_t".
    QCOMPARE(QString::fromStdString(XmlToJson::convert(xml, true)["prod"]["_t"].get<std::string>()), name);
}

PDV_TEST_GUILESS_MAIN(TestXmlParserService)
#include "tst_xml_parser_service.moc"
