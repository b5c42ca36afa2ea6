/*
 * Checks the API client's request layer against a scripted fake back office. Each test builds a
 * BackOfficeFixture, scripts replies by verb and path, runs an ApiService coroutine to completion
 * with runTask, and then inspects the recorded requests, the outcome's value or ApiError, and the
 * local store. operation() and routeOf() share one set of names, so a data row can pick any
 * endpoint, call it and script its route. The tests cover headers, cookies, query and body text,
 * number and date formatting, error kinds per endpoint, charset decoding, malformed answers,
 * transport failures, allowed base URLs, redirects and timeouts.
 */
#include <QtTest>

#include <functional>

#include <nlohmann/json.hpp>

#include "app/models/itens.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/api_service.h"
#include "services/request_text.h"
#include "support/back_office_fixture.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

using Kind = ApiError::Kind;

// Shortens the client's timeouts for one test and gives back the 30 s after it.
struct RequestFrameTimeout
{
    // Sets the client-wide transfer timeout, which every later request in the process uses until
    // the destructor runs.
    explicit RequestFrameTimeout(int ms) { ApiFrame::setTransferTimeout(std::chrono::milliseconds(ms)); }
    // Restores the fixed 30000 ms rather than whatever was set before, so the timeout tests first
    // check that this default is back in place.
    ~RequestFrameTimeout() { ApiFrame::setTransferTimeout(std::chrono::milliseconds(30000)); }
    // Copying is removed so that only one object ever resets the shared timeout.
    RequestFrameTimeout(const RequestFrameTimeout &) = delete;
    RequestFrameTimeout &operator=(const RequestFrameTimeout &) = delete;
};
using Call = std::function<QCoro::Task<bool>()>;

// Operations by name, each ending with true when it succeeds.
Call operation(const QString &name)
{
    // Built once on first use. Endpoints that return data are wrapped to co_await the call and
    // co_return true, so every entry has the same Call type; a failure still reaches the caller
    // through the task's error and not through the bool.
    static const QHash<QString, Call> operations = {
        {"forgetPassword", [] { return ApiService::forgetPassword(QStringLiteral("a@b.c")); }},
        {"changePassword", [] { return ApiService::changePassword(QStringLiteral("old"), QStringLiteral("new")); }},
        {"postChangeCompany", [] { return ApiService::postChangeCompany(5); }},
        {"getProfessionals", []() -> QCoro::Task<bool> { co_await ApiService::getProfessionals(); co_return true; }},
        {"getItens", []() -> QCoro::Task<bool> { co_await ApiService::getItens(); co_return true; }},
        {"getSale", []() -> QCoro::Task<bool> { co_await ApiService::getSale(4); co_return true; }},
        {"saleShow", []() -> QCoro::Task<bool> { co_await ApiService::saleShow(4); co_return true; }},
        {"cancelSale", [] { Sale sale; sale.id = 4; return ApiService::cancelSale(sale, QStringLiteral("x")); }},
        {"sendEmailNFE", [] { return ApiService::sendEmailNFE(4, QStringLiteral("a@b.c")); }},
        {"signin", [] { return ApiService::signin(QStringLiteral("a@b.c"), QStringLiteral("pw")); }},
    };
    // An unknown name yields an empty std::function, and calling it throws std::bad_function_call,
    // so each name must match an entry here and in routeOf.
    return operations.value(name);
}

// Holds pointers to string literals, which live for the whole run, so the route table can hold
// them without copies.
struct Route {
    const char *verb;
    const char *path;
};

Route routeOf(const QString &name)
{
    // The paths carry the fixed id 4 and the fixed company 5 that operation() passes. getSale and
    // saleShow hit the same path, which lets errorKinds show that one endpoint can map to
    // different error kinds.
    static const QHash<QString, Route> routes = {
        {"forgetPassword", {"POST", "/auth/v1/authentications/forgot_password"}},
        {"changePassword", {"POST", "/private/v1/users/change_password"}},
        {"postChangeCompany", {"POST", "/private/v1/users/change_company"}},
        {"getProfessionals", {"GET", "/private/v1/users/list"}},
        {"getItens", {"GET", "/private/v1/items/list"}},
        {"getSale", {"GET", "/private/v1/sales/4"}},
        {"saleShow", {"GET", "/private/v1/sales/4"}},
        {"cancelSale", {"DELETE", "/private/v1/pos/4"}},
        {"sendEmailNFE", {"GET", "/private/v1/nfces/print"}},
        {"signin", {"POST", "/auth/v1/signin"}},
    };
    // An unknown name gives a value-initialised Route whose verb and path are null pointers.
    return routes.value(name);
}

} // namespace

