#include <QtTest>
#include <nlohmann/json.hpp>

#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <variant>

#include "app/models/sale.h"
#include "platform/json_parse.h"
#include "services/api_list_reading.h"
#include "services/api_readings.h"
#include "services/api_routes.h"
#include "support/back_office_fixture.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

// The records of a list reading, or the message of the error it raised.
using ListReadingOutcome = std::variant<QList<Sale>, QString>;

ApiAnswer listAnswerOf(const QByteArray &body)
{
    ApiAnswer answer;
    answer.verb = "GET";
    answer.path = QStringLiteral("/private/v1/sales/list");
    answer.status = 200;
    answer.contentType = "application/json";
    answer.body = body;
    return answer;
}

// Parses the whole document and walks it: the reading the streamed one must match.
ListReadingOutcome readFromDocument(const QByteArray &body, const std::vector<std::string> &keys, bool ofRegister)
{
    const ApiAnswer answer = listAnswerOf(body);
    try {
        const Json document = ApiFrame::decode(answer, ApiFrame::Decoding::Utf8);
        const Json &list = ApiFrame::listAt(answer, ApiFrame::at(answer, document, keys), {});
        return ApiReadings::readRecords(answer, [&] {
            return ofRegister ? registerSalesFromJsonArray(list) : salesFromJsonArray(list);
        });
    } catch (const ApiError &error) {
        return error.message();
    }
}

ListReadingOutcome readStreamed(const QByteArray &body, const std::vector<std::string> &keys, bool ofRegister)
{
    const ApiAnswer answer = listAnswerOf(body);
    const std::string_view text(body.constData(), std::size_t(body.size()));
    try {
        return ApiListReading::records(answer, ofRegister ? ApiListReading::decode<Sale>(text, keys, registerSaleFromJson)
                                                          : ApiListReading::decode<Sale>(text, keys, Sale::fromJson));
    } catch (const ApiError &error) {
        return error.message();
    }
}

QByteArray saleText(int id, const char *total = R"("9.50")")
{
    return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"status":"DONE","total":)" + total
           + R"(,"cashier":{"id":3},"customer":{"id":5,"short_name":"Ana"},)"
             R"("sale_items":[{"id":1,"qty":"2.000","price":"4.75","item_type":"Product","measurement_id":"UN"}],)"
             R"("sale_payments":[{"id":2,"amount":"9.50","payment_method_name":"Dinheiro"}]})";
}

