/*
 * Checks JsonParse::parse against the nlohmann library's own parser. Accepted text must dump the
 * same as the library's result. Refused text must come back discarded with a failure kind set.
 * Nesting is capped at JsonParse::kMaxDepth. ApiFrame must turn a too-deep 200 answer into a Shape
 * error and a too-deep 422 answer into a Messages error that keeps the status, and its key path
 * lookups must return references into the decoded document.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/json_parse.h"
#include "services/api_error.h"
#include "services/api_frame.h"
#include "support/test_registry.h"

namespace {

using Failure = JsonParse::Failure;

// depth levels of lists or of one-key objects around a number.
std::string nested(std::size_t depth, bool objects)
{
    // For example nested(2, false) gives [[1]] and nested(2, true) gives {"k":{"k":1}}; the
    // opening and closing marks always match in number.
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += objects ? "{\"k\":" : "[";
    text += '1';
    for (std::size_t i = 0; i < depth; ++i)
        text += objects ? '}' : ']';
    return text;
}

std::string manyKeys(int count)
{
    // Builds {"k0":0,"k1":1,...} with count distinct keys in increasing order; a count of 0 gives
    // {}.
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + '}';
}

ApiAnswer answerOf(int status, const std::string &body)
{
    // A JSON GET answer on the items list path; only the status and body vary between tests.
    ApiAnswer answer;
    answer.verb = "GET";
    answer.path = QStringLiteral("/private/v1/items/list");
    answer.status = status;
    answer.contentType = "application/json";
    answer.body = QByteArray::fromStdString(body);
    return answer;
}

} // namespace

class TestJsonParse : public QObject
{
    Q_OBJECT
private slots:
    void readsAsTheLibraryDoes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("kinds") << QByteArray(R"({"i":-3,"u":18446744073709551615,"r":150.0,"t":"a","b":true,"n":null})");
        QTest::newRow("key order kept") << QByteArray(R"({"z":1,"a":{"y":[],"b":{}},"m":[1,[2,[3]]]})");
        QTest::newRow("repeated key: first place, last value") << QByteArray(R"({"a":1,"b":2,"a":3})");
        QTest::newRow("repeated key in a large object")
            << QByteArray(R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,)"
                          R"("k10":10,"k11":11,"k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k3":"x","k16":"y","k17":17})");
        QTest::newRow("escapes and accents") << QByteArray("[\"Açaí \\u00e9 \\\"bom\\\"\\n\", \"\\ud83d\\ude00\"]");
        QTest::newRow("scalar root") << QByteArray(" 42 ");
        QTest::newRow("empty containers") << QByteArray(R"([{},[],{"":""}])");
    }
    void readsAsTheLibraryDoes()
    {
        QFETCH(QByteArray, text);
        // Seeded with a failure kind so the check below proves that parse writes None on success
        // rather than leaving the value untouched.
        Failure failure = Failure::TooDeep;
        const Json parsed = JsonParse::parse(text.toStdString(), &failure);
        QCOMPARE(failure, Failure::None);
        // Comparing dumps checks values, number kinds and key order together; the repeated-key
        // rows require the same first-place, last-value result the library gives.
        QCOMPARE(QString::fromStdString(parsed.dump()), QString::fromStdString(Json::parse(text.toStdString()).dump()));
    }

    void refusesWhatIsNotJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << QByteArray(R"({"a":[1,2)");
        QTest::newRow("trailing text") << QByteArray("{} x");
        QTest::newRow("number overflow") << QByteArray("[1e400]");
        QTest::newRow("bad UTF-8") << QByteArray("[\"\xff\"]");
        QTest::newRow("comment") << QByteArray("[1 /* c */]");
        QTest::newRow("unclosed deep") << QByteArray(20000, '[');
    }
    void refusesWhatIsNotJson()
    {
        QFETCH(QByteArray, text);
        // Seeded with None so that a refused text must set some other failure kind.
        Failure failure = Failure::None;
        QVERIFY(JsonParse::parse(text.toStdString(), &failure).is_discarded());
        QVERIFY(failure != Failure::None);
    }

    void boundsTheDepth_data()
    {
        QTest::addColumn<bool>("objects");
        QTest::newRow("lists") << false;
        QTest::newRow("objects") << true;
    }
    void boundsTheDepth()
    {
        QFETCH(bool, objects);
        Failure failure = Failure::Syntax;
        // The deepest allowed text must still parse and dump back to itself, while one level more,
        // or far more, must be refused as TooDeep.
        const Json deepest = JsonParse::parse(nested(JsonParse::kMaxDepth, objects), &failure);
        QCOMPARE(failure, Failure::None);
        QCOMPARE(QString::fromStdString(deepest.dump()), QString::fromStdString(nested(JsonParse::kMaxDepth, objects)));
        for (std::size_t depth : {JsonParse::kMaxDepth + 1, std::size_t(100000)}) {
            QVERIFY(JsonParse::parse(nested(depth, objects), &failure).is_discarded());
            QCOMPARE(failure, Failure::TooDeep);
        }
    }

    void readsAnObjectOfManyKeys()
    {
        constexpr int kKeys = 100000;
        std::string text = manyKeys(kKeys);
        // Turning the closing brace into a comma and appending a second k17 gives 100001 members
        // but 100000 distinct keys; k17 must stay in its first place, at index 17, with the last
        // value "again".
        text.back() = ',';
        text += R"("k17":"again"})";
        const Json parsed = JsonParse::parse(text);
        QVERIFY(parsed.is_object());
        QCOMPARE(parsed.size(), std::size_t(kKeys));
        int expected = 0;
        for (auto it = parsed.begin(); it != parsed.end(); ++it, ++expected) {
            if (it.key() != QStringLiteral("k%1").arg(expected).toStdString())
                QFAIL(qPrintable(QStringLiteral("key %1 out of place").arg(expected)));
        }
        QCOMPARE(parsed["k17"], Json("again"));
        QCOMPARE(parsed["k99999"], Json(99999));
    }

    void deepAnswerIsAShapeError_data()
    {
        QTest::addColumn<int>("depth");
        // The lists sit inside the content object, so kMaxDepth lists make kMaxDepth + 1 levels,
        // one over the limit.
        QTest::newRow("one level over") << int(JsonParse::kMaxDepth);
        QTest::newRow("far over") << 100000;
    }
    void deepAnswerIsAShapeError()
    {
        QFETCH(int, depth);
        const ApiAnswer answer = answerOf(200, "{\"content\":" + nested(std::size_t(depth), false) + "}");
        // Both decodings must turn the refusal into a Shape error that carries the answer's 200
        // status.
        for (ApiFrame::Decoding decoding : {ApiFrame::Decoding::Utf8, ApiFrame::Decoding::Declared}) {
            try {
                ApiFrame::decode(answer, decoding);
                QFAIL("a deep answer was read");
            } catch (const ApiError &error) {
                QCOMPARE(error.kind(), ApiError::Kind::Shape);
                QCOMPARE(error.status(), 200);
            }
        }
    }

    void deepErrorAnswerGivesTheStatus()
    {
        const ApiAnswer answer = answerOf(422, "{\"messages\":" + nested(100000, false) + "}");
        const ApiError error = ApiFrame::failure(answer, ApiError::Kind::Messages);
        QCOMPARE(error.kind(), ApiError::Kind::Messages);
        QCOMPARE(error.status(), 422);
        // The body can't be parsed, so the expected message is the status alone.
        QCOMPARE(error.message(), QStringLiteral("HTTP 422"));
    }

    void keyPathRefersIntoTheDocument()
    {
        const ApiAnswer answer = answerOf(200, R"({"content":{"list":[1,2]}})");
        const Json document = ApiFrame::decode(answer, ApiFrame::Decoding::Utf8);
        const Json &list = ApiFrame::listAt(answer, document, {"content", "list"});
        // Address equality requires listAt to return a reference into document rather than a copy;
        // a missing key must give null rather than throw.
        QCOMPARE(&list, &document["content"]["list"]);
        QVERIFY(ApiFrame::at(answer, document, {"content", "none"}).is_null());
    }
};

PDV_TEST_GUILESS_MAIN(TestJsonParse)
#include "tst_json_parse.moc"
