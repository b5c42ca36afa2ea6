/*
 * Checks every ApiService operation against the fake back office, driven by one table of Endpoint
 * rows. A row gives the call, the exact request it must send, the reply the server gives, the
 * summary text its result must reduce to, how the reply's text is decoded, and the error kind any
 * other status raises. Four table tests cover the request shape, decoding of Latin-1 answers,
 * statuses other than the expected one, and the kind and value of a 422 error. A further test runs
 * the operations that do not read the body against HTML pages. Separate tests cover idXML storing,
 * the finance entry body and the register check.
 */
#include <QtTest>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/models/appointments.h"
#include "app/models/cashier.h"
#include "app/models/categories.h"
#include "app/models/channels.h"
#include "app/models/check_cashier.h"
#include "app/models/cities.h"
#include "app/models/company.h"
#include "app/models/credit.h"
#include "app/models/customer_details.h"
#include "app/models/customers.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/itens.h"
#include "app/models/mymaterial.h"
#include "app/models/payments_methods.h"
#include "app/models/position_cashier.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/sale_per_professional.h"
#include "app/models/services.h"
#include "app/models/state.h"
#include "platform/local_store.h"
#include "services/api_service.h"
#include "support/back_office_fixture.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

using Kind = ApiError::Kind;

// A short text of what an operation completed with, to compare in the table.
QString summary(bool value)
{
    return value ? "true" : "false";
}

QString summary(qint64 value)
{
    // Number results, such as the id a sale returns, are shown in decimal.
    return QString::number(value);
}

QString summary(const Json &value)
{
    // Object results are shown as compact JSON text, as in the row expecting {"result":"success"}.
    return QString::fromStdString(value.dump());
}

QString summary(const CustomerDetails &details)
{
    // Shows the customer's name, then the number of sales: a reply with one sale gives the name
    // followed by " 1".
    return QStringLiteral("%1 %2").arg(details.name).arg(details.sales.size());
}

template<typename T>
QString summary(const QList<T> &list)
{
    // Starts with the element count. Two elements with ids 7 and 8 give "2 #7"; an empty list
    // gives "0".
    QString text = QStringLiteral("%1").arg(list.size());
    // The requires expression checks at compile time whether T has a member id. Lists of types
    // without one, such as sales per professional, show the count alone, as in "2".
    if constexpr (requires(T t) { t.id; }) {
        if (!list.isEmpty() && list.first().id)
            text += QStringLiteral(" #%1").arg(*list.first().id);
    }
    return text;
}

QString summary(const Sale &sale)
{
    // A sale without an id shows -1.
    return QStringLiteral("sale #%1").arg(sale.id.value_or(-1));
}

template<typename T>
QCoro::Task<QString> summarised(QCoro::Task<T> task)
{
    // Awaits the operation and reduces its value to text. An exception from the operation leaves
    // this task unchanged, so runTask still sees the request's error.
    co_return summary(co_await std::move(task));
}

struct Endpoint {
    // Used both as the QTest row tag and as the lookup key in endpoint(). Since the lookup returns
    // the first match, names must be unique.
    const char *name;
    // Builds a new task on each call, so every test gets a fresh request.
    std::function<QCoro::Task<QString>()> call;
    const char *verb;
    // The path alone. The query string is compared separately, in the next field.
    const char *path;
    // The exact encoded query text: a space is %20, & is %26 and + is %2B. An operation without
    // parameters sends none.
    QString query;
    QString body;     // the exact request body; empty for none
    int status;       // what the server answers (the expected status)
    // The raw reply bytes. An empty answer means the server sends no body.
    QByteArray answer;
    QString result;
    // For "utf8" rows a Latin-1 reply must fail with a Shape error. For "declared" and "-" rows it
    // must still give the same summary.
    const char *decoding; // "utf8", "declared" or "-" (body not read)
    ApiError::Kind error; // what any other status raises
};

// A fixed local time. kDayQuery is its query form: date and time with the space and colons
// percent-encoded and milliseconds appended.
const QDateTime kDay(QDate(2024, 5, 1), QTime(14, 30));
const QString kDayQuery = "2024-05-01%2014%3A30%3A00.000";
// A minimal sale with a nested cashier, reused in several answers. It sums up as "sale #5", or "1
// #5" in a list.
const QByteArray kSale = R"({"id":5,"cashier":{"id":1}})";
// A UTC timestamp, kept with its quotes so it can be pasted into JSON text as a value.
const QByteArray kStamp = R"("2024-05-01T10:00:00.000Z")";

