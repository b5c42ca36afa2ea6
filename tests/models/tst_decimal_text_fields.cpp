/*
 * Feeds JSON numbers, and values of other kinds, into every decimal field of the sale, cashier,
 * catalogue and register records and compares what each record reads back. Each Field entry names
 * a record reader, the smallest map it is built from, the key under test and whether the value is
 * kept as text or parsed to a double. numberInPlaceOfText_data crosses all 28 fields with 11
 * values for 308 rows. numberInPlaceOfText inserts each value into its base map and turns a
 * ModelError into "<failure>". listsWithWholeNumbersSurvive runs whole lists through the list
 * readers.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <functional>

#include "app/models/cashier.h"
#include "app/models/check_cashier.h"
#include "app/models/combo_component.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/itens.h"
#include "app/models/model_error.h"
#include "app/models/position_cashier.h"
#include "app/models/position_payment.h"
#include "app/models/product.h"
#include "app/models/sale.h"
#include "app/models/sale_item.h"
#include "app/models/sale_payment.h"
#include "app/models/services.h"
#include "support/test_registry.h"

// Every amount and quantity the server sends as a decimal text, sent instead as a
// JSON number: the record reads it (a held text as the number's own text), and a
// value of another kind still fails the record.
namespace {

QString held(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<none>");
}

// Uses 15 significant digits so that 10.0 prints as "10" and 123456.78 is not rounded, as the
// default 6-digit precision would print "123457".
QString parsed(double value)
{
    return QString::number(value, 'g', 15);
}

struct Field
{
    const char *name;
    const char *base;      // the smallest map the record is built from
    const char *key;
    bool keepsText;        // held as text, or parsed to a number
    // Builds the record from the prepared map and returns the field under test as text.
    std::function<QString(const Json &)> read;
};

// The key under test is added to these base maps, so a <failure> row can be traced to that key's
// value.
const char *const cashierBase = R"({"created_at": "2024-03-05T08:00:00.000Z", "updated_at": "2024-03-05T08:00:00.000Z"})";
const char *const positionBase = R"({"opened_by": {"name": "Carla"}, "payments": []})";
const char *const registerEntryBase = R"({"created_by": {"name": "Carla"}, "created_at": "2024-03-05T08:00:00.000Z"})";
const char *const entryBase = R"({"created_by": {}, "created_at": "2024-03-05T08:00:00.000Z", "updated_at": "2024-03-05T08:00:00.000Z"})";
const char *const saleBase = R"({"cashier": {"id": 1}})";

const QList<Field> &fields()
{
    // Built once and shared by both slots; the data column stores an index into this table, so
    // each slot looks up the same entry for a given row.
    static const QList<Field> table = {
        {"Product amount", "{}", "amount", true, [](const Json &m) { return held(Product::fromJson(m).amount); }},
        {"Item amount", "{}", "amount", true, [](const Json &m) { return held(Item::fromJson(m).price); }},
        {"Item price", R"({"amount": "1.00"})", "price", true, [](const Json &m) { return held(Item::fromJson(m).price); }},
        {"Service amount", "{}", "amount", true, [](const Json &m) { return held(Service::fromJson(m).amount); }},
        {"Cashier start_amount", cashierBase, "start_amount", true, [](const Json &m) { return held(Cashier::fromJson(m).startAmount); }},
        {"Cashier total_amount", cashierBase, "total_amount", true, [](const Json &m) { return held(Cashier::fromJson(m).totalAmount); }},
        {"Cashier end_amount", cashierBase, "end_amount", true, [](const Json &m) { return held(Cashier::fromJson(m).endAmount); }},
        {"CheckCashier start_amount", "{}", "start_amount", true, [](const Json &m) { return held(CheckCashier::fromJson(m).startAmount); }},
        {"PositionCashier start_amount", positionBase, "start_amount", true, [](const Json &m) { return held(PositionCashier::fromJson(m).startAmount); }},
        {"PositionCashier outgoing", positionBase, "outgoing", true, [](const Json &m) { return held(PositionCashier::fromJson(m).outgoing); }},
        {"PositionCashier pickup", positionBase, "pickup", true, [](const Json &m) { return PositionCashier::fromJson(m).pickup; }},
        {"PositionCashier complement", positionBase, "complement", true, [](const Json &m) { return held(PositionCashier::fromJson(m).complement); }},
        {"PositionCashier end_amount", positionBase, "end_amount", true, [](const Json &m) { return PositionCashier::fromJson(m).endAmount; }},
        {"PositionCashier closing", positionBase, "closing", true, [](const Json &m) { return held(PositionCashier::fromJson(m).closing); }},
        {"PositionCashier deposit", positionBase, "deposit", true, [](const Json &m) { return PositionCashier::fromJson(m).deposit; }},
        {"EntriesCashier amount", registerEntryBase, "amount", true, [](const Json &m) { return EntriesCashier::fromJson(m).amount(); }},
        {"ComboComponent qty", "{}", "qty", true, [](const Json &m) { return held(ComboComponent::fromJson(m).qty); }},
        {"ComboComponent subtotal", "{}", "subtotal", true, [](const Json &m) { return held(ComboComponent::fromJson(m).subtotal); }},
        {"ComboComponent item price", "{}", "price", true, [](const Json &m) {
             // The component price sits in a nested item map, so the prepared map is wrapped under
             // "item".
             return held(ComboComponent::fromJson(Json{{"item", m}}).itemPrice);
         }},
        {"SaleItem qty", "{}", "qty", false, [](const Json &m) { return parsed(SaleItem::fromJson(m).quantity); }},
        {"SaleItem price", R"({"qty": "1"})", "price", false, [](const Json &m) { return parsed(SaleItem::fromJson(m).price); }},
        {"SaleItem subtotal", R"({"qty": "1"})", "subtotal", false, [](const Json &m) { return parsed(SaleItem::fromJson(m).subtotal); }},
        {"SaleItem discount", R"({"qty": "1"})", "discount", false, [](const Json &m) { return parsed(SaleItem::fromJson(m).discount); }},
        {"SalePayment amount", "{}", "amount", false, [](const Json &m) { return parsed(SalePayment::fromJson(m).amount()); }},
        {"Sale total", saleBase, "total", false, [](const Json &m) { return parsed(Sale::fromJson(m).total); }},
        {"Sale subtotal", saleBase, "subtotal", false, [](const Json &m) { return parsed(Sale::fromJson(m).subtotal); }},
        {"Sale discount", saleBase, "discount", false, [](const Json &m) { return parsed(Sale::fromJson(m).discount); }},
        {"Entries amount", entryBase, "amount", false, [](const Json &m) {
             const std::optional<double> amount = Entries::fromJson(m).amount();
             return amount ? parsed(*amount) : QStringLiteral("<none>");
         }},
    };
    return table;
}

} // namespace

class TestDecimalTextFields : public QObject
{
    Q_OBJECT
private slots:
    void numberInPlaceOfText_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // the value read, or <failure>

        struct Case
        {
            const char *value;
            const char *asText;
            const char *asNumber;
        };
        // Each case gives the JSON text inserted and the result expected from text-keeping and
        // parsing fields. For example, 10.0 is kept as "10.0" but parsed to "10", and the string
        // "12.50" is kept as "12.50" but parsed to "12.5". Booleans, maps and arrays fail for
        // every field.
        const Case cases[] = {
            {"10", "10", "10"},
            {"0", "0", "0"},
            {"-3", "-3", "-3"},
            {"19.9", "19.9", "19.9"},
            {"10.0", "10.0", "10"},
            {"0.35", "0.35", "0.35"},
            {"123456.78", "123456.78", "123456.78"},
            {R"("12.50")", "12.50", "12.5"},
            {"true", "<failure>", "<failure>"},
            {"{}", "<failure>", "<failure>"},
            {"[10]", "<failure>", "<failure>"},
        };
        for (int i = 0; i < fields().size(); ++i) {
            const Field &field = fields().at(i);
            for (const Case &c : cases) {
                // Row names join the field name and the raw value, for example "Sale total 19.9".
                QTest::addRow("%s %s", field.name, c.value)
                    << i << QString::fromLatin1(c.value)
                    << QString::fromLatin1(field.keepsText ? c.asText : c.asNumber);
            }
        }
    }

    void numberInPlaceOfText()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const Field &f = fields().at(field);
        Json map = Json::parse(f.base);
        // operator[] replaces the key if the base already has it, or adds it.
        map[f.key] = Json::parse(value.toStdString());
        QString got;
        // Only ModelError is turned into "<failure>"; any other exception escapes and fails the
        // row.
        try {
            got = f.read(map);
        } catch (const ModelError &) {
            got = QStringLiteral("<failure>");
        }
        QCOMPARE(got, expected);
    }

    // The catalogue, the sales and the register lists keep every record when the
    // server sends whole numbers.
    void listsWithWholeNumbersSurvive()
    {
        const QList<Item> items = itensFromJsonArray(Json::parse(R"([
            {"id": 1, "amount": "19.90"}, {"id": 2, "amount": 10}, {"id": 3, "price": 5},
            {"id": 4, "type": "Combo", "amount": 70, "items": [{"qty": 1, "subtotal": 40, "item": {"id": 2, "price": 40}}]}])"));
        // None of the four entries is dropped, including a combo whose amount and component fields
        // are whole numbers.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(1).price, QStringLiteral("10"));
        // The nested component subtotal of 40 is held as the text "40".
        QCOMPARE(items.at(3).items->at(0).subtotal, QStringLiteral("40"));

        const QList<Sale> sales = salesFromJsonArray(Json::parse(R"([
            {"cashier": {"id": 1}, "total": 20, "sale_items": [{"qty": 2, "price": 10, "subtotal": 20, "discount": 0}],
             "sale_payments": [{"amount": 20, "payment_method_id": 1}]}])"));
        QCOMPARE(sales.size(), 1);
        // Numeric qty and amount on a sale are read straight into doubles.
        QCOMPARE(sales.at(0).saleItems.at(0).quantity, 2.0);
        QCOMPARE(sales.at(0).salePayments.at(0).amount(), 20.0);

        const QList<PositionCashier> positions = positionFromJsonArray(Json::parse(R"([
            {"opened_by": {"name": "Carla"}, "start_amount": 100, "outgoing": 0, "pickup": 10.5,
             "payments": [{"id": 1, "name": "Dinheiro", "total": 300}]}])"));
        QCOMPARE(positions.size(), 1);
        QCOMPARE(positions.at(0).startAmount, QStringLiteral("100"));
        // A pickup sent as 10.5 is held as the text "10.5", and a payment total of 300 as "300".
        QCOMPARE(positions.at(0).pickup, QStringLiteral("10.5"));
        QCOMPARE(positions.at(0).payments.at(0).total, QStringLiteral("300"));
    }
};

PDV_TEST_GUILESS_MAIN(TestDecimalTextFields)
#include "tst_decimal_text_fields.moc"
