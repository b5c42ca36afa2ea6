/*
 * Checks XmlToJson::convert, which reads an XML document into a Json tree keyed by element name.
 * Table rows give the XML, whether attributes are kept, and the expected JSON. Malformed input,
 * including nesting one level past kMaxDepth, must throw std::runtime_error with a message
 * starting "XML inválido" in both modes. Two more tests check that exactly kMaxDepth levels still
 * convert, and that twenty thousand children keep their order and grouping.
 */
#include <QtTest>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/xml_to_json.h"
#include "support/test_registry.h"

namespace {

// depth elements <e> nested in one another around the text x.
QString nestedXml(int depth)
{
    // Depth 2 gives "<e><e>x</e></e>". Depth 0 gives just "x", which is not XML.
    return QStringLiteral("<e>").repeated(depth) + QStringLiteral("x") + QStringLiteral("</e>").repeated(depth);
}

} // namespace

class TestXmlToJson : public QObject
{
    Q_OBJECT

private slots:
    void converts_data();
    void converts();
    void rejectsMalformed_data();
    void rejectsMalformed();
    void readsTheDeepestAllowed();
    void readsManyChildren();
};

// Element text stays a string even when it looks numeric. An element with no text, or only
// whitespace, becomes null. A name repeated under one parent becomes a list in document order.
// With attributes kept, each attribute becomes a key prefixed "_", and any text moves under
// "value".
void TestXmlToJson::converts_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("keepAttributes");
    QTest::addColumn<QString>("json");

    QTest::newRow("text")
        << "<a>x</a>" << false << R"({"a":"x"})";
    QTest::newRow("numbers stay text")
        << "<a><v>150.00</v><n>007</n></a>" << false << R"({"a":{"v":"150.00","n":"007"}})";
    QTest::newRow("empty element is null")
        << "<a><b/><c></c><d>  </d></a>" << false << R"({"a":{"b":null,"c":null,"d":null}})";
    QTest::newRow("empty root") << "<a/>" << false << R"({"a":null})";
    QTest::newRow("children in order, whitespace between ignored")
        << "<?xml version=\"1.0\"?>\n<CFe>\n  <infCFe>\n    <ide><nCFe>000123</nCFe><numeroCaixa>001</numeroCaixa></ide>\n  </infCFe>\n</CFe>\n"
        << false << R"({"CFe":{"infCFe":{"ide":{"nCFe":"000123","numeroCaixa":"001"}}}})";
    // det appears first, third and fourth, yet its list comes before x because the key takes its
    // place at first occurrence. The empty det adds null to the list.
    QTest::newRow("repeated name becomes a list")
        << "<a><det>1</det><x>y</x><det>2</det><det/></a>" << false << R"({"a":{"det":["1","2",null],"x":"y"}})";
    QTest::newRow("repeated only under its own parent")
        << "<a><p><i>1</i></p><p><i>2</i><i>3</i></p></a>" << false
        << R"({"a":{"p":[{"i":"1"},{"i":["2","3"]}]}})";
    QTest::newRow("attributes dropped")
        << "<infCFe Id=\"CFe1\" versao=\"0.07\"><ide>x</ide></infCFe>" << false << R"({"infCFe":{"ide":"x"}})";
    QTest::newRow("attributes only dropped gives null")
        << "<a><b k=\"v\"/></a>" << false << R"({"a":{"b":null}})";
    QTest::newRow("attributes kept")
        << "<infCFe Id=\"CFe1\" versao=\"0.07\"><ide>x</ide></infCFe>" << true
        << R"({"infCFe":{"_Id":"CFe1","_versao":"0.07","ide":"x"}})";
    QTest::newRow("attributes with text")
        << "<a><v moeda=\"BRL\">1.00</v></a>" << true << R"({"a":{"v":{"_moeda":"BRL","value":"1.00"}}})";
    QTest::newRow("attributes of empty element")
        << "<a><m Algorithm=\"x\"/></a>" << true << R"({"a":{"m":{"_Algorithm":"x"}}})";
    QTest::newRow("element without attributes is plain when kept")
        << "<a><b>t</b></a>" << true << R"({"a":{"b":"t"}})";
    QTest::newRow("namespace declaration is an attribute")
        << "<NFe xmlns=\"http://example.org/nfe\"><ds:S xmlns:ds=\"u\">z</ds:S></NFe>" << true
        << R"({"NFe":{"_xmlns":"http://example.org/nfe","ds:S":{"_xmlns:ds":"u","value":"z"}}})";
    QTest::newRow("entities and CDATA")
        << "<a><b>P&#227;o &amp; &lt;Q&gt;</b><c><![CDATA[x<y]]></c></a>" << false
        << R"({"a":{"b":"Pão & <Q>","c":"x<y"}})";
    // Whitespace only decides whether an element counts as empty. Text with other characters keeps
    // all its spaces.
    QTest::newRow("leaf text kept unchanged")
        << "<a> x  y </a>" << false << R"({"a":" x  y "})";
    QTest::newRow("comments and instructions ignored")
        << "<!-- c --><a><!-- d --><?pi x?><b>1</b></a>" << false << R"({"a":{"b":"1"}})";
}