// Every field that postIssueCfe sends is set here. The 6 milliseconds of the emission time appear
// as ".006" in the expected body.
Sale saleForCfe()
{
    Sale sale;
    sale.id = 5;
    sale.accessKey = "CFe3524";
    sale.authorizationXml = "<CFe/>";
    sale.invoiceNumber = "123";
    sale.invoiceSerie = "900";
    sale.emissionAt = QDateTime(QDate(2024, 5, 1), QTime(9, 8, 7, 6));
    return sale;
}

// The values in the order CustomerValues takes them. The table's bodies show which JSON key each
// one becomes.
ApiService::CustomerValues customer()
{
    return {"Ana Souza", "123.456.789-09", "(11) 91234-5678", "ana@x.com", 3550308, 25, "Rua A", "01001-000",
            "Centro", 42, "ap 3", 2, "01/02/1990", "NAO_CONTRIBUINTE"};
}

// The shared middle of the create and update bodies, without braces or contributor_type. Bodies
// are compared as exact text, so key order and number formatting both matter.
const QString kCustomerBody =
    R"("short_name":"Ana Souza","full_name":"Ana Souza","federal_tax_id":"123.456.789-09",)"
    R"("phones":[{"number":"(11) 91234-5678"}],"emails":[{"address":"ana@x.com"}],"city_id":3550308,)"
    R"("state_id":25,"country_id":1,"address":"Rua A","zip":"01001-000","neighborhood":"Centro",)"
    R"("address_number":42,"complement":"ap 3","channel_id":2,"birthdate":"01/02/1990")";