// Registers the enum with Qt's metatype system so that addColumn<ApiError::Kind> and QFETCH can
// carry it through the test data table.
Q_DECLARE_METATYPE(ApiError::Kind)

class TestRequestFrame : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs what is in the store with the header text expected on the wire. An empty
    // store is sent as the literal text null, and the token goes out exactly as stored, with no
    // Bearer prefix added.
    void headersFollowTheStore_data()
    {
        QTest::addColumn<QString>("companyId");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("sentCompany");
        QTest::addColumn<QByteArray>("sentToken");
        QTest::newRow("fresh store") << "" << "" << QByteArray("null") << QByteArray("null");
        QTest::newRow("signed in") << "12" << "abc.def" << QByteArray("12") << QByteArray("abc.def");
        QTest::newRow("token kept as is") << "3" << "Bearer x y" << QByteArray("3") << QByteArray("Bearer x y");
    }
    void headersFollowTheStore()
    {
        QFETCH(QString, companyId);
        QFETCH(QString, token);
        QFETCH(QByteArray, sentCompany);
        QFETCH(QByteArray, sentToken);
        BackOfficeFixture fixture;
        // Keys are written only for non-empty row values, so the "fresh store" row leaves both
        // unset. The company id is stored as a number and the token as text, matching how sign-in
        // writes them.
        if (!companyId.isEmpty())
            LocalStore::instance().write(QStringLiteral("companyId"), companyId.toLongLong());
        if (!token.isEmpty())
            LocalStore::instance().write(QStringLiteral("authToken"), token.toStdString());
        fixture.server().onJson("GET", "/private/v1/items/list", 200, {{"content", Json::array()}});
        fixture.server().onJson("POST", "/auth/v1/authentications/forgot_password", 201, Json::object());

        // One GET and one POST are sent, because the two verbs get different Content-Type headers.
        QVERIFY(runTask(ApiService::getItens()).succeeded());
        QVERIFY(runTask(ApiService::forgetPassword(QStringLiteral("a@b.c"))).succeeded());

        // runTask finishes each call before the next one starts, so index 0 is the GET and index 1
        // is the POST.
        QCOMPARE(fixture.server().requests().size(), 2);
        const auto get = fixture.server().requests()[0];
        const auto post = fixture.server().requests()[1];
        QCOMPARE(get.header("Content-Type"), QByteArray("application/json"));
        // Only requests with a body add the charset parameter to the content type.
        QCOMPARE(post.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        for (const auto &request : {get, post}) {
            QCOMPARE(request.header("X-Origin"), QByteArray("PDV_DESKTOP"));
            QCOMPARE(request.header("X-Company-Id"), sentCompany);
            QCOMPARE(request.header("Authorization"), sentToken);
            QVERIFY(!request.hasHeader("Cookie"));
        }
        QVERIFY(get.body.isEmpty());
        // A bodiless GET passes whether it omits Content-Length or sends it as 0.
        QVERIFY(!get.hasHeader("Content-Length") || get.header("Content-Length") == "0");

        // authHeader() builds the same header list without sending a request. Positions 2 and 3
        // are fixed: the company id comes before the token, and there are four pairs in all.
        const auto headers = ApiService::authHeader();
        QCOMPARE(headers.size(), 4);
        QCOMPARE(headers[2], qMakePair(QByteArray("X-Company-Id"), sentCompany));
        QCOMPARE(headers[3], qMakePair(QByteArray("Authorization"), sentToken));
    }

    void cookiesAreNeitherKeptNorSent()
    {
        BackOfficeFixture fixture;
        // The first reply sets a cookie. The same scripted reply answers the second call, whose
        // request must not echo it back.
        FakeBackOffice::Reply first = FakeBackOffice::Reply::with(201, "{}");
        first.headers = {{"Set-Cookie", "session=abc; Path=/"}};
        fixture.server().on("POST", "/auth/v1/authentications/forgot_password", first);
        QVERIFY(runTask(ApiService::forgetPassword(QStringLiteral("a@b.c"))).succeeded());
        QVERIFY(runTask(ApiService::forgetPassword(QStringLiteral("a@b.c"))).succeeded());
        QVERIFY(!fixture.server().lastRequest().hasHeader("Cookie"));
    }

    // Every reserved character in a query value is percent-encoded. A space becomes %20, not '+'.
    // Accented letters go out as their UTF-8 bytes, and an empty value still sends the "search="
    // pair.
    void queryValuesReachTheServerUnchanged_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("rawQuery");
        QTest::newRow("empty") << "" << "search=";
        QTest::newRow("ampersand") << "a&b" << "search=a%26b";
        QTest::newRow("hash") << "#12" << "search=%2312";
        QTest::newRow("plus") << "1+1" << "search=1%2B1";
        QTest::newRow("equals") << "x=y" << "search=x%3Dy";
        QTest::newRow("blank") << "Ana Maria" << "search=Ana%20Maria";
        QTest::newRow("accents") << "Ação" << "search=A%C3%A7%C3%A3o";
        QTest::newRow("percent and question") << "50%?" << "search=50%25%3F";
    }
    void queryValuesReachTheServerUnchanged()
    {
        QFETCH(QString, search);
        QFETCH(QString, rawQuery);
        BackOfficeFixture fixture;
        fixture.server().onJson("GET", "/private/v1/items/list", 200, {{"content", Json::array()}});
        QVERIFY(runTask(ApiService::getItens(search)).succeeded());
        // The raw query is compared to pin the exact encoding, and the decoded value is compared
        // to prove the round trip returns the original text.
        QCOMPARE(fixture.server().lastRequest().query, rawQuery);
        QCOMPARE(fixture.server().lastRequest().queryValue("search"), search);
    }

    void realAndDateTimeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // RequestText::real always writes a decimal point, so a whole 150 becomes "150.0".
        // Otherwise it writes the shortest text that reads back to the same double, which is why
        // 0.1 + 0.2 keeps its trailing digits.
        QTest::newRow("whole") << RequestText::real(150) << "150.0";
        QTest::newRow("zero") << RequestText::real(0) << "0.0";
        QTest::newRow("fraction") << RequestText::real(12.5) << "12.5";
        QTest::newRow("shortest") << RequestText::real(0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("negative") << RequestText::real(-3) << "-3.0";
        QTest::newRow("cents") << RequestText::real(19.99) << "19.99";
        // The 7 ms fraction shows that milliseconds are padded to three digits, giving ".007".
        const QDateTime local(QDate(2024, 5, 1), QTime(14, 30, 0, 7));
        // Query form separates date and time with a space and adds no zone for local time. ISO
        // form uses 'T'. Both append 'Z' only for UTC values.
        QTest::newRow("local query") << RequestText::queryDateTime(local) << "2024-05-01 14:30:00.007";
        // The expected text is built from the same UTC conversion, so the row holds whatever the
        // machine's time zone is.
        QTest::newRow("utc query") << RequestText::queryDateTime(local.toUTC().addSecs(0).toTimeSpec(Qt::UTC))
                                   << local.toUTC().toString("yyyy-MM-dd HH:mm:ss.zzz") + "Z";
        QTest::newRow("local iso") << RequestText::isoDateTime(local) << "2024-05-01T14:30:00.007";
        QTest::newRow("utc iso") << RequestText::isoDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC))
                                 << "2024-01-02T03:04:05.000Z";
    }
    void realAndDateTimeTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // getSales(day) sends the same moment as both start_date and end_date, and leaves salesman_id
    // empty when no salesman is given. The space is sent as %20 and each ':' as %3A.
    void dateTimesAndRealsInQueries()
    {
        BackOfficeFixture fixture;
        fixture.server().onJson("GET", "/private/v1/sales/list", 200, {{"content", {{"sales", Json::array()}}}});
        const QDateTime day(QDate(2024, 5, 1), QTime(14, 30));
        QVERIFY(runTask(ApiService::getSales(day)).succeeded());
        QCOMPARE(fixture.server().lastRequest().query,
                 "start_date=2024-05-01%2014%3A30%3A00.000&end_date=2024-05-01%2014%3A30%3A00.000&salesman_id=");
        // A UTC moment keeps its 'Z' in the decoded query value, and salesman 9 goes out as plain
        // integer text.
        QVERIFY(runTask(ApiService::getSales(QDateTime(QDate(2024, 5, 1), QTime(3, 0), Qt::UTC), 9)).succeeded());
        QCOMPARE(fixture.server().lastRequest().queryValue("start_date"), "2024-05-01 03:00:00.000Z");
        QCOMPARE(fixture.server().lastRequest().queryValue("salesman_id"), "9");
    }

    void bodiesAreExactJsonText()
    {
        BackOfficeFixture fixture;
        fixture.server().onJson("POST", "/private/v1/pos", 201, {{"content", {{"id", 99}}}});
        const Json items = Json::array({{{"item_id", 5}, {"quantity", 2}, {"price", 75.0}}});
        const Json payments = Json::array({{{"payment_method_id", 1}, {"amount", 150.0}}});
        // The arguments are a missing customer, total 150, subtotal 150, discount 0, cashier 3 and
        // salesman 9. The missing customer is sent as null, the amounts 150 and 0 gain ".0", and
        // the ids and quantity stay integers.
        QVERIFY(runTask(ApiService::postSales(std::nullopt, 150, 150, 0, 3, 9, items, payments)).succeeded());
        // The whole body text is compared, so key order counts: it follows the text below, not
        // alphabetical order, and there is no whitespace between tokens.
        QCOMPARE(fixture.server().lastRequest().bodyText(),
                 QStringLiteral(R"({"customer_id":null,"total":150.0,"payment_condition":1,"subtotal":150.0,)"
                                R"("discount":0.0,"cashier_id":3,"salesman_id":9,)"
                                R"("sale_items":[{"item_id":5,"quantity":2,"price":75.0}],)"
                                R"("sale_payments":[{"payment_method_id":1,"amount":150.0}]})"));
        // The id from the created sale's reply is written to the store under "idXML".
        QCOMPARE(LocalStore::instance().read("idXML"), Json(99));

        fixture.server().onJson("POST", "/auth/v1/authentications/forgot_password", 201, Json::object());
        QVERIFY(runTask(ApiService::forgetPassword(QStringLiteral("zé@ação.com"))).succeeded());
        QCOMPARE(fixture.server().lastRequest().body, QStringLiteral(R"({"email":"zé@ação.com"})").toUtf8());
    }

    // Each endpoint maps a failure to its own ApiError kind. Messages carries the body's
    // "messages" field of any JSON type, or null when that field is missing or the body is not a
    // JSON object. Message reads "message" and ignores "messages". Forgot reads "error" and falls
    // back to a fixed English text. False carries false. Exception reads "messages" like Messages
    // but is a different kind. Success status is exact: 201 where 200 is expected is a failure,
    // and so is the reverse.
    void errorKinds_data()
    {
        QTest::addColumn<QString>("operationName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<ApiError::Kind>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("messages text") << "getProfessionals" << 401 << QByteArray(R"({"messages":"sem acesso"})")
                                       << Kind::Messages << R"("sem acesso")";
        QTest::newRow("messages list") << "getItens" << 422 << QByteArray(R"({"messages":["a","b"]})")
                                       << Kind::Messages << R"(["a","b"])";
        QTest::newRow("messages object") << "postChangeCompany" << 500 << QByteArray(R"({"messages":{"x":1}})")
                                         << Kind::Messages << R"({"x":1})";
        QTest::newRow("no messages") << "getItens" << 500 << QByteArray(R"({"error":"x"})") << Kind::Messages
                                     << "null";
        QTest::newRow("null messages") << "getItens" << 500 << QByteArray(R"({"messages":null})") << Kind::Messages
                                       << "null";
        QTest::newRow("failure not JSON") << "getItens" << 502 << QByteArray("<html>bad gateway</html>")
                                          << Kind::Messages << "null";
        QTest::newRow("failure is a list") << "getItens" << 400 << QByteArray("[1]") << Kind::Messages << "null";
        QTest::newRow("message") << "changePassword" << 400
                                 << QByteArray(R"({"message":"senha errada","messages":"no"})") << Kind::Message
                                 << R"("senha errada")";
        QTest::newRow("message absent") << "sendEmailNFE" << 400 << QByteArray(R"({"messages":"no"})")
                                        << Kind::Message << "null";
        QTest::newRow("forgot error") << "forgetPassword" << 404 << QByteArray(R"({"error":"não achei"})")
                                      << Kind::Forgot << R"("não achei")";
        QTest::newRow("forgot without error") << "forgetPassword" << 404 << QByteArray(R"({"messages":"x"})")
                                              << Kind::Forgot << R"("Unknown error occurred.")";
        QTest::newRow("forgot not JSON") << "forgetPassword" << 500 << QByteArray("oops") << Kind::Forgot
                                         << R"("Unknown error occurred.")";
        QTest::newRow("false") << "cancelSale" << 422 << QByteArray(R"({"messages":"x"})") << Kind::False
                               << "false";
        QTest::newRow("exception") << "saleShow" << 404 << QByteArray(R"({"messages":"não existe"})")
                                   << Kind::Exception << R"("não existe")";
        // getSale shares saleShow's route but reports the same body as Messages rather than
        // Exception, so the kind depends on the endpoint and not on the path.
        QTest::newRow("messages of the same endpoint") << "getSale" << 404
                                                       << QByteArray(R"({"messages":"não existe"})")
                                                       << Kind::Messages << R"("não existe")";
        QTest::newRow("sign-in refused") << "signin" << 401 << QByteArray(R"({"messages":"Email inválido"})")
                                         << Kind::Messages << R"("Email inválido")";
        // A 2xx status that is not the one the endpoint expects is still treated as a failure, and
        // the value is read from the body the usual way.
        QTest::newRow("201 for 200") << "getItens" << 201 << QByteArray(R"({"content":[]})") << Kind::Messages
                                     << "null";
        QTest::newRow("200 for 201") << "changePassword" << 200 << QByteArray(R"({"message":"ok"})")
                                     << Kind::Message << R"("ok")";
        QTest::newRow("sign-in 200 for 201") << "signin" << 200 << QByteArray(R"({"content":{}})")
                                             << Kind::Messages << "null";
    }
    void errorKinds()
    {
        QFETCH(QString, operationName);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(ApiError::Kind, kind);
        QFETCH(QString, value);
        BackOfficeFixture fixture;
        // A token is written first so that the last check can prove a failure, even a 401, leaves
        // it untouched.
        LocalStore::instance().write("authToken", "keep");
        const Route route = routeOf(operationName);
        fixture.server().on(route.verb, route.path, FakeBackOffice::Reply::with(status, body));

        const auto outcome = runTask(operation(operationName)());
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), kind);
        QCOMPARE(outcome.error->status(), status);
        // The value is dumped as compact JSON and compared with the row text, so a string value
        // keeps its quotes and an absent one reads "null".
        QCOMPARE(QString::fromStdString(outcome.error->value().dump()), value);
        // Exactly one request means no failure here triggers a retry.
        QCOMPARE(fixture.server().requests().size(), 1);
        QCOMPARE(LocalStore::instance().read("authToken"), Json("keep"));
    }

    // The same name is encoded once as UTF-8 and once as Latin-1. The body is decoded by the
    // charset in Content-Type: UTF-8 when no charset or no header is given, a quoted and
    // upper-case name is still recognised, and an unknown charset falls back to Latin-1.
    void declaredDecoding_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        const QString name = QStringLiteral("João Ação");
        const QByteArray json = R"({"content":[{"id":1,"name":"NAME"}]})";
        QByteArray utf8 = json;
        utf8.replace("NAME", name.toUtf8());
        QByteArray latin1 = json;
        latin1.replace("NAME", name.toLatin1());
        QTest::newRow("utf-8 declared") << QByteArray("application/json; charset=utf-8") << utf8 << name;
        QTest::newRow("no charset takes utf-8") << QByteArray("application/json") << utf8 << name;
        QTest::newRow("no content type") << QByteArray() << utf8 << name;
        QTest::newRow("latin-1 declared") << QByteArray("application/json; charset=ISO-8859-1") << latin1 << name;
        QTest::newRow("quoted charset") << QByteArray("application/json;charset=\"UTF-8\"") << utf8 << name;
        QTest::newRow("unknown charset reads latin-1") << QByteArray("application/json; charset=x-unknown")
                                                      << latin1 << name;
    }
    void declaredDecoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        BackOfficeFixture fixture;
        fixture.server().on("GET", "/private/v1/users/list", FakeBackOffice::Reply::with(200, body, contentType));
        const auto outcome = runTask(ApiService::getProfessionals());
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.value->size(), 1);
        // The decoded name must match exactly, which fails if the bytes were read with the wrong
        // charset.
        QCOMPARE(outcome.value->first().name, std::optional<QString>(name));
    }

    // Unlike getProfessionals above, getItens must fail even though the reply declares ISO-8859-1,
    // so this endpoint reads the body as UTF-8 and a Latin-1 byte for an accented letter makes it
    // a Shape error.
    void utf8DecodingRejectsOtherBytes()
    {
        BackOfficeFixture fixture;
        QByteArray body = R"({"content":[{"id":1,"name":"NAME"}]})";
        body.replace("NAME", QStringLiteral("João").toLatin1());
        fixture.server().on("GET", "/private/v1/items/list", FakeBackOffice::Reply::with(200, body, "application/json; charset=ISO-8859-1"));
        const auto outcome = runTask(ApiService::getItens());
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), Kind::Shape);
    }

    // Each row is a success status with a body that breaks the expected form. The rows include bad
    // JSON, an empty body, wrong container kinds, an id as text, numbers that overflow a double or
    // a 64-bit integer, a total given as text, an object where a token text is expected, and
    // nesting up to 100000 levels. All of them must end as a Shape error rather than a crash.
    void malformedSuccessIsAShapeError_data()
    {
        QTest::addColumn<QString>("operationName");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << "getItens" << QByteArray("<html>");
        QTest::newRow("empty body") << "getItens" << QByteArray();
        QTest::newRow("truncated") << "getItens" << QByteArray(R"({"content":[{"id":1)");
        QTest::newRow("body is a list") << "getItens" << QByteArray("[]");
        QTest::newRow("no content") << "getItens" << QByteArray("{}");
        QTest::newRow("content is an object") << "getItens" << QByteArray(R"({"content":{"id":1}})");
        QTest::newRow("element not a map") << "getItens" << QByteArray(R"({"content":[1]})");
        QTest::newRow("wrong kind") << "getProfessionals" << QByteArray(R"({"content":[{"id":"7"}]})");
        QTest::newRow("huge number") << "getProfessionals" << QByteArray(R"({"content":[{"id":1e400}]})");
        QTest::newRow("huge integer") << "getProfessionals"
                                      << QByteArray(R"({"content":[{"id":123456789012345678901234567890}]})");
        QTest::newRow("sale content a list") << "getSale" << QByteArray(R"({"content":[]})");
        QTest::newRow("sale nan total") << "getSale" << QByteArray(R"({"content":{"id":4,"total":"nan","cashier":{"id":1}}})");
        QTest::newRow("token not text") << "postChangeCompany" << QByteArray(R"({"content":{"token":"x"}})");
        QTest::newRow("deep nesting") << "getItens" << QByteArray(20000, '[');
        QTest::newRow("deep well-formed nesting")
            << "getItens" << "{\"content\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    }
    void malformedSuccessIsAShapeError()
    {
        QFETCH(QString, operationName);
        QFETCH(QByteArray, body);
        BackOfficeFixture fixture;
        const Route route = routeOf(operationName);
        // Uses the success status for the verb, 201 for POST and 200 for GET, so that only the
        // body is wrong and the error keeps that status.
        const int expected = QByteArray(route.verb) == "POST" ? 201 : 200;
        fixture.server().on(route.verb, route.path, FakeBackOffice::Reply::with(expected, body));
        const auto outcome = runTask(operation(operationName)());
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), Kind::Shape);
        QCOMPARE(outcome.error->status(), expected);
        // postChangeCompany's malformed answer must not leave a token behind in the store.
        QVERIFY(LocalStore::instance().read("authToken").is_null());
    }

    void transportFailures_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("closeWithoutAnswer");
        QTest::addColumn<bool>("reachesServer");
        // The empty base keeps the fixture's server, which accepts the connection and closes it,
        // so the request arrives but gets no answer. "-" clears the base entirely. The other rows
        // use bases that are refused before sending or that reach nothing, so the fixture server
        // sees no request.
        QTest::newRow("connection closed") << "" << true << true;
        QTest::newRow("nothing listening") << "http://127.0.0.1:1" << false << false;
        QTest::newRow("plain http elsewhere") << "http://example.com" << false << false;
        QTest::newRow("plain http private net") << "http://192.168.0.10:8080" << false << false;
        QTest::newRow("no scheme") << "127.0.0.1:8080" << false << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << false << false;
        QTest::newRow("empty") << "-" << false << false;
    }
    void transportFailures()
    {
        QFETCH(QString, base);
        QFETCH(bool, closeWithoutAnswer);
        QFETCH(bool, reachesServer);
        BackOfficeFixture fixture;
        // The base URL is changed after the fixture is built, so it overrides the address the
        // fixture set.
        if (base == "-")
            Settings::instance().apiBaseUrl.clear();
        else if (!base.isEmpty())
            Settings::instance().apiBaseUrl = base;
        FakeBackOffice::Reply closing;
        closing.closeWithoutAnswer = closeWithoutAnswer;
        fixture.server().on("GET", "/private/v1/items/list", closing);
        const auto outcome = runTask(ApiService::getItens());
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), Kind::Transport);
        // Transport errors carry status 0 because no HTTP answer was read.
        QCOMPARE(outcome.error->status(), 0);
        QCOMPARE(fixture.server().requests().isEmpty(), !reachesServer);
    }

    // https is allowed for any host. Plain http is allowed only for loopback: the whole 127.x
    // range, the exact host localhost, and [::1]. The host is parsed as a URL, so a userinfo part
    // before '@' or a localhost prefix on another domain does not count as loopback.
    void allowedBases_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.example.com" << true;
        QTest::newRow("https with port") << "https://api.example.com:8443" << true;
        QTest::newRow("loopback v4") << "http://127.0.0.1:8787" << true;
        QTest::newRow("loopback range") << "http://127.5.6.7" << true;
        QTest::newRow("localhost") << "http://localhost:3000" << true;
        QTest::newRow("loopback v6") << "http://[::1]:3000" << true;
        QTest::newRow("http remote") << "http://api.example.com" << false;
        QTest::newRow("localhost lookalike") << "http://localhost.example.com" << false;
        QTest::newRow("userinfo trick") << "http://127.0.0.1@example.com" << false;
    }
    void allowedBases()
    {
        QFETCH(QString, base);
        QFETCH(bool, allowed);
        QCOMPARE(ApiFrame::allowedBase(base), allowed);
    }

    void redirectsStayOnTheSameOrigin()
    {
        BackOfficeFixture fixture;
        FakeBackOffice elsewhere;
        elsewhere.onJson("GET", "/private/v1/items/list", 200, {{"content", Json::array()}});
        // The first redirect points to another server. The client must refuse it with a non-Shape
        // error, and the other server must receive nothing.
        FakeBackOffice::Reply away = FakeBackOffice::Reply::with(302, "");
        away.headers = {{"Location", elsewhere.baseUrl().toUtf8() + "/private/v1/items/list?search="}};
        fixture.server().on("GET", "/private/v1/items/list", away);
        const auto refused = runTask(ApiService::getItens());
        QVERIFY(refused.error.has_value());
        QVERIFY(refused.error->kind() != ApiError::Kind::Shape);
        QVERIFY(elsewhere.requests().isEmpty());

        // clearScript drops the earlier reply so that the same path can be rescripted with a
        // redirect to a relative path on the same origin.
        fixture.server().clearScript();
        FakeBackOffice::Reply moved = FakeBackOffice::Reply::with(302, "");
        moved.headers = {{"Location", "/private/v1/products/list"}};
        fixture.server().on("GET", "/private/v1/items/list", moved);
        fixture.server().onJson("GET", "/private/v1/products/list", 200, {{"content", Json::array({{{"id", 3}}})}});
        const auto followed = runTask(ApiService::getItens());
        // The relative redirect is followed, and the result comes from the new path's single item.
        QVERIFY(followed.succeeded());
        QCOMPARE(followed.value->size(), 1);
    }

    void slowAnswerStillArrives()
    {
        BackOfficeFixture fixture;
        // A 300 ms delay is well inside the default 30 s timeout. changePassword expects 201,
        // which the reply gives.
        FakeBackOffice::Reply slow = FakeBackOffice::Reply::with(201, "{}");
        slow.delayMs = 300;
        fixture.server().on("POST", "/private/v1/users/change_password", slow);
        QVERIFY(runTask(ApiService::changePassword("a", "b")).succeeded());
    }

    void silentServerFailsAfterTheTimeout_data()
    {
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("delayMs"); // -1: never answers
        QTest::addColumn<bool>("succeeds");
        // -1 means the server never answers. In the first two rows the reply comes after the
        // timeout or never comes, so the request fails. In the last row the 200 ms delay is inside
        // a 3 s timeout.
        QTest::newRow("never answers") << 300 << -1 << false;
        QTest::newRow("answers too late") << 300 << 3000 << false;
        QTest::newRow("answers in time") << 3000 << 200 << true;
    }
    void silentServerFailsAfterTheTimeout()
    {
        QFETCH(int, timeoutMs);
        QFETCH(int, delayMs);
        QFETCH(bool, succeeds);
        // Proves the previous row's guard restored the default before this row changes it again.
        QCOMPARE(ApiFrame::transferTimeout(), std::chrono::milliseconds(30000));
        const RequestFrameTimeout guard(timeoutMs);
        BackOfficeFixture fixture;
        FakeBackOffice::Reply late = FakeBackOffice::Reply::with(200, R"({"content":[]})");
        // A negative delay turns into neverAnswer, and the delay itself is clamped to 0 so it is
        // never negative.
        late.neverAnswer = delayMs < 0;
        late.delayMs = qMax(delayMs, 0);
        fixture.server().on("GET", "/private/v1/items/list", late);

        // Far shorter than the default timeout: only the one set here can end the request in time.
        const auto outcome = runTask(ApiService::getItens(), 5000);
        QVERIFY(outcome.finished);
        // One request means a timed-out call is not retried.
        QCOMPARE(fixture.server().requests().size(), 1);
        if (succeeds) {
            QVERIFY(outcome.succeeded());
            return;
        }
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), Kind::Transport);
        QCOMPARE(outcome.error->status(), 0);
        // The message names the configured timeout in milliseconds, so it changes with each row.
        QCOMPARE(outcome.error->message(), QStringLiteral("Network error: no answer within %1 ms").arg(timeoutMs));
    }

    // The timeout bounds the whole request too: an answer that keeps
    // arriving a byte at a time is cut when the time is up.
    void tricklingAnswerFailsAtTheDeadline_data()
    {
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("trickleMs");
        QTest::addColumn<bool>("succeeds");
        // The first row's answer takes longer than its 1 s timeout, while the second row's answer
        // ends within its 5 s timeout.
        QTest::newRow("outlasts the deadline") << 1000 << 100 << false;
        QTest::newRow("ends within the deadline") << 5000 << 20 << true;
    }
    void tricklingAnswerFailsAtTheDeadline()
    {
        QFETCH(int, timeoutMs);
        QFETCH(int, trickleMs);
        QFETCH(bool, succeeds);
        QCOMPARE(ApiFrame::transferTimeout(), std::chrono::milliseconds(30000));
        const RequestFrameTimeout guard(timeoutMs);
        BackOfficeFixture fixture;
        // 31 bytes: over 3 s at 100 ms a byte, under 1 s at 20 ms.
        FakeBackOffice::Reply trickle = FakeBackOffice::Reply::with(200, R"({"content":[{"id":5},{"id":6}]})");
        trickle.trickleMs = trickleMs;
        fixture.server().on("GET", "/private/v1/items/list", trickle);

        // The runner's 10 s limit lies above both rows' timeouts, so any failure comes from the
        // client's own deadline.
        const auto outcome = runTask(ApiService::getItens(), 10000);
        QVERIFY(outcome.finished);
        if (succeeds) {
            QVERIFY(outcome.succeeded());
            // The two items are those with ids 5 and 6 in the trickled body.
            QCOMPARE(outcome.value->size(), 2);
            return;
        }
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), Kind::Transport);
        QCOMPARE(outcome.error->status(), 0);
        QCOMPARE(outcome.error->message(), QStringLiteral("Network error: no answer within %1 ms").arg(timeoutMs));
    }

    void signoutSendsNothing()
    {
        BackOfficeFixture fixture;
        // Sign-out completes with true without contacting the back office at all.
        const auto outcome = runTask(ApiService::signout());
        QVERIFY(outcome.succeeded());
        QCOMPARE(*outcome.value, true);
        QVERIFY(fixture.server().requests().isEmpty());
    }
};

PDV_TEST_GUILESS_MAIN(TestRequestFrame)
#include "tst_request_frame.moc"