void TestXmlToJson::converts()
{
    QFETCH(QString, xml);
    QFETCH(bool, keepAttributes);
    QFETCH(QString, json);
    const Json converted = XmlToJson::convert(xml, keepAttributes);
    // Parsing the expected text and dumping it again puts both sides in the same serial form. The
    // comparison then checks structure and key order, not the spacing written in the row.
    QCOMPARE(QString::fromStdString(converted.dump()), QString::fromStdString(Json::parse(json.toStdString()).dump()));
}

void TestXmlToJson::rejectsMalformed_data()
{
    QTest::addColumn<QString>("xml");

    QTest::newRow("empty") << "";
    QTest::newRow("not XML") << "hello";
    QTest::newRow("unclosed") << "<a><b>x</b>";
    QTest::newRow("mismatched") << "<a><b>x</a></b>";
    QTest::newRow("two roots") << "<a/><b/>";
    QTest::newRow("bad entity") << "<a>&nope;</a>";
    QTest::newRow("control character") << QString("<a>x") + QChar(0x01) + "</a>";
    // kMaxDepth + 1 levels must fail while kMaxDepth levels succeed, which pins the limit exactly.
    // The 100000-level row checks that very deep input is refused with the same error.
    QTest::newRow("one level too deep") << nestedXml(int(XmlToJson::kMaxDepth) + 1);
    QTest::newRow("far too deep") << nestedXml(100000);
}

void TestXmlToJson::rejectsMalformed()
{
    QFETCH(QString, xml);
    // Both modes are tried, since each must reject the same input with the same message prefix.
    for (bool keepAttributes : {false, true}) {
        try {
            XmlToJson::convert(xml, keepAttributes);
            // Reached only if convert returned normally; QFAIL ends the test there.
            QFAIL("no error");
        } catch (const std::runtime_error &error) {
            QVERIFY(QString::fromUtf8(error.what()).startsWith("XML inválido"));
        }
    }
}

void TestXmlToJson::readsTheDeepestAllowed()
{
    const Json converted = XmlToJson::convert(nestedXml(int(XmlToJson::kMaxDepth)));
    const Json *value = &converted;
    // Walking down kMaxDepth times through key "e" must end at the string x, so no level was
    // collapsed or lost.
    for (std::size_t level = 0; level < XmlToJson::kMaxDepth; ++level) {
        QVERIFY(value->is_object() && value->contains("e"));
        value = &(*value)["e"];
    }
    QCOMPARE(*value, Json("x"));
}

// Thousands of children, named alike or each its own, keep their order.
void TestXmlToJson::readsManyChildren()
{
    constexpr int kChildren = 20000;
    QString repeated = QStringLiteral("<a>");
    QString distinct = QStringLiteral("<a>");
    for (int i = 0; i < kChildren; ++i) {
        repeated += QStringLiteral("<det><n>%1</n></det>").arg(i);
        distinct += QStringLiteral("<c%1>%1</c%1>").arg(i);
    }
    repeated += QStringLiteral("</a>");
    // The extra c7 repeats a name first seen eighth. c7 becomes ["7","again"] but keeps its first
    // place, and the object still has kChildren keys.
    distinct += QStringLiteral("<c7>again</c7></a>");

    const Json list = XmlToJson::convert(repeated)["a"]["det"];
    QCOMPARE(list.size(), std::size_t(kChildren));
    QCOMPARE(list[12345]["n"], Json("12345"));

    const Json object = XmlToJson::convert(distinct)["a"];
    QCOMPARE(object.size(), std::size_t(kChildren));
    QCOMPARE(object.begin().key(), std::string("c0"));
    // --end() gives the last key. Together with begin(), this shows insertion order holds across
    // all twenty thousand keys.
    QCOMPARE((--object.end()).key(), std::string("c19999"));
    QCOMPARE(object["c7"], Json::array({"7", "again"}));
    QCOMPARE(object["c19999"], Json("19999"));
}

PDV_TEST_GUILESS_MAIN(TestXmlToJson)
#include "tst_xml_to_json.moc"