const QList<Endpoint> &endpoints()
{
    using A = ApiService;
    // Built once as a function-local static, so the row pointers handed out by endpoint() stay
    // valid for the whole run.
    static const QList<Endpoint> table = {
        {"getProfessionals", [] { return summarised(A::getProfessionals()); }, "GET", "/private/v1/users/list", "", "",
         200, R"({"content":[{"id":7},{"id":8}]})", "2 #7", "declared", Kind::Messages},
        {"changePassword", [] { return summarised(A::changePassword("velha", "nova")); }, "POST",
         "/private/v1/users/change_password", "", R"({"password":"velha","new_password":"nova"})", 201, "{}", "true",
         "-", Kind::Message},
        {"forgetPassword", [] { return summarised(A::forgetPassword("a@b.c")); }, "POST",
         "/auth/v1/authentications/forgot_password", "", R"({"email":"a@b.c"})", 201, "{}", "true", "-", Kind::Forgot},
        {"postChangeCompany", [] { return summarised(A::postChangeCompany(11)); }, "POST",
         "/private/v1/users/change_company", "", R"({"company_id":11})", 201, R"({"content":"T2"})", "true",
         "declared", Kind::Messages},
        // Catalogue, sales and fiscal.
        {"getItens", [] { return summarised(A::getItens()); }, "GET", "/private/v1/items/list", "search=", "", 200,
         R"({"content":[{"id":5}]})", "1 #5", "utf8", Kind::Messages},
        {"getItens search", [] { return summarised(A::getItens("corte & barba")); }, "GET", "/private/v1/items/list",
         "search=corte%20%26%20barba", "", 200, R"({"content":[]})", "0", "utf8", Kind::Messages},
        {"getProducts", [] { return summarised(A::getProducts()); }, "GET", "/private/v1/products/list", "", "", 200,
         R"({"content":[{"id":5},{"id":6}]})", "2 #5", "utf8", Kind::Messages},
        {"getProductBarCode", [] { return summarised(A::getProductBarCode(7891234567895)); }, "GET",
         "/private/v1/products/get_product_by_barcode", "barcode=7891234567895", "", 200, R"({"content":{"id":9}})",
         "1 #9", "utf8", Kind::Messages},
        {"getPayment", [] { return summarised(A::getPayment()); }, "GET", "/private/v1/payment_methods/list", "", "",
         200, R"({"content":[{"id":1,"name":"Dinheiro"}]})", "1 #1", "utf8", Kind::Messages},
        {"getCredit", [] { return summarised(A::getCredit()); }, "GET", "/private/v1/payment_method_flags/list", "",
         "", 200, R"({"content":[{"id":2,"name":"Visa"}]})", "1 #2", "utf8", Kind::Messages},
        {"postSales", [] { return summarised(A::postSales(12, 99.9, 100, 0.1, 3, 9, Json::array(), Json::array())); },
         "POST", "/private/v1/pos", "",
         R"({"customer_id":12,"total":99.9,"payment_condition":1,"subtotal":100.0,"discount":0.1,"cashier_id":3,)"
         R"("salesman_id":9,"sale_items":[],"sale_payments":[]})",
         201, R"({"content":{"id":77}})", "77", "declared", Kind::Messages},
        {"cancelSale", [] { return summarised(A::cancelSale(saleForCfe(), "cliente desistiu & saiu")); }, "DELETE",
         "/private/v1/pos/5", "reason_for_cancel=cliente%20desistiu%20%26%20saiu", "", 200, "", "true", "-",
         Kind::False},
        {"postIssueCfe", [] { return summarised(A::postIssueCfe(saleForCfe())); }, "PUT", "/private/v1/pos/cfe_issue",
         "",
         R"({"sale_id":5,"access_key":"CFe3524","authorization_xml":"<CFe/>","invoice_number":"123",)"
         R"("invoice_serie":"900","emission_at":"2024-05-01 09:08:07.006"})",
         200, R"({"content":{"result":"success"}})", R"({"result":"success"})", "declared", Kind::Messages},
        {"postIssueCfe absent values", [] { return summarised(A::postIssueCfe(Sale())); }, "PUT",
         "/private/v1/pos/cfe_issue", "",
         R"({"sale_id":null,"access_key":null,"authorization_xml":null,"invoice_number":null,"invoice_serie":null,)"
         R"("emission_at":null})",
         200, R"({"content":{}})", "{}", "declared", Kind::Messages},
        {"cancelSale without id", [] { return summarised(A::cancelSale(Sale(), "x")); }, "DELETE",
         "/private/v1/pos/null", "reason_for_cancel=x", "", 200, "", "true", "-", Kind::False},
        {"getSale", [] { return summarised(A::getSale(5)); }, "GET", "/private/v1/sales/5", "", "", 200,
         "{\"content\":" + kSale + "}", "sale #5", "utf8", Kind::Messages},
        {"saleShow", [] { return summarised(A::saleShow(5)); }, "GET", "/private/v1/sales/5", "", "", 200,
         "{\"content\":" + kSale + "}", "sale #5", "utf8", Kind::Exception},
        {"getSales", [] { return summarised(A::getSales(kDay, 9)); }, "GET", "/private/v1/sales/list",
         "start_date=" + kDayQuery + "&end_date=" + kDayQuery + "&salesman_id=9", "", 200,
         "{\"content\":{\"sales\":[" + kSale + "]}}", "1 #5", "utf8", Kind::Messages},
        {"sendDanfe", [] { return summarised(A::sendDanfe(5)); }, "POST", "/private/v1/nfces", "", R"({"sale_id":5})",
         201, R"({"content":{"access_key":"K"}})", R"({"access_key":"K"})", "declared", Kind::Message},
        {"sendEmailNFE", [] { return summarised(A::sendEmailNFE(5, "a+b@c.com")); }, "GET", "/private/v1/nfces/print",
         "sale_id=5&email=a%2Bb%40c.com", "", 200, "{}", "true", "-", Kind::Message},
        // Registers and finance.
        {"checkCashier", [] { return summarised(A::checkCashier()); }, "GET", "/private/v1/cashiers/check_cashier",
         "", "", 200, R"({"content":{"id":3,"start_amount":"100.00"}})", "1 #3", "declared", Kind::FixedText},
        {"postNewCashier", [] { return summarised(A::postNewCashier(150)); }, "POST", "/private/v1/cashiers", "",
         R"({"start_amount":150.0})", 201, "{}", "true", "-", Kind::Messages},
        {"postNewStartAmount", [] { return summarised(A::postNewStartAmount(3, 80.5)); }, "PUT",
         "/private/v1/cashiers/3", "", R"({"start_amount":80.5})", 200, "{}", "true", "-", Kind::Messages},
        {"getCashierPosition", [] { return summarised(A::getCashierPosition(3)); }, "GET", "/private/v1/cashiers/3",
         "", "", 200, R"({"content":{"id":3,"opened_by":{"name":"Ana"},"payments":[]}})", "1 #3", "utf8",
         Kind::Messages},
        {"postCloseCashier", [] { return summarised(A::postCloseCashier(50, 200)); }, "DELETE",
         "/private/v1/cashiers", "end_amount=200.0&deposit=50.0", "", 200, "{}", "true", "-", Kind::Messages},
        {"postReopenCashier", [] { return summarised(A::postReopenCashier()); }, "GET", "/private/v1/cashiers/reopen",
         "", "", 200, "{}", "true", "-", Kind::Messages},
        {"getCashiers", [] { return summarised(A::getCashiers()); }, "GET", "/private/v1/cashiers/list", "", "", 200,
         "{\"content\":{\"cashier\":[{\"id\":4,\"created_at\":" + kStamp + ",\"updated_at\":" + kStamp + "}]}}",
         "1 #4", "declared", Kind::Messages},
        {"getSaleByCashier", [] { return summarised(A::getSaleByCashier(3)); }, "GET", "/private/v1/cashiers/3/sales",
         "", "", 200, "{\"content\":[" + kSale + "]}", "1 #5", "utf8", Kind::Messages},
        {"getEntries", [] { return summarised(A::getEntries(3)); }, "GET", "/private/v1/cashiers/3/entries", "", "",
         200, "{\"content\":[{\"id\":8,\"created_by\":{\"name\":\"Ana\"},\"created_at\":" + kStamp + "}]}", "1 #8",
         "utf8", Kind::Messages},
        {"getCategories", [] { return summarised(A::getCategories()); }, "GET", "/private/v1/categories/list", "", "",
         200, R"({"content":{"categories":[{"id":31,"name":"Sangria"}]}})", "1 #31", "utf8", Kind::Messages},
        {"getEntriesIndex", [] { return summarised(A::getEntriesIndex(kDay)); }, "GET", "/private/v1/entries/list",
         "start_date=" + kDayQuery + "&end_date=" + kDayQuery, "", 200,
         "{\"content\":{\"entries\":[{\"id\":6,\"created_by\":{},\"created_at\":" + kStamp + ",\"updated_at\":" + kStamp
             + "}]}}",
         "1 #6", "utf8", Kind::Messages},
        {"cancelEntry", [] { return summarised(A::cancelEntry(6)); }, "DELETE", "/entries/6", "", "", 200, "", "true",
         "-", Kind::False},
        // Customers, stock, reports and appointments.
        {"getCustomers", [] { return summarised(A::getCustomers("jo")); }, "GET", "/private/v1/contacts/list",
         "search=jo", "", 200, R"({"content":{"contacts":[{"id":12}]}})", "1 #12", "utf8", Kind::Messages},
        {"getCustomers empty", [] { return summarised(A::getCustomers("")); }, "GET", "/private/v1/contacts/list",
         "search=", "", 200, R"({"content":{"contacts":[]}})", "0", "utf8", Kind::Messages},
        {"getCustomerById", [] { return summarised(A::getCustomerById(12)); }, "GET", "/private/v1/contacts/12", "",
         "", 200, R"({"content":{"id":12,"short_name":"Ana","sales":[{"id":3}]}})", "Ana 1",
         "utf8", Kind::Messages},
        {"postCustumers", [] { return summarised(A::postCustumers(customer())); }, "POST", "/private/v1/contacts", "",
         R"({"contributor_type":"NAO_CONTRIBUINTE",)" + kCustomerBody + "}", 201, "{}", "true", "-", Kind::Messages},
        {"updateCustomers", [] { return summarised(A::updateCustomers(12, customer())); }, "PUT",
         "/private/v1/contacts/12", "",
         R"({"id":12,"short_name":"Ana Souza","contributor_type":"NAO_CONTRIBUINTE",)"
         + QString(kCustomerBody).remove(R"("short_name":"Ana Souza",)") + "}",
         200, "{}", "true", "-", Kind::Messages},
        {"getState", [] { return summarised(A::getState()); }, "GET", "/private/v1/states/list", "country_id=1", "",
         200, R"({"content":[{"id":25,"short_name":"SP"}]})", "1 #25", "utf8", Kind::Messages},
        {"getCity", [] { return summarised(A::getCity(25)); }, "GET", "/private/v1/cities/list", "state_id=25", "",
         200, R"({"content":[{"id":3550308,"name":"São Paulo"}]})", "1 #3550308", "utf8", Kind::Messages},
        {"getChannels", [] { return summarised(A::getChannels()); }, "GET", "/private/v1/channels/list", "", "", 200,
         R"({"content":[{"id":2,"name":"Instagram"}]})", "1 #2", "utf8", Kind::Messages},
        {"getMymaterials", [] { return summarised(A::getMymaterials()); }, "GET", "/materials", "", "", 200,
         R"({"materials":[{"id":4,"name":"Luva"}]})", "1 #4", "declared", Kind::Messages},
        {"postMaterials", [] { return summarised(A::postMaterials("Luva", 10, 2)); }, "POST", "/materials", "",
         R"({"material":{"name":"Luva","initial_quantity":10,"minimum_quantity":2}})", 200, "{}", "true", "-",
         Kind::Messages},
        {"postAdjusts", [] { return summarised(A::postAdjusts(9, "quebra", "false", 3)); }, "POST",
         "/private/v1/adjusts/9", "", R"({"id":9,"reason":"quebra","operator":"false","quantity":3,"status":"DONE"})",
         201, "{}", "true", "-", Kind::Messages},
        {"getSalesPerProfessional",
         [] { return summarised(A::getSalesPerProfessional(QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)),
                                                           QDateTime(QDate(2024, 5, 1), QTime(0, 0)))); },
         "GET", "/reports/sales_per_professional",
         "start_date=2024-05-01%2000%3A00%3A00.000&end_date=2024-05-31%2023%3A59%3A59.000", "", 200,
         R"({"professionals":[{"professional_name":"Bia"},{"professional_name":"Caio"}]})", "2", "declared",
         Kind::Messages},
        {"getAppointments", [] { return summarised(A::getAppointments()); }, "GET", "/appointments", "", "", 200,
         "{\"appointments\":[{\"id\":70,\"created_at\":" + kStamp + "}]}", "1 #70", "declared", Kind::Messages},
        {"postAppointment",
         [] { return summarised(A::postAppointment(std::nullopt, "obs", 12, 4, kDay, kDay.addSecs(1800))); }, "POST",
         "/appointments", "",
         R"({"appointment":{"professional_id":null,"note":"obs","customer_id":12,"status":"SCHEDULED",)"
         R"("service_id":4,"started_at":"2024-05-01T14:30:00.000","ended_at":"2024-05-01T15:00:00.000"}})",
         200, "{}", "true", "-", Kind::Messages},
        {"updateAppointment",
         [] {
             // Unlike postAppointment, these times are UTC, so the body carries a Z suffix. The
             // absent note and customer are sent as null.
             return summarised(A::updateAppointment(70, 8, std::nullopt, std::nullopt, "CONFIRMED", 4,
                                                    QDateTime(QDate(2024, 5, 1), QTime(17, 30), Qt::UTC),
                                                    QDateTime(QDate(2024, 5, 1), QTime(18, 0), Qt::UTC)));
         },
         "PUT", "/appointments/70", "",
         R"({"appointment":{"professional_id":8,"note":null,"customer_id":null,"status":"CONFIRMED",)"
         R"("service_id":4,"started_at":"2024-05-01T17:30:00.000Z","ended_at":"2024-05-01T18:00:00.000Z"}})",
         200, "{}", "true", "-", Kind::Messages},
        {"getHistoryAppointment", [] { return summarised(A::getHistoryAppointment(70)); }, "GET",
         "/appointments/70/history", "", "", 200,
         "[{\"id\":71,\"created_at\":" + kStamp + "},{\"id\":72,\"created_at\":" + kStamp + "}]", "2 #71",
         "declared", Kind::Messages},
        {"getServices", [] { return summarised(A::getServices()); }, "GET", "/private/v1/services/list", "", "", 200,
         R"({"content":[{"id":4,"name":"Corte"}]})", "1 #4", "utf8", Kind::Messages},
    };
    return table;
}

