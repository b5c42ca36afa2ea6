/*
 * Checks that a list read as a stream, one element at a time, ends as a reading of the whole
 * parsed document would: the same records or the same error message, for sales, register sales and
 * each other list that can be large. JsonListStream's three readings, exact, from a copy and in
 * place with padding, must agree on outcome, walked keys and listed elements for each grammar case
 * and fault kind. Two slots run against a BackOfficeFixture server. One checks that a received
 * body keeps the sent bytes with kPadding spare bytes after it. The other checks that the element
 * reader never runs on the calling thread.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <variant>

#include "app/models/cashier.h"
#include "app/models/customers.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/itens.h"
#include "app/models/product.h"
#include "app/models/sale.h"
#include "platform/json_list_stream.h"
#include "platform/json_parse.h"
#include "services/api_list_reading.h"
#include "services/api_readings.h"
#include "services/api_routes.h"
#include "support/back_office_fixture.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

ApiAnswer listAnswerOf(const QByteArray &body)
{
    // Every answer here is a 200 JSON reply on the sales list path, so outcomes differ only by
    // body.
    ApiAnswer answer;
    answer.verb = "GET";
    answer.path = QStringLiteral("/private/v1/sales/list");
    answer.status = 200;
    answer.contentType = "application/json";
    answer.body = body;
    return answer;
}

// The records of a list reading, or the message of the error it raised.
template<typename T>
using ListReadingOutcome = std::variant<QList<T>, QString>;

// Parses the whole document and walks it: the reading the streamed one must match.
template<typename T, typename ReadList>
ListReadingOutcome<T> readFromDocument(const QByteArray &body, const std::vector<std::string> &keys,
                                       const ReadList &readList)
{
    const ApiAnswer answer = listAnswerOf(body);
    try {
        const Json document = ApiFrame::decode(answer, ApiFrame::Decoding::Utf8);
        // The value found at keys is passed to listAt with an empty path, so listAt's check for a
        // list applies to that value itself; with no keys that value is the whole document.
        const Json &list = ApiFrame::listAt(answer, ApiFrame::at(answer, document, keys), {});
        // readRecords is given the answer and a call that reads the list; an ApiError from
        // decoding, walking or reading a record is caught below and kept as the outcome's message.
        return ApiReadings::readRecords(answer, [&] { return readList(list); });
    } catch (const ApiError &error) {
        return error.message();
    }
}

template<typename T, typename Read>
ListReadingOutcome<T> readStreamed(const QByteArray &body, const std::vector<std::string> &keys, const Read &read)
{
    const ApiAnswer answer = listAnswerOf(body);
    // The view points at the body's own bytes, so the body must outlive the streamed reading,
    // which finishes before this function returns.
    const std::string_view text(body.constData(), std::size_t(body.size()));
    try {
        // decode<T> walks keys and applies read to each element; records turns that result into
        // the list, or raises an ApiError whose message the test compares with the document
        // reading's.
        return ApiListReading::records(answer, ApiListReading::decode<T>(text, keys, read));
    } catch (const ApiError &error) {
        return error.message();
    }
}

// How the two readings of one body compare.
struct ReadingsCompared {
    // Whether each reading gave records rather than an error message.
    bool listedFromDocument = false;
    bool listedStreamed = false;
    // True when both readings gave equal record lists or both gave the same message, since
    // std::variant compares the held alternative and then its value.
    bool sameOutcome = false;
    // The document reading's error message, left empty when it listed; printed when the outcomes
    // differ.
    QString fromDocument;
};

template<typename T, typename ReadList, typename Read>
ReadingsCompared compareReadings(const QByteArray &body, const std::vector<std::string> &keys,
                                 const ReadList &readList, const Read &read)
{
    const ListReadingOutcome<T> expected = readFromDocument<T>(body, keys, readList);
    const ListReadingOutcome<T> streamed = readStreamed<T>(body, keys, read);
    ReadingsCompared compared;
    compared.listedFromDocument = std::holds_alternative<QList<T>>(expected);
    compared.listedStreamed = std::holds_alternative<QList<T>>(streamed);
    compared.sameOutcome = expected == streamed;
    if (!compared.listedFromDocument)
        compared.fromDocument = std::get<QString>(expected);
    return compared;
}

// The lists that can be large, each read as a whole list and element by element.
ReadingsCompared compareListReadings(const QString &list, const QByteArray &body, const std::vector<std::string> &keys)
{
    // Register sales use their own array and element readers; any name not matched below falls
    // through to the plain sales readers.
    if (list == QLatin1String("register sales"))
        return compareReadings<Sale>(body, keys, registerSalesFromJsonArray, registerSaleFromJson);
    if (list == QLatin1String("products"))
        return compareReadings<Product>(body, keys, productsFromJsonArray, Product::fromJson);
    if (list == QLatin1String("items"))
        return compareReadings<Item>(body, keys, itensFromJsonArray, Item::fromJson);
    if (list == QLatin1String("customers"))
        return compareReadings<Customer>(body, keys, custumersFromJsonArray, Customer::fromJson);
    if (list == QLatin1String("entries"))
        return compareReadings<Entries>(body, keys, entriesFromJsonArray, Entries::fromJson);
    if (list == QLatin1String("register entries"))
        return compareReadings<EntriesCashier>(body, keys, entriesCashierFromJsonArray, EntriesCashier::fromJson);
    if (list == QLatin1String("registers"))
        return compareReadings<Cashier>(body, keys, cashiersFromJsonArray, Cashier::fromJson);
    return compareReadings<Sale>(body, keys, salesFromJsonArray, Sale::fromJson);
}

// Sale JSON with the given id. total is inserted as raw JSON text, so the default is the string
// "9.50" and saleText(3, R"("x")") gives a total that reads as text.
QByteArray saleText(int id, const char *total = R"("9.50")")
{
    return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"status":"DONE","total":)" + total
           + R"(,"cashier":{"id":3},"customer":{"id":5,"short_name":"Ana"},)"
             R"("sale_items":[{"id":1,"qty":"2.000","price":"4.75","item_type":"Product","measurement_id":"UN"}],)"
             R"("sale_payments":[{"id":2,"amount":"9.50","payment_method_name":"Dinheiro"}]})";
}

QByteArray nestedLists(int depth)
{
    // For example nestedLists(2) gives [[1]]: depth lists around one number.
    return QByteArray(depth, '[') + '1' + QByteArray(depth, ']');
}

// A list reading's outcome, the keys it walked and the elements it listed, as text.
struct StreamReading
{
    JsonListStream::Outcome outcome = JsonListStream::Outcome::Listed;
    QStringList walked;
    QStringList elements;
};

template<typename Read>
StreamReading streamReading(Read read)
{
    StreamReading reading;
    // The first callback restarts the reading and drops the elements collected so far, so the kept
    // elements come from the last pass; each element is stored as its dump text.
    const JsonListStream::Result result = read([&] { reading.elements.clear(); }, [&](Json &&element) {
        reading.elements.append(QString::fromStdString(element.dump()));
    });
    reading.outcome = result.outcome;
    for (const std::string &key : result.walked)
        reading.walked.append(QString::fromStdString(key));
    // Elements of a reading that didn't end Listed are dropped, so only listed readings are
    // compared element by element.
    if (reading.outcome != JsonListStream::Outcome::Listed)
        reading.elements.clear();
    return reading;
}

QByteArray repeatedMembers()
{
    // Forty members over twenty keys: k0 to k19 each appear twice, first with values 0 to 19 and
    // then with 20 to 39, followed by a final z; the object is the single element of a list.
    QByteArray members = "[{";
    for (int i = 0; i < 40; ++i)
        members += "\"k" + QByteArray::number(i % 20) + "\":" + QByteArray::number(i) + ',';
    return members + R"("z":null}])";
}

} // namespace

class TestListReading : public QObject
{
    Q_OBJECT
private slots:
    void readsAsTheParsedDocumentReads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("listed");

        const QByteArray one = saleText(1);
        const QByteArray two = saleText(2);
        const QByteArray sales = '[' + one + ',' + two + ']';
        // inContent(x) gives {"content":{"sales":x}}, matching the content.sales key path of most
        // rows.
        const auto inContent = [](const QByteArray &value) { return R"({"content":{"sales":)" + value + "}}"; };

        // Rows marked true must give records in both readings; the rest must give the same error
        // message in both.
        QTest::newRow("list at a path") << inContent(sales) << "content.sales" << "sales" << true;
        QTest::newRow("whole body") << sales << "" << "sales" << true;
        QTest::newRow("empty list") << inContent("[]") << "content.sales" << "sales" << true;
        // Keys named sales off the path, and values after the list, must not change which list is
        // read.
        QTest::newRow("siblings around the list")
            << QByteArray(R"({"meta":{"sales":[1],"n":[[{}]]},"content":{"total":3,"sales":)" + sales
                          + R"(,"more":{"sales":null}},"after":[]})")
            << "content.sales" << "sales" << true;
        // With the list key repeated, the last value is the one read, even when the first list
        // holds elements that aren't sales.
        QTest::newRow("repeated list key: the last one")
            << QByteArray(R"({"content":{"sales":[1,2],"sales":)" + sales + "}}") << "content.sales" << "sales" << true;
        QTest::newRow("repeated list key: a bad first one is replaced")
            << QByteArray(R"({"content":{"sales":[null],"sales":[)" + two + "]}}") << "content.sales" << "sales" << true;
        // chopped(1) drops the sale's closing brace so that a second id and total can be added
        // inside the same object.
        QTest::newRow("repeated key in a sale: its last value")
            << QByteArray("[" + one.chopped(1) + R"(,"id":7,"total":"1.00"})" + "]") << "" << "sales" << true;
        QTest::newRow("register: an unreadable total is kept")
            << QByteArray("[" + one + "," + saleText(3, R"("x")") + "]") << "" << "register sales" << true;

        QTest::newRow("not JSON") << QByteArray("<html>") << "content.sales" << "sales" << false;
        QTest::newRow("cut short") << inContent(sales).chopped(3) << "content.sales" << "sales" << false;
        QTest::newRow("text after the document") << sales + "x" << "" << "sales" << false;
        // Depth counts the outer list and the sale object, so kMaxDepth nested lists inside put
        // the innermost number two levels over the limit.
        QTest::newRow("too deep in a sale")
            << QByteArray("[" + one.chopped(1) + R"(,"x":)" + nestedLists(int(JsonParse::kMaxDepth)) + "}]") << ""
            << "sales" << false;
        // Here the deep value comes before the list and off its path, one level over, and it must
        // still fail the whole reading.
        QTest::newRow("too deep beside the list")
            << QByteArray(R"({"x":)" + nestedLists(int(JsonParse::kMaxDepth)) + R"(,"content":{"sales":[]}})")
            << "content.sales" << "sales" << false;
        QTest::newRow("body not an object") << sales << "content.sales" << "sales" << false;
        QTest::newRow("content a list") << QByteArray(R"({"content":[]})") << "content.sales" << "sales" << false;
        QTest::newRow("content a number") << QByteArray(R"({"content":1})") << "content.sales" << "sales" << false;
        // The second content replaces the first, so no sales list is left on the path.
        QTest::newRow("repeated content: the last has no list")
            << QByteArray(R"({"content":{"sales":)" + sales + R"(},"content":{}})") << "content.sales" << "sales" << false;
        // The last sales value is an object, so the list before it doesn't count.
        QTest::newRow("repeated list key: the last is not a list")
            << QByteArray(R"({"content":{"sales":)" + sales + R"(,"sales":{}}})") << "content.sales" << "sales" << false;
        QTest::newRow("list absent") << QByteArray(R"({"content":{}})") << "content.sales" << "sales" << false;
        QTest::newRow("list null") << inContent("null") << "content.sales" << "sales" << false;
        QTest::newRow("list an object") << inContent("{}") << "content.sales" << "sales" << false;
        QTest::newRow("bad second sale") << inContent('[' + one + R"(,{"id":"2","cashier":{"id":3}}])")
                                         << "content.sales" << "sales" << false;
        QTest::newRow("a sale null") << inContent('[' + one + ",null]") << "content.sales" << "sales" << false;
        QTest::newRow("register: a bad sale") << QByteArray("[" + one + R"(,{"cashier":1}])") << "" << "register sales" << false;
        // The only element fails to read as a sale and the text then ends with no closing bracket;
        // both readings must report the same message.
        QTest::newRow("bad sale before a syntax fault")
            << QByteArray(R"([{"id":"x"},)") << "" << "sales" << false;

        // The other lists that can be large, at their endpoints' key paths.
        const struct {
            const char *list;
            const char *keyPath;
            QByteArray first;
            QByteArray second;
        } lists[] = {
            {"products", "content", R"({"id":1,"name":"Xampu","amount":"12.50","available":3,"unit_id":"UN"})",
             R"({"id":2,"name":"Queijo","amount":19.9,"available":"0.5","capture_weight_on_scale":true})"},
            {"items", "content", R"({"id":1,"name":"Corte","price":"30.00","type":"Service","available":0})",
             R"({"id":2,"name":"Kit","price":"55.00","type":"Combo","items":[{"id":9,"qty":"1"}]})"},
            {"customers", "content.contacts",
             R"({"id":5,"short_name":"Ana","emails":[{"address":"ana@exemplo.com.br"}],"city":{"id":3}})",
             R"({"id":6,"short_name":"Bia","phones":[{"number":"11 99999-0000"}],"birthdate":null})"},
            {"entries", "content.entries",
             R"({"id":1,"amount":"10.00","operation":"IN","created_by":{"id":3,"name":"Ana"},)"
             R"("created_at":"2026-03-01T10:00:00.000Z","updated_at":"2026-03-01T10:00:00.000Z"})",
             R"({"id":2,"amount":2.5,"operation":"OUT","created_by":{"id":3},"due_date":"2026-03-02",)"
             R"("created_at":"2026-03-01T11:00:00.000Z","updated_at":"2026-03-01T11:30:00.000Z"})"},
            {"register entries", "content",
             R"({"id":1,"amount":"5.00","created_by":{"name":"Ana"},"created_at":"2026-03-01T10:00:00.000Z"})",
             R"({"id":2,"sale_id":8,"amount":7,"category":{"name":"Vendas"},"created_by":{"name":"Ana"},)"
             R"("is_sale":true,"created_at":"2026-03-01T12:00:00.000Z"})"},
            {"registers", "content.cashier",
             R"({"id":1,"created_at":"2026-03-01T08:00:00.000Z","updated_at":"2026-03-01T18:00:00.000Z",)"
             R"("start_amount":"100.00","opened_by_name":"Ana"})",
             R"({"id":2,"created_at":"2026-03-02T08:00:00.000Z","updated_at":"2026-03-02T08:00:00.000Z"})"},
        };
        // Each list gets the same six rows: two records, an empty list, a bad record, a null
        // record, a null list and text cut short.
        for (const auto &each : lists) {
            const QString keyPath = QString::fromLatin1(each.keyPath);
            const QString list = QString::fromLatin1(each.list);
            // The list wrapped in an object per key, innermost last.
            const auto inBody = [&keyPath](const QByteArray &elements) {
                QByteArray body = elements;
                const QStringList keys = keyPath.split(QLatin1Char('.'));
                // For "content.contacts" the loop wraps contacts first and content last, giving
                // {"content":{"contacts":[...]}}.
                for (auto key = keys.crbegin(); key != keys.crend(); ++key)
                    body = "{\"" + key->toLatin1() + "\":" + body + '}';
                return body;
            };
            // Returns the new row so values can be streamed into it; the list-name prefix keeps
            // the row names of different lists distinct.
            const auto row = [&list](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(list + QStringLiteral(": ") + QLatin1String(what)));
            };
            row("two records") << inBody('[' + each.first + ',' + each.second + ']') << keyPath << list << true;
            row("empty list") << inBody("[]") << keyPath << list << true;
            row("a bad record") << inBody('[' + each.first + R"(,{"id":"x"}])") << keyPath << list << false;
            row("a record null") << inBody('[' + each.first + ",null]") << keyPath << list << false;
            row("list null") << inBody("null") << keyPath << list << false;
            // The list is never closed, and chopped(1) then drops the last brace, so the text ends
            // inside the path's objects.
            row("cut short") << inBody('[' + each.first).chopped(1) << keyPath << list << false;
        }
    }
    void readsAsTheParsedDocumentReads()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, keyPath);
        QFETCH(QString, list);
        QFETCH(bool, listed);
        std::vector<std::string> keys;
        // SkipEmptyParts turns an empty keyPath into no keys, which means the whole body is the
        // list.
        for (const QString &key : keyPath.split(QLatin1Char('.'), Qt::SkipEmptyParts))
            keys.push_back(key.toStdString());

        const ReadingsCompared compared = compareListReadings(list, body, keys);
        QCOMPARE(compared.listedFromDocument, listed);
        QCOMPARE(compared.listedStreamed, listed);
        // On a mismatch, the document reading's message is printed; it is empty if that reading
        // listed.
        QVERIFY2(compared.sameOutcome, qPrintable(compared.fromDocument));
    }

    // The fast reading gives what nlohmann's reading of the same text gives, read
    // in place (with room after the text) or from a copy, down to each number's
    // kind and each fault's kind.
    void fastReadingReadsAsTheExactOne_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("keyPath");
        // Outcomes are stored as int in the data table and compared as int in the test.
        QTest::addColumn<int>("outcome");
        const auto row = [](const char *name, const QByteArray &body, const char *keyPath,
                            JsonListStream::Outcome outcome) {
            QTest::newRow(name) << body << QString::fromLatin1(keyPath) << int(outcome);
        };
        using O = JsonListStream::Outcome;
        const int deepest = int(JsonParse::kMaxDepth);
        // Dumps differ by number kind, so this row checks that integers at the edges of the signed
        // and unsigned 64-bit ranges, one just past the unsigned maximum, reals and a very long
        // integer all come out as the exact reading gives them.
        row("numbers of each kind",
            R"({"content":[0,-0,7,-7,18446744073709551615,18446744073709551616,-9223372036854775808,)"
            R"(-9223372036854775809,1.5,-0.0,1e3,1E-3,2.5e+2,0.1,123456789012345678901234567890]})",
            "content", O::Listed);
        // Reals too small or too large to hold must fail as Syntax in every reading.
        row("reals out of range", R"({"content":[1e-400,1e400]})", "content", O::Syntax);
        row("texts and escapes",
            "{\"content\":[\"\", \"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\", \"\\u00e9\\u20ac\\ud83d\\ude00\", \"\\u0000\", \"ção\"]}", "content",
            O::Listed);
        row("escaped keys", "{\"cont\\u0065nt\":[1],\"content\":[2]}", "content", O::Listed);
        row("repeated keys in an element", R"([{"a":1,"b":2,"a":3}])", "", O::Listed);
        row("many repeated keys in an element", repeatedMembers(), "", O::Listed);
        row("literals and white space", " \t\r\n[ true , false , null , { } , [ ] ]\n ", "", O::Listed);
        row("byte order mark", "\xEF\xBB\xBF[1]", "", O::Listed);
        // With no keys a scalar gives NoList; with keys, a scalar or null document gives NoObject
        // because there is no object to walk.
        row("a scalar document", "12", "", O::NoList);
        row("a scalar document on a path", R"("x")", "content", O::NoObject);
        row("a null document", "null", "content", O::NoObject);
        // Empty text, white space alone, a second document or anything after the first document
        // are all Syntax faults.
        row("empty text", "", "", O::Syntax);
        row("white space alone", "  \n", "", O::Syntax);
        row("a second document", "[1] [2]", "", O::Syntax);
        row("a word after the document", "[1] x", "", O::Syntax);
        row("a comma after the document", R"({"content":[]},)", "content", O::Syntax);
        row("numbers out of grammar", "[01]", "", O::Syntax);
        row("a point without digits", "[1.]", "", O::Syntax);
        row("a minus alone", R"({"content":[-]})", "content", O::Syntax);
        row("an exponent without digits", "[1e]", "", O::Syntax);
        row("a plus sign", "[+1]", "", O::Syntax);
        row("a number glued to a word", "[1x]", "", O::Syntax);
        row("a bad literal", "[nul]", "", O::Syntax);
        row("a literal glued to a word", "[truex]", "", O::Syntax);
        row("a trailing comma", "[1,]", "", O::Syntax);
        row("a leading comma", "[,1]", "", O::Syntax);
        row("a missing comma", "[1 2]", "", O::Syntax);
        row("a missing colon", R"({"content" []})", "content", O::Syntax);
        row("a trailing comma in an object", R"({"content":[],})", "content", O::Syntax);
        row("a key not a text", R"({content:[]})", "content", O::Syntax);
        row("a lone low surrogate", "[\"\\udc00\"]", "", O::Syntax);
        row("a high surrogate alone", "[\"\\ud800x\"]", "", O::Syntax);
        row("a bad escape", "[\"\\x\"]", "", O::Syntax);
        row("a control character in a text", "[\"a\x01\"]", "", O::Syntax);
        row("bad UTF-8 in a text", "[\"\xC3\x28\"]", "", O::Syntax);
        // A fault anywhere in the text counts, even in a key that isn't on the path.
        row("bad UTF-8 in a key off the path", "{\"\xFF\":1,\"content\":[]}", "content", O::Syntax);
        // (moc misreads a raw string with an odd number of quotes.)
        row("an unclosed text", "{\"content\":[\"abc]}", "content", O::Syntax);
        row("an unclosed list", R"({"content":[1,2)", "content", O::Syntax);
        row("a fault after the list", R"({"content":[1,2],"x":tru})", "content", O::Syntax);
        // The first fault in the text decides the outcome: the missing comma comes before the
        // over-deep list, so this row is Syntax, while the next row, with the deep list first, is
        // TooDeep.
        row("too deep after a fault", "[1 2," + nestedLists(deepest + 1) + ']', "", O::Syntax);
        row("a fault after too deep", '[' + nestedLists(deepest + 1) + ",\"\xFF\"]", "", O::TooDeep);
        // kMaxDepth nested lists are allowed and kMaxDepth + 1 are not.
        row("as deep as allowed", nestedLists(deepest), "", O::Listed);
        row("one level too deep", nestedLists(deepest + 1), "", O::TooDeep);
        // The x value is an object around kMaxDepth lists, one level over, and it fails even
        // though it is off the path.
        row("too deep off the path", R"({"x":)" + nestedLists(deepest) + R"(,"content":[]})", "content", O::TooDeep);
        // A list met on the way to the last key gives NoObject; an object where the list should be
        // gives NoList.
        row("the path through a list", R"({"content":[{"sales":[]}]})", "content.sales", O::NoObject);
        row("the list an object", R"({"content":{"sales":{}}})", "content.sales", O::NoList);
    }
    void fastReadingReadsAsTheExactOne()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, keyPath);
        QFETCH(int, outcome);
        std::vector<std::string> keys;
        for (const QString &key : keyPath.split(QLatin1Char('.'), Qt::SkipEmptyParts))
            keys.push_back(key.toStdString());
        const std::string_view text(body.constData(), std::size_t(body.size()));
        // padded holds a copy with at least kPadding spare bytes reserved after it; its capacity
        // is passed as the room the in-place reading may use.
        std::string padded(text);
        padded.reserve(padded.size() + JsonListStream::kPadding);

        // readExactly is the reference: the copy and in-place readings must match its outcome,
        // walked keys and elements.
        const StreamReading exact = streamReading([&](const auto &restart, const auto &element) {
            return JsonListStream::readExactly(text, keys, restart, element);
        });
        const StreamReading copied = streamReading([&](const auto &restart, const auto &element) {
            return JsonListStream::read(text, keys, restart, element);
        });
        const StreamReading inPlace = streamReading([&](const auto &restart, const auto &element) {
            return JsonListStream::read(std::string_view(padded), padded.capacity(), keys, restart, element);
        });
        QCOMPARE(int(exact.outcome), outcome);
        QCOMPARE(int(copied.outcome), outcome);
        QCOMPARE(int(inPlace.outcome), outcome);
        QCOMPARE(copied.walked, exact.walked);
        QCOMPARE(inPlace.walked, exact.walked);
        QCOMPARE(copied.elements, exact.elements);
        QCOMPARE(inPlace.elements, exact.elements);
    }

    // A body comes from the network with room after it for the fast reading,
    // which reads it in place, and with the bytes the server sent.
    void bodyHasRoomForTheFastReading()
    {
        // Four hundred sales make a body of many records, received from the fixture's fake server
        // through ApiFrame::send.
        BackOfficeFixture fixture;
        QByteArray sent = R"({"content":{"sales":[)" + saleText(1);
        for (int id = 2; id <= 400; ++id)
            sent += ',' + saleText(id);
        sent += "]}}";
        fixture.server().on("GET", "/private/v1/sales/list", FakeBackOffice::Reply::with(200, sent, "application/json"));
        const auto outcome = runTask(ApiFrame::send("GET", QStringLiteral("/private/v1/sales/list")));
        QVERIFY(outcome.succeeded());
        const QByteArray &body = outcome.value->body;
        QCOMPARE(body, sent);
        // readableBytes must report at least kPadding bytes of room past the body's size, which is
        // what the in-place JsonListStream::read uses.
        QVERIFY(ApiListReading::readableBytes(body) >= std::size_t(body.size()) + JsonListStream::kPadding);
    }

    // The decoding of a list that can be large keeps the GUI thread free.
    void decodesOffTheCallersThread()
    {
        BackOfficeFixture fixture;
        fixture.server().on("GET", "/private/v1/sales/list",
                            FakeBackOffice::Reply::with(200, R"({"content":{"sales":[{"id":1},{"id":2}]}})",
                                                        "application/json"));
        // The counter is atomic because the reader lambda may run on another thread, and it is
        // shared because the lambda is copied along with its captures.
        const auto decodedOnCaller = std::make_shared<std::atomic<int>>(0);
        QThread *caller = QThread::currentThread();
        // The reader counts the calls made on the caller's thread and returns each sale's id.
        const auto outcome = runTask(ApiListReading::call<qint64>(ApiRoute::sales, {}, [decodedOnCaller, caller](const Json &sale) {
            if (QThread::currentThread() == caller)
                ++*decodedOnCaller;
            return sale.at("id").get<qint64>();
        }));
        QVERIFY(outcome.succeeded());
        QCOMPARE(*outcome.value, QList<qint64>({1, 2}));
        // No element may be read on the caller's thread, while both ids still arrive in order.
        QCOMPARE(decodedOnCaller->load(), 0);
    }
};

PDV_TEST_MAIN(TestListReading)
#include "tst_list_reading.moc"