QByteArray nestedLists(int depth)
{
    return QByteArray(depth, '[') + '1' + QByteArray(depth, ']');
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
        QTest::addColumn<bool>("ofRegister");
        QTest::addColumn<bool>("listed");

        const QByteArray one = saleText(1);
        const QByteArray two = saleText(2);
        const QByteArray sales = '[' + one + ',' + two + ']';
        const auto inContent = [](const QByteArray &value) { return R"({"content":{"sales":)" + value + "}}"; };

        QTest::newRow("list at a path") << inContent(sales) << "content.sales" << false << true;
        QTest::newRow("whole body") << sales << "" << false << true;
        QTest::newRow("empty list") << inContent("[]") << "content.sales" << false << true;
        QTest::newRow("siblings around the list")
            << QByteArray(R"({"meta":{"sales":[1],"n":[[{}]]},"content":{"total":3,"sales":)" + sales
                          + R"(,"more":{"sales":null}},"after":[]})")
            << "content.sales" << false << true;
        QTest::newRow("repeated list key: the last one")
            << QByteArray(R"({"content":{"sales":[1,2],"sales":)" + sales + "}}") << "content.sales" << false << true;
        QTest::newRow("repeated list key: a bad first one is replaced")
            << QByteArray(R"({"content":{"sales":[null],"sales":[)" + two + "]}}") << "content.sales" << false << true;
        QTest::newRow("repeated key in a sale: its last value")
            << QByteArray("[" + one.chopped(1) + R"(,"id":7,"total":"1.00"})" + "]") << "" << false << true;
        QTest::newRow("register: an unreadable total is kept")
            << QByteArray("[" + one + "," + saleText(3, R"("x")") + "]") << "" << true << true;

        QTest::newRow("not JSON") << QByteArray("<html>") << "content.sales" << false << false;
        QTest::newRow("cut short") << inContent(sales).chopped(3) << "content.sales" << false << false;
        QTest::newRow("text after the document") << sales + "x" << "" << false << false;
        QTest::newRow("too deep in a sale")
            << QByteArray("[" + one.chopped(1) + R"(,"x":)" + nestedLists(int(JsonParse::kMaxDepth)) + "}]") << ""
            << false << false;
        QTest::newRow("too deep beside the list")
            << QByteArray(R"({"x":)" + nestedLists(int(JsonParse::kMaxDepth)) + R"(,"content":{"sales":[]}})")
            << "content.sales" << false << false;
        QTest::newRow("body not an object") << sales << "content.sales" << false << false;
        QTest::newRow("content a list") << QByteArray(R"({"content":[]})") << "content.sales" << false << false;
        QTest::newRow("content a number") << QByteArray(R"({"content":1})") << "content.sales" << false << false;
        QTest::newRow("repeated content: the last has no list")
            << QByteArray(R"({"content":{"sales":)" + sales + R"(},"content":{}})") << "content.sales" << false << false;
        QTest::newRow("repeated list key: the last is not a list")
            << QByteArray(R"({"content":{"sales":)" + sales + R"(,"sales":{}}})") << "content.sales" << false << false;
        QTest::newRow("list absent") << QByteArray(R"({"content":{}})") << "content.sales" << false << false;
        QTest::newRow("list null") << inContent("null") << "content.sales" << false << false;
        QTest::newRow("list an object") << inContent("{}") << "content.sales" << false << false;
        QTest::newRow("bad second sale") << inContent('[' + one + R"(,{"id":"2","cashier":{"id":3}}])")
                                         << "content.sales" << false << false;
        QTest::newRow("a sale null") << inContent('[' + one + ",null]") << "content.sales" << false << false;
        QTest::newRow("register: a bad sale") << QByteArray("[" + one + R"(,{"cashier":1}])") << "" << true << false;
        QTest::newRow("bad sale before a syntax fault")
            << QByteArray(R"([{"id":"x"},)") << "" << false << false;
    }
    void readsAsTheParsedDocumentReads()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, keyPath);
        QFETCH(bool, ofRegister);
        QFETCH(bool, listed);
        std::vector<std::string> keys;
        for (const QString &key : keyPath.split(QLatin1Char('.'), Qt::SkipEmptyParts))
            keys.push_back(key.toStdString());

        const ListReadingOutcome expected = readFromDocument(body, keys, ofRegister);
        const ListReadingOutcome streamed = readStreamed(body, keys, ofRegister);
        QCOMPARE(std::holds_alternative<QList<Sale>>(expected), listed);
        if (listed) {
            QVERIFY(std::holds_alternative<QList<Sale>>(streamed));
            QCOMPARE(std::get<QList<Sale>>(streamed), std::get<QList<Sale>>(expected));
        } else {
            QVERIFY(std::holds_alternative<QString>(streamed));
            QCOMPARE(std::get<QString>(streamed), std::get<QString>(expected));
        }
    }

    // The decoding of a list that can be large keeps the GUI thread free.
    void decodesOffTheCallersThread()
    {
        BackOfficeFixture fixture;
        fixture.server().on("GET", "/private/v1/sales/list",
                            FakeBackOffice::Reply::with(200, R"({"content":{"sales":[{"id":1},{"id":2}]}})",
                                                        "application/json"));
        const auto decodedOnCaller = std::make_shared<std::atomic<int>>(0);
        QThread *caller = QThread::currentThread();
        const auto outcome = runTask(ApiListReading::call<qint64>(ApiRoute::sales, {}, [decodedOnCaller, caller](const Json &sale) {
            if (QThread::currentThread() == caller)
                ++*decodedOnCaller;
            return sale.at("id").get<qint64>();
        }));
        QVERIFY(outcome.succeeded());
        QCOMPARE(*outcome.value, QList<qint64>({1, 2}));
        QCOMPARE(decodedOnCaller->load(), 0);
    }
};

PDV_TEST_MAIN(TestListReading)
#include "tst_list_reading.moc"