const Endpoint *endpoint(const QString &name)
{
    // A linear search by name that returns nullptr when no row matches. The tests dereference the
    // result at once, so only names taken from this table may be looked up.
    for (const Endpoint &row : endpoints()) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

// The operations whose success is not read: each table row that reads no
// body, and the finance entry, whose body holds the time of the call.
QList<Endpoint> unreadOperations()
{
    QList<Endpoint> list;
    for (const Endpoint &row : endpoints()) {
        // Rows marked "-" only check the status and do not read the reply's body.
        if (QByteArray(row.decoding) == "-")
            list.append(row);
    }
    // postEntries is added here rather than in the table because its body carries the time of the
    // call, so it cannot be compared as fixed text.
    list.append({"postEntries", [] { return summarised(ApiService::postEntries(31, "Troco", 25, "D")); }, "POST",
                 "/private/v1/entries", "", "", 201, "{}", "true", "-", Kind::Messages});
    return list;
}

// The answer with one more text of Latin-1 bytes, declared as Latin-1.
QByteArray withLatin1Text(const QByteArray &answer)
{
    // The answer must be a JSON object or a non-empty array. For an array, the extra text goes
    // into the first element.
    Json document = Json::parse(answer.toStdString());
    Json &target = document.is_array() ? document[0] : document;
    // An ASCII placeholder is inserted first and then replaced in the dumped bytes by Latin-1
    // bytes. The result is not valid UTF-8, so only a reader that honours the declared charset can
    // decode it.
    target["probe"] = "PROBE";
    QByteArray text = QByteArray::fromStdString(document.dump());
    text.replace("PROBE", QStringLiteral("ação").toLatin1());
    return text;
}

// What each kind raises from {"messages":"plural","message":"singular","error":"forgot"}.
Json raisedValue(Kind kind)
{
    // Messages and Exception raise the "messages" value, Message the "message" value and Forgot
    // the "error" value. False raises a plain false, and any other kind carries null.
    switch (kind) {
    case Kind::Messages:
    case Kind::Exception: return "plural";
    case Kind::Message: return "singular";
    case Kind::Forgot: return "forgot";
    case Kind::False: return false;
    default: return Json();
    }
}

} // namespace

