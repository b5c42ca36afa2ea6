/*
 * Tests how Product::fromJson and Item::fromJson read catalogue JSON, and how the array readers
 * built on them behave. Quantities accept numbers and dotted decimal text, while other kinds throw
 * ModelError. Text fields such as amount keep the server's text, and Item picks its price from
 * amount and price by their JSON kinds. Combo items carry components lifted from a nested
 * catalogue entry. A list reader throws for the whole array when any element fails. Cases
 * expecting a failure catch ModelError and turn it into a marker that is compared like any other
 * value.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include "app/models/itens.h"
#include "app/models/model_error.h"
#include "app/models/product.h"
#include "support/test_registry.h"

namespace {

// Uses 17 significant digits so a parsed quantity is compared at full double precision instead of
// QString::number's default of six.
QString availableText(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("<none>");
}

} // namespace

class TestCatalogueRecords : public QObject
{
    Q_OBJECT
private slots:
    // Every key is checked against its field: server keys such as ncm_id, unit_id and
    // capture_weight_on_scale arrive as ncm, unit and weighed. The text "12.000" becomes 12.0, and
    // the JSON parser removes the escaping from the slashes in photos.
    void productReadsEveryKey()
    {
        const Product product = Product::fromJson(Json::parse(R"({
            "id": 1001, "available": "12.000", "name": "Shampoo 300ml", "amount": "25.90",
            "origin_id": 0, "photos": "https:\/\/cdn.example/p.jpg", "ncm_id": "33051000",
            "cfop": "5102", "unit_id": "UN", "csosn_id": "102", "pis_id": "49", "cofins_id": "49",
            "capture_weight_on_scale": false, "barcode": 7891234567895})"));
        QCOMPARE(product.id, 1001);
        QCOMPARE(product.available, 12.0);
        QCOMPARE(product.name, QStringLiteral("Shampoo 300ml"));
        QCOMPARE(product.amount, QStringLiteral("25.90"));
        QCOMPARE(product.originId, 0);
        QCOMPARE(product.photos, QStringLiteral("https://cdn.example/p.jpg"));
        QCOMPARE(product.ncm, QStringLiteral("33051000"));
        QCOMPARE(product.cfop, QStringLiteral("5102"));
        QCOMPARE(product.unit, QStringLiteral("UN"));
        QCOMPARE(product.csosn, QStringLiteral("102"));
        QCOMPARE(product.pis, QStringLiteral("49"));
        QCOMPARE(product.cofins, QStringLiteral("49"));
        QCOMPARE(product.weighed, false);
    }

    // Integer, real or dotted text gives a number, and null gives no value. The rows that must
    // fail are empty text, a comma decimal, "nan" text, a bool, a map, and the largest unsigned
    // 64-bit value.
    void available_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // the quantity, <none>, or <failure>
        QTest::newRow("text 2.500") << R"("2.500")" << "2.5";
        QTest::newRow("integer 3") << "3" << "3";
        QTest::newRow("real 1.25") << "1.25" << "1.25";
        QTest::newRow("negative integer") << "-2" << "-2";
        QTest::newRow("null") << "null" << "<none>";
        QTest::newRow("empty text") << R"("")" << "<failure>";
        QTest::newRow("comma text") << R"("2,5")" << "<failure>";
        QTest::newRow("nan text") << R"("nan")" << "<failure>";
        QTest::newRow("true") << "true" << "<failure>";
        QTest::newRow("map") << "{}" << "<failure>";
        QTest::newRow("unsigned beyond 64 bits") << "18446744073709551615" << "<failure>";
    }

    void available()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const Json map = Json::parse(("{\"available\": " + value + "}").toStdString());
        // The same input goes through Product and then Item, which must agree on every row.
        for (int record = 0; record < 2; ++record) {
            QString got;
            try {
                got = availableText(record == 0 ? Product::fromJson(map).available : Item::fromJson(map).available);
            } catch (const ModelError &) {
                got = QStringLiteral("<failure>");
            }
            QCOMPARE(got, expected);
        }
    }

    // A numeric amount wins over price, but a text amount yields to a non-null price. A null price
    // falls back to amount, price alone is used, and neither gives no value. A number keeps its
    // JSON text, so 10.0 stays "10.0" and 10 stays "10".
    void itemPrice_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected"); // the price text, <none>, or <failure>
        QTest::newRow("real amount wins over price") << R"({"amount": 19.9, "price": "25.00"})" << "19.9";
        QTest::newRow("whole real amount") << R"({"amount": 10.0})" << "10.0";
        QTest::newRow("real amount 12.5") << R"({"amount": 12.5})" << "12.5";
        QTest::newRow("price over text amount") << R"({"amount": "19.90", "price": "18.00"})" << "18.00";
        QTest::newRow("text amount alone") << R"({"amount": "19.90"})" << "19.90";
        QTest::newRow("null price falls back to amount") << R"({"amount": "19.90", "price": null})" << "19.90";
        QTest::newRow("price alone") << R"({"price": "7.00"})" << "7.00";
        QTest::newRow("neither") << "{}" << "<none>";
        QTest::newRow("integer amount, no price") << R"({"amount": 10})" << "10";
        QTest::newRow("integer amount wins over price") << R"({"amount": 10, "price": "12.00"})" << "10";
        QTest::newRow("price as real") << R"({"amount": "1.00", "price": 2.5})" << "2.5";
        QTest::newRow("price as integer") << R"({"amount": "1.00", "price": 3})" << "3";
        QTest::newRow("amount as map") << R"({"amount": {}})" << "<failure>";
        QTest::newRow("amount as true") << R"({"amount": true})" << "<failure>";
        QTest::newRow("price as list") << R"({"amount": "1.00", "price": ["2"]})" << "<failure>";
    }

    void itemPrice()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QString got;
        try {
            const Item item = Item::fromJson(Json::parse(json.toStdString()));
            got = item.price ? *item.price : QStringLiteral("<none>");
        } catch (const ModelError &) {
            got = QStringLiteral("<failure>");
        }
        QCOMPARE(got, expected);
    }

    // Absent or null items give no list, while an empty array gives an empty one. A non-list
    // value, a non-map element, or a nested item or subtotal of the wrong kind makes the whole
    // item fail.
    void itemComponents_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("count"); // -1: no value, -2: failure
        QTest::newRow("absent") << R"({"type": "Combo"})" << -1;
        QTest::newRow("null") << R"({"type": "Combo", "items": null})" << -1;
        QTest::newRow("empty") << R"({"type": "Combo", "items": []})" << 0;
        QTest::newRow("two maps") << R"({"type": "Combo", "items": [{"qty": 2}, {}]})" << 2;
        QTest::newRow("element not a map") << R"({"type": "Combo", "items": [{"qty": 1}, 2]})" << -2;
        QTest::newRow("not a list") << R"({"type": "Combo", "items": {"qty": 1}})" << -2;
        QTest::newRow("item not a map") << R"({"type": "Combo", "items": [{"item": "Corte"}]})" << -2;
        QTest::newRow("item id as text") << R"({"type": "Combo", "items": [{"item": {"id": "201"}}]})" << -2;
        QTest::newRow("item available not a number") << R"({"type": "Combo", "items": [{"item": {"available": ""}}]})" << -2;
        QTest::newRow("subtotal as true") << R"({"type": "Combo", "items": [{"subtotal": true}]})" << -2;
    }

    void itemComponents()
    {
        QFETCH(QString, json);
        QFETCH(int, count);
        try {
            const Item item = Item::fromJson(Json::parse(json.toStdString()));
            // Turns the optional list into a count, so "no value" and "empty" stay distinct as -1
            // and 0.
            QCOMPARE(item.items ? int(item.items->size()) : -1, count);
        } catch (const ModelError &) {
            QCOMPARE(-2, count);
        }
    }

    // A combo component as the catalogue sends it: its catalogue entry under "item".
    void comboComponentFields()
    {
        // Components take their name, type and price from the nested entry, and the price is taken
        // over its amount (40.00, not 45.00). A real price of 15.5 becomes the text "15.5", qty
        // and subtotal become text from either kind, and an empty component equals a default-built
        // one.
        const Item combo = Item::fromJson(Json::parse(R"({"id": 301, "name": "Combo Corte + Barba",
            "type": "Combo", "amount": "70.00", "items": [
            {"qty": 1, "subtotal": "40.00", "item": {"id": 201, "name": "Corte", "type": "Service",
             "amount": "45.00", "price": "40.00", "available": null}},
            {"qty": "2.5", "subtotal": 30, "item": {"id": 101, "name": "Shampoo", "type": "Product",
             "price": 15.5, "available": "12.000"}},
            {}]})"));
        QVERIFY(combo.items);
        QCOMPARE(combo.items->size(), 3);
        const ComboComponent &service = combo.items->at(0);
        QCOMPARE(service.itemId, 201);
        QCOMPARE(service.itemName, QStringLiteral("Corte"));
        QCOMPARE(service.itemType, QStringLiteral("Service"));
        QCOMPARE(service.itemPrice, QStringLiteral("40.00"));
        QVERIFY(!service.itemAvailable);
        QCOMPARE(service.qty, QStringLiteral("1"));
        QCOMPARE(service.subtotal, QStringLiteral("40.00"));
        const ComboComponent &product = combo.items->at(1);
        QCOMPARE(product.itemPrice, QStringLiteral("15.5"));
        QCOMPARE(product.itemAvailable, 12.0);
        QCOMPARE(product.qty, QStringLiteral("2.5"));
        QCOMPARE(product.subtotal, QStringLiteral("30"));
        QCOMPARE(combo.items->at(2), ComboComponent());
    }

    // Item reads the same product keys as Product, mapped to the same field names.
    void itemReadsProductFields()
    {
        const Item item = Item::fromJson(Json::parse(R"({"id": 5, "name": "Kit", "type": "Product",
            "ncm_id": "33051000", "unit_id": "KG", "capture_weight_on_scale": true, "origin_id": 2,
            "cfop": "5102", "csosn_id": "102", "pis_id": "49", "cofins_id": "49", "photos": "p.png"})"));
        QCOMPARE(item.id, 5);
        QCOMPARE(item.type, QStringLiteral("Product"));
        QCOMPARE(item.unit, QStringLiteral("KG"));
        QCOMPARE(item.weighed, true);
        QCOMPARE(item.originId, 2);
        QCOMPARE(item.ncm, QStringLiteral("33051000"));
        QCOMPARE(item.photos, QStringLiteral("p.png"));
    }

    // Each row breaks one rule: one key of the wrong kind, an id one past the largest signed
    // 64-bit value, or an array where a map is required. Both readers must throw.
    void wrongKinds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("id as text") << R"({"id": "5"})";
        QTest::newRow("origin_id as text") << R"({"origin_id": "0"})";
        QTest::newRow("ncm as number") << R"({"ncm_id": 33051000})";
        QTest::newRow("weighed as text") << R"({"capture_weight_on_scale": "true"})";
        QTest::newRow("id beyond 64 bits") << R"({"id": 9223372036854775808})";
        QTest::newRow("not a map") << R"([1])";
    }

    void wrongKinds()
    {
        QFETCH(QString, json);
        const Json map = Json::parse(json.toStdString());
        QVERIFY_THROWS_EXCEPTION(ModelError, Product::fromJson(map));
        QVERIFY_THROWS_EXCEPTION(ModelError, Item::fromJson(map));
    }

    // amount is stored as text: a number becomes its text form, a comma decimal is kept as sent,
    // and a bool fails.
    void productAmountStaysText()
    {
        QCOMPARE(Product::fromJson(Json::parse(R"({"amount": 25.9})")).amount, QStringLiteral("25.9"));
        QVERIFY_THROWS_EXCEPTION(ModelError, Product::fromJson(Json::parse(R"({"amount": false})")));
        QCOMPARE(Product::fromJson(Json::parse(R"({"amount": "25,90"})")).amount, QStringLiteral("25,90"));
    }

    // The array readers read each element in turn. One bad element, or a map given instead of an
    // array, throws for the whole list rather than skipping it. itensFromJsonArray applies the
    // same price choice as Item::fromJson.
    void listsFailWhole()
    {
        QCOMPARE(productsFromJsonArray(Json::parse(R"([{"id": 1}, {"id": 2}])")).size(), 2);
        QCOMPARE(itensFromJsonArray(Json::parse(R"([{"id": 1}, {"id": 2, "amount": 3.5}])")).at(1).price,
                 QStringLiteral("3.5"));
        QVERIFY_THROWS_EXCEPTION(ModelError, productsFromJsonArray(Json::parse(R"([{"id": 1}, {"available": ""}])")));
        QCOMPARE(itensFromJsonArray(Json::parse(R"([{"id": 1, "amount": 10}, {"id": 2, "amount": "5.00"}])")).at(0).price,
                 QStringLiteral("10"));
        QVERIFY_THROWS_EXCEPTION(ModelError, itensFromJsonArray(Json::parse(R"([{"id": 1}, {"amount": {}}])")));
        QVERIFY_THROWS_EXCEPTION(ModelError, itensFromJsonArray(Json::parse(R"([{"items": [1]}])")));
        QVERIFY_THROWS_EXCEPTION(ModelError, itensFromJsonArray(Json::parse(R"({"id": 1})")));
    }
};

PDV_TEST_GUILESS_MAIN(TestCatalogueRecords)
#include "tst_catalogue_records.moc"