class TestEndpoints : public QObject
{
    Q_OBJECT
private slots:
    void everyOperation_data()
    {
        QTest::addColumn<QString>("name");
        // One data row per table entry, tagged with its name.
        for (const Endpoint &row : endpoints())
            QTest::newRow(row.name) << QString::fromLatin1(row.name);
    }
    void everyOperation()
    {
        QFETCH(QString, name);
        const Endpoint &row = *endpoint(name);
        BackOfficeFixture fixture;
        // These two values must come back as the X-Company-Id and Authorization headers. The token
        // is sent as stored, with no scheme prefix.
        LocalStore::instance().write("companyId", 10);
        LocalStore::instance().write("authToken", "T1");
        fixture.server().on(row.verb, row.path, FakeBackOffice::Reply::with(row.status, row.answer, "application/json; charset=utf-8"));

        const auto outcome = runTask(row.call());
        // Prints the error's own message instead of letting the next check fail with no detail.
        if (outcome.error)
            QFAIL(qPrintable(outcome.error->message()));
        QVERIFY(outcome.succeeded());
        QCOMPARE(*outcome.value, row.result);

        // Exactly one request: the operation neither skipped the call nor repeated it.
        QCOMPARE(fixture.server().requests().size(), 1);
        const auto request = fixture.server().lastRequest();
        QCOMPARE(request.method, QString::fromLatin1(row.verb));
        QCOMPARE(request.path, QString::fromLatin1(row.path));
        QCOMPARE(request.query, row.query);
        QCOMPARE(request.bodyText(), row.body);
        // The charset is declared only when a body is sent. Requests without a body declare plain
        // application/json.
        QCOMPARE(request.header("Content-Type"),
                 row.body.isEmpty() ? QByteArray("application/json") : QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.header("X-Company-Id"), QByteArray("10"));
        QCOMPARE(request.header("Authorization"), QByteArray("T1"));
    }

    void decodingOfEveryOperation_data()
    {
        everyOperation_data();
    }
    void decodingOfEveryOperation()
    {
        QFETCH(QString, name);
        const Endpoint &row = *endpoint(name);
        BackOfficeFixture fixture;
        // Operations whose answer is empty are given "{}", so withLatin1Text has a document to add
        // its text to.
        const QByteArray answer = row.answer.isEmpty() ? QByteArray("{}") : row.answer;
        fixture.server().on(row.verb, row.path,
                            FakeBackOffice::Reply::with(row.status, withLatin1Text(answer), "application/json; charset=ISO-8859-1"));
        const auto outcome = runTask(row.call());
        // Rows that decode as UTF-8 whatever the charset must fail with Shape. The other rows must
        // give the same summary as with a UTF-8 reply.
        if (QByteArray(row.decoding) == "utf8") {
            QVERIFY(outcome.error.has_value());
            QCOMPARE(outcome.error->kind(), ApiError::Kind::Shape);
        } else {
            QVERIFY(outcome.succeeded());
            QCOMPARE(*outcome.value, row.result);
        }
    }

    void onlyTheExpectedStatusSucceeds_data()
    {
        everyOperation_data();
    }
    void onlyTheExpectedStatusSucceeds()
    {
        QFETCH(QString, name);
        const Endpoint &row = *endpoint(name);
        BackOfficeFixture fixture;
        // Picks a neighbouring success status: 200 becomes 201 and anything else becomes 200. Even
        // another 2xx status must fail.
        const int other = row.status == 200 ? 201 : 200;
        fixture.server().on(row.verb, row.path, FakeBackOffice::Reply::with(other, row.answer, "application/json"));
        const auto outcome = runTask(row.call());
        QVERIFY(outcome.error.has_value());
        // The raised error carries the status actually received.
        QCOMPARE(outcome.error->status(), other);
        QCOMPARE(ApiError::kindName(outcome.error->kind()), ApiError::kindName(row.error));
    }

    void errorKindOfEveryOperation_data()
    {
        everyOperation_data();
    }
    void errorKindOfEveryOperation()
    {
        QFETCH(QString, name);
        const Endpoint &row = *endpoint(name);
        BackOfficeFixture fixture;
        // Every key that some kind reads, each with its own value.
        const QByteArray failure = R"({"messages":"plural","message":"singular","error":"forgot"})";
        fixture.server().on(row.verb, row.path, FakeBackOffice::Reply::with(422, failure, "application/json"));
        const auto outcome = runTask(row.call());
        QVERIFY(outcome.error.has_value());
        QCOMPARE(ApiError::kindName(outcome.error->kind()), ApiError::kindName(row.error));
        QCOMPARE(outcome.error->status(), 422);
        QCOMPARE(fixture.server().requests().size(), 1);

        // The values are compared as dumped JSON, so false and "false", or null and an empty text,
        // stay distinct.
        QCOMPARE(QString::fromStdString(outcome.error->value().dump()),
                 QString::fromStdString(raisedValue(row.error).dump()));
        // FixedText ignores the body and always carries the same message.
        if (row.error == Kind::FixedText)
            QCOMPARE(outcome.error->message(), "Failed to load check cashiers");
    }

    // A captive portal or a proxy answers with a page of its own: that is no
    // confirmation that the server did anything.
    void htmlPageIsNoSuccess_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        // Non-empty text/html bodies, and bodies whose first non-blank text is markup, must fail.
        // Empty bodies and JSON succeed whatever content type is declared, including no content
        // type at all.
        const struct {
            const char *tag;
            QByteArray contentType;
            QByteArray body;
            bool succeeds;
        } answers[] = {
            {"portal page", "text/html; charset=utf-8", "<html><body>Entre na rede</body></html>", false},
            {"page declared as JSON", "application/json", "<!DOCTYPE html><html></html>", false},
            {"page after blank lines", "application/json", "\r\n\r\n<html></html>", false},
            {"html text without markup first", "text/html", "Acesso restrito", false},
            {"empty body", "application/json", "", true},
            {"empty html body", "text/html", "", true},
            {"JSON object", "application/json", R"({"messages":"ok"})", true},
            {"JSON declared as html", "text/html", "[1]", true},
            {"no content type", "", "{}", true},
        };
        // Every operation that does not read its body is tried against every answer, with tags
        // such as "cancelSale, portal page".
        for (const Endpoint &row : unreadOperations()) {
            for (const auto &answer : answers) {
                QTest::addRow("%s, %s", row.name, answer.tag)
                    << QString::fromLatin1(row.name) << answer.contentType << answer.body << answer.succeeds;
            }
        }
    }
    void htmlPageIsNoSuccess()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        // The list is rebuilt here because postEntries is not in the table, so endpoint() could
        // not find it.
        const QList<Endpoint> operations = unreadOperations();
        const auto row = std::find_if(operations.cbegin(), operations.cend(),
                                      [&](const Endpoint &e) { return name == QLatin1String(e.name); });
        QVERIFY(row != operations.cend());
        BackOfficeFixture fixture;
        fixture.server().on(row->verb, row->path, FakeBackOffice::Reply::with(row->status, body, contentType));
        const auto outcome = runTask(row->call());
        QVERIFY(outcome.finished);
        QCOMPARE(fixture.server().requests().size(), 1);
        if (succeeds) {
            if (outcome.error)
                QFAIL(qPrintable(outcome.error->message()));
            QCOMPARE(*outcome.value, QStringLiteral("true"));
            return;
        }
        QVERIFY(outcome.error.has_value());
        QCOMPARE(ApiError::kindName(outcome.error->kind()), ApiError::kindName(Kind::Shape));
        // The HTML page arrived with the operation's expected status, and the error keeps that
        // status.
        QCOMPARE(outcome.error->status(), row->status);
        QCOMPARE(outcome.error->message(), QStringLiteral("the answer is not JSON"));
    }

    void recordingASaleStoresItsId()
    {
        BackOfficeFixture fixture;
        // The stored id starts at 41, so each step below shows whether the sale changed it.
        LocalStore::instance().write("idXML", 41);
        // A refused sale leaves the stored id unchanged.
        fixture.server().onJson("POST", "/private/v1/pos", 422, {{"messages", "sem estoque"}});
        const auto refused = runTask(ApiService::postSales(std::nullopt, 1, 1, 0, 1, 1, Json::array(), Json::array()));
        QVERIFY(refused.error.has_value());
        QCOMPARE(LocalStore::instance().read("idXML"), Json(41));

        fixture.server().clearScript();
        // An id sent as text fails with a Shape error and is not stored.
        fixture.server().onJson("POST", "/private/v1/pos", 201, {{"content", {{"id", "42"}}}});
        const auto oddId = runTask(ApiService::postSales(std::nullopt, 1, 1, 0, 1, 1, Json::array(), Json::array()));
        QVERIFY(oddId.error.has_value());
        QCOMPARE(oddId.error->kind(), ApiError::Kind::Shape);
        QCOMPARE(LocalStore::instance().read("idXML"), Json(41));

        fixture.server().clearScript();
        // Only an integer id in a success answer replaces the stored value, here with 42.
        fixture.server().onJson("POST", "/private/v1/pos", 201, {{"content", {{"id", 42}}}});
        QVERIFY(runTask(ApiService::postSales(std::nullopt, 1, 1, 0, 1, 1, Json::array(), Json::array())).succeeded());
        QCOMPARE(LocalStore::instance().read("idXML"), Json(42));
    }

    void financeEntryBody()
    {
        BackOfficeFixture fixture;
        LocalStore::instance().write("defaultAccountId", 33);
        fixture.server().onJson("POST", "/private/v1/entries", 201, Json::object());
        // The call is bracketed by one millisecond on each side, so a timestamp cut to
        // milliseconds still falls inside the range.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        QVERIFY(runTask(ApiService::postEntries(31, "Troco", 25, "D")).succeeded());
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        const Json body = fixture.server().lastRequest().json();
        QStringList keys;
        // The keys are collected in the order the body holds them, so the comparison checks their
        // order as well as their names.
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        QCOMPARE(keys, QStringList({"category_id", "description", "amount", "operation", "account_id",
                                    "competence_date", "due_date", "payed"}));
        // An amount of 25 is sent as the floating-point number 25.0.
        QCOMPARE(body["amount"].dump(), "25.0");
        QCOMPARE(body["account_id"], Json(33));
        QCOMPARE(body["payed"], Json("TRUE"));
        const QString competence = QString::fromStdString(body["competence_date"].get<std::string>());
        // The date is sent as local time with no zone marker, so it is parsed below without one.
        QVERIFY(!competence.endsWith('Z'));
        const QDateTime sent = QDateTime::fromString(competence, "yyyy-MM-ddTHH:mm:ss.zzz");
        QVERIFY2(sent >= before && sent <= after, qPrintable(competence));
        // The due date is the same text as the competence date.
        QCOMPARE(body["due_date"], body["competence_date"]);
    }

    void registerCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("id");
        // Rows that must succeed store -1 here. Failing rows store the expected kind, and their id
        // column is not read.
        QTest::addColumn<int>("failure"); // -1: none, else the kind
        QTest::newRow("open") << 200 << QByteArray(R"({"content":{"id":3}})") << qint64(3) << -1;
        // No open register, whether shown by a null or absent content or by a 404 even with a
        // non-JSON body, reads as one entry with id -1 rather than as an error.
        QTest::newRow("content null") << 200 << QByteArray(R"({"content":null})") << qint64(-1) << -1;
        QTest::newRow("content absent") << 200 << QByteArray("{}") << qint64(-1) << -1;
        QTest::newRow("404") << 404 << QByteArray("not json") << qint64(-1) << -1;
        // A list as content, or a body that is not JSON, fails with Shape. Any status other than
        // 200 and 404 fails with FixedText, even 201 with a valid body.
        QTest::newRow("content a list") << 200 << QByteArray(R"({"content":[]})") << qint64(0)
                                        << int(ApiError::Kind::Shape);
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << qint64(0) << int(ApiError::Kind::Shape);
        QTest::newRow("500") << 500 << QByteArray(R"({"messages":"x"})") << qint64(0) << int(ApiError::Kind::FixedText);
        QTest::newRow("201") << 201 << QByteArray(R"({"content":{"id":3}})") << qint64(0)
                             << int(ApiError::Kind::FixedText);
    }
    void registerCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(qint64, id);
        QFETCH(int, failure);
        BackOfficeFixture fixture;
        fixture.server().on("GET", "/private/v1/cashiers/check_cashier", FakeBackOffice::Reply::with(status, answer, "application/json"));
        const auto outcome = runTask(ApiService::checkCashier());
        if (failure < 0) {
            QVERIFY(outcome.succeeded());
            // Every successful check gives exactly one entry, whether a register is open or not.
            QCOMPARE(outcome.value->size(), 1);
            QCOMPARE(outcome.value->first().id, std::optional<qint64>(id));
        } else {
            QVERIFY(outcome.error.has_value());
            QCOMPARE(int(outcome.error->kind()), failure);
            if (outcome.error->kind() == ApiError::Kind::FixedText)
                QCOMPARE(outcome.error->message(), "Failed to load check cashiers");
        }
    }
};

PDV_TEST_GUILESS_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
