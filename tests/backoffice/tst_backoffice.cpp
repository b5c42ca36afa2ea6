/*
 * Runs a BackOfficeServer over real HTTP on the loopback interface and checks its answers. init()
 * starts a fresh server with the demo data before every test function and every data row, so no
 * state carries over between them; cleanup() destroys it. call() and rawCall() send a request with
 * QNetworkAccessManager and block until it finishes or 5 seconds pass. at() digs values out of the
 * ordered JSON answers by dotted path. The tests cover sign-in, token checks, the catalogue, the
 * life of a register and its sales, the fiscal documents issued by each unit, the demo seeders,
 * and whether the application's own model parsers can read each answer.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <QImage>
#include <QNetworkAccessManager>
#include <QSet>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTimeZone>

#include <algorithm>
#include <tuple>

#include "app/models/appointments.h"
#include "app/models/professional.h"
#include "platform/fiscal_document_reader.h"
#include "app/models/cashier.h"
#include "app/models/categories.h"
#include "app/models/channels.h"
#include "app/models/check_cashier.h"
#include "app/models/cities.h"
#include "app/models/company.h"
#include "app/models/credit.h"
#include "app/models/customers.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/mymaterial.h"
#include "app/models/payments_methods.h"
#include "app/models/position_cashier.h"
#include "app/models/sale_per_professional.h"
#include "app/models/services.h"
#include "app/models/state.h"
#include "app/models/itens.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "back_office_server.h"
#include "demo_calendar.h"
#include "demo_history.h"
#include "demo_materials.h"
#include "support/test_registry.h"

using Json = nlohmann::ordered_json;

namespace {

// One HTTP answer as the tests see it. The status stays 0 when no HTTP status arrived. The body is
// the non-throwing parse of the reply, so it is a discarded value when the bytes are not JSON.
struct Answer
{
    int status = 0;
    Json body;
    QByteArray contentType;
};

// Follows a dotted key path ("content.user.token"); null when a step is missing.
Json at(const Json &value, const QString &path)
{
    // Works on a copy, so the caller's JSON is untouched. Each step looks up one object key, and
    // array indices are not understood.
    Json current = value;
    // Empty segments are skipped, so "" and "." both give back the whole value.
    for (const QString &key : path.split(u'.', Qt::SkipEmptyParts)) {
        // A missing key and a non-object on the way both give JSON null, so callers can test
        // is_string() or is_array() without catching exceptions.
        if (!current.is_object() || !current.contains(key.toStdString()))
            return nullptr;
        current = current[key.toStdString()];
    }
    return current;
}

// A fixed CF-e access key that tests send to the server and then look for in its answers.
const char *const kCfeKey = "35261214200166000166599000004019000001123456";

QString today(int days = 0)
{
    // Midnight of the day the given number of days from today, in the server's date-filter format;
    // -1 gives yesterday. The sales tests find sales made now with this as both start and end, so
    // the filter covers the whole day.
    return QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
}

} // namespace

class TestBackOffice : public QObject
{
    Q_OBJECT
private slots:
    // A new server per test keeps every test independent. listen(0) asks for any free port, and a
    // returned 0 means listening failed.
    void init()
    {
        m_server = std::make_unique<BackOfficeServer>();
        QString error;
        QVERIFY2(m_server->load(BackOfficeServer::demoData(), &error), qPrintable(error));
        QVERIFY(m_server->listen(0) != 0);
    }
    // Destroying the server frees its port and drops all state changed by the test.
    void cleanup() { m_server.reset(); }

    void listensOnLoopbackOnly()
    {
        // Looks for the server's listening sockets among its child objects and requires each one
        // to be bound to the loopback address.
        const auto servers = m_server->findChildren<QTcpServer *>();
        QVERIFY(!servers.isEmpty());
        for (const QTcpServer *s : servers)
            QCOMPARE(s->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    }

    // Only the demo password opens the demo account, and the e-mail is compared without regard to
    // case.
    void signInAnswer_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("demo operator") << "ana@example.com" << "demo1234" << 201;
        QTest::newRow("e-mail in other case") << "ANA@example.com" << "demo1234" << 201;
        QTest::newRow("wrong password") << "ana@example.com" << "demo12345" << 401;
        QTest::newRow("empty password") << "ana@example.com" << "" << 401;
        QTest::newRow("unknown e-mail") << "nobody@example.com" << "demo1234" << 401;
    }
    void signInAnswer()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        // The literal token "null" is sent as the Authorization header. Sign-in is expected to
        // accept that header, since the tests sign in with it.
        const Answer a = call("POST", "/auth/v1/signin", {{"email", email.toStdString()}, {"password", password.toStdString()}},
                              "null");
        QCOMPARE(a.status, status);
        QVERIFY(a.contentType.contains("charset=utf-8"));
        // Failed sign-ins return a "messages" field and no token.
        if (status != 201) {
            QVERIFY(a.body.contains("messages"));
            QVERIFY(!at(a.body, "content.user.token").is_string());
            return;
        }
        QVERIFY(at(a.body, "content.user.token").is_string());
        QCOMPARE(at(a.body, "content.user.id"), Json(1));
        QVERIFY(at(a.body, "content.user.name").is_string());
        QVERIFY(at(a.body, "content.user.avatar_url").is_string());
        const Json company = at(a.body, "content.user.default_company");
        QVERIFY(company.is_object());
        // These are the keys of the default company that the application reads after sign-in.
        for (const char *key : {"id", "name", "env_id", "state", "auto_issue", "pickup_category_id",
                                "complement_category_id", "default_account_id"})
            QVERIFY2(company.contains(key), key);
        QVERIFY(company["id"].is_number_integer());
        const Json companies = at(a.body, "content.companies");
        QVERIFY(companies.is_array());
        QCOMPARE(companies.size(), size_t(2));
        QStringList states;
        for (const Json &c : companies)
            states << QString::fromStdString(c["state"].get<std::string>());
        // The demo user sees two units, and one of them is in the SP state.
        QVERIFY(states.contains("SP") && states.size() == 2);
    }

    // Every private endpoint refuses a request without the issued token.
    void privateEndpoints_data()
    {
        // Each row names a request, the status it gets with a valid token, and where in the answer
        // a JSON array must sit.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("listAt"); // where the answer holds a list; "." for the whole body
        QTest::newRow("users") << "GET" << "/private/v1/users/list" << 200 << "content";
        QTest::newRow("items") << "GET" << "/private/v1/items/list?search=" << 200 << "content";
        QTest::newRow("products") << "GET" << "/private/v1/products/list" << 200 << "content";
        QTest::newRow("payment methods") << "GET" << "/private/v1/payment_methods/list" << 200 << "content";
        QTest::newRow("card brands") << "GET" << "/private/v1/payment_method_flags/list" << 200 << "content";
        QTest::newRow("services") << "GET" << "/private/v1/services/list" << 200 << "content";
        QTest::newRow("sales") << "GET" << "/private/v1/sales/list?start_date=" + today() + "&end_date=" + today()
                + "&salesman_id=" << 200 << "content.sales";
        QTest::newRow("register history") << "GET" << "/private/v1/cashiers/list" << 200 << "content.cashier";
        QTest::newRow("categories") << "GET" << "/private/v1/categories/list" << 200 << "content.categories";
        QTest::newRow("entries") << "GET" << "/private/v1/entries/list?start_date=" + today() + "&end_date=" + today()
                                 << 200 << "content.entries";
        QTest::newRow("customers") << "GET" << "/private/v1/contacts/list?search=" << 200 << "content.contacts";
        QTest::newRow("states") << "GET" << "/private/v1/states/list?country_id=1" << 200 << "content";
        QTest::newRow("cities") << "GET" << "/private/v1/cities/list?state_id=1" << 200 << "content";
        QTest::newRow("channels") << "GET" << "/private/v1/channels/list" << 200 << "content";
        QTest::newRow("materials") << "GET" << "/materials" << 200 << "materials";
        QTest::newRow("report") << "GET" << "/reports/sales_per_professional?start_date=" + today() + "&end_date="
                + today() << 200 << "professionals";
        QTest::newRow("appointments") << "GET" << "/appointments" << 200 << "appointments";
        QTest::newRow("appointment history") << "GET" << "/appointments/1/history" << 200 << ".";
        // With no register open, the check answers 404 even with a valid token.
        QTest::newRow("no open register") << "GET" << "/private/v1/cashiers/check_cashier" << 404 << "";
        // Change password sent with an empty object fails validation with 422, after the token
        // check has passed.
        QTest::newRow("change password") << "POST" << "/private/v1/users/change_password" << 422 << "";
    }
    void privateEndpoints()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, listAt);
        // The three refused tokens are: none at all (rawCall sends no Authorization header for an
        // empty string), the literal "null" that sign-in uses, and a made-up string. All three
        // must be refused with 401 and a "messages" field.
        for (const char *token : {"", "null", "0123456789abcdef"}) {
            const Answer refused = call(method, path, Json::object(), token);
            QCOMPARE(refused.status, 401);
            QVERIFY(refused.body.contains("messages"));
        }
        const Answer a = call(method, path, Json::object(), signIn());
        QCOMPARE(a.status, status);
        if (!listAt.isEmpty()) {
            // "." means the whole body is the list; an empty listAt skips the check.
            const Json list = listAt == "." ? a.body : at(a.body, listAt);
            QVERIFY2(list.is_array(), qPrintable(QString::fromStdString(a.body.dump()).left(200)));
        }
    }

    void catalogueRecords()
    {
        const QString token = signIn();
        // The item list mixes products, services and combos. Each combo lists its components with
        // quantity, subtotal and the component item's id and type.
        const Json items = at(call("GET", "/private/v1/items/list?search=", {}, token).body, "content");
        QSet<QString> types;
        for (const Json &item : items) {
            types << QString::fromStdString(item["type"].get<std::string>());
            // Prices are texts; an integral JSON number would not read.
            QVERIFY(item["amount"].is_string());
            if (item["type"] == "Combo") {
                QVERIFY(item["items"].is_array() && !item["items"].empty());
                for (const Json &component : item["items"]) {
                    QVERIFY(component["qty"].is_number());
                    QVERIFY(component["subtotal"].is_string());
                    QVERIFY(component["item"]["id"].is_number_integer());
                    QVERIFY(component["item"]["type"].is_string());
                }
            }
        }
        QCOMPARE(types, (QSet<QString>{"Product", "Service", "Combo"}));

        // The percent-encoded search term matches exactly one item, and that item is marked to be
        // weighed on a scale.
        const Json weighed = at(call("GET", "/private/v1/items/list?search=caf%C3%A9", {}, token).body, "content");
        QCOMPARE(weighed.size(), size_t(1));
        QCOMPARE(weighed[0]["capture_weight_on_scale"], Json(true));

        // A known barcode returns product 101 with its fiscal codes as strings. An unknown barcode
        // returns 404.
        const Answer found = call("GET", "/private/v1/products/get_product_by_barcode?barcode=7891000100103", {}, token);
        QCOMPARE(found.status, 200);
        QCOMPARE(at(found.body, "content.id"), Json(101));
        for (const char *key : {"ncm_id", "cfop", "unit_id", "csosn_id", "pis_id", "cofins_id"})
            QVERIFY2(at(found.body, "content")[key].is_string(), key);
        QCOMPARE(call("GET", "/private/v1/products/get_product_by_barcode?barcode=1", {}, token).status, 404);
    }

    void registerAndSaleLife()
    {
        const QString token = signIn();
        // A second register cannot be opened while one is open in the same unit.
        QCOMPARE(call("POST", "/private/v1/cashiers", {{"start_amount", 100.0}}, token).status, 201);
        QCOMPARE(call("POST", "/private/v1/cashiers", {{"start_amount", 50.0}}, token).status, 422);
        const Answer check = call("GET", "/private/v1/cashiers/check_cashier", {}, token);
        QCOMPARE(check.status, 200);
        const qint64 cashierId = at(check.body, "content.id").get<qint64>();
        // Amounts come back as two-decimal strings, so 100.0 sent is read as "100.00".
        QCOMPARE(at(check.body, "content.start_amount"), Json("100.00"));

        // sale() builds a 74.90 sale paid with one cash payment of the given amount.
        const Answer recorded = call("POST", "/private/v1/pos", sale(cashierId, 100.0), token);
        QCOMPARE(recorded.status, 201);
        const qint64 saleId = at(recorded.body, "content.id").get<qint64>();

        const Json shown = at(call("GET", QStringLiteral("/private/v1/sales/%1").arg(saleId), {}, token).body, "content");
        QCOMPARE(shown["cashier"]["id"], Json(cashierId));
        QCOMPARE(shown["status"], Json("DONE"));
        // The stored total is the item total, 74.90, not the 100.00 handed over in cash.
        QCOMPARE(shown["total"], Json("74.90"));
        QCOMPARE(shown["sale_items"].size(), size_t(2));
        QVERIFY(shown["sale_items"][0]["qty"].is_string());
        QVERIFY(shown["sale_payments"][0]["amount"].is_string());
        QCOMPARE(shown["sale_payments"][0]["payment_method_sefaz_id"], Json("01"));

        // Cash paid 100.00 for 74.90: the drawer holds the start amount plus the sale.
        const Json position = at(call("GET", QStringLiteral("/private/v1/cashiers/%1").arg(cashierId), {}, token).body,
                                 "content");
        QCOMPARE(position["total"], Json("74.90"));
        QCOMPARE(position["end_amount"], Json("174.90"));
        QCOMPARE(position["payments"][0]["name"], Json("Dinheiro"));
        QCOMPARE(position["payments"][0]["total"], Json("74.90"));
        QVERIFY(position["opened_by"]["name"].is_string());

        // Without a salesman the operator is the seller, so every listed sale names one.
        Json unattended = sale(cashierId, 74.9);
        unattended["salesman_id"] = nullptr;
        const Answer second = call("POST", "/private/v1/pos", unattended, token);
        QCOMPARE(second.status, 201);
        QCOMPARE(at(second.body, "content.salesman.name"), Json("Ana Souza"));
        // The second sale is cancelled without checking the answer. It still appears in the day's
        // list below, so cancelled sales stay listed.
        call("DELETE", QStringLiteral("/private/v1/pos/%1?reason_for_cancel=teste").arg(at(second.body, "content.id").get<qint64>()), {}, token);

        const Json listed = at(call("GET", "/private/v1/sales/list?start_date=" + today() + "&end_date=" + today()
                                               + "&salesman_id=",
                                    {}, token)
                                   .body,
                               "content.sales");
        QCOMPARE(listed.size(), size_t(2));
        // The day's sales come in the order they were recorded.
        QCOMPARE(listed[0]["id"], Json(saleId));
        QCOMPARE(listed[1]["id"], at(second.body, "content.id"));
        const Json yesterday = at(call("GET", "/private/v1/sales/list?start_date=" + today(-1) + "&end_date="
                                                  + today(-1) + "&salesman_id=",
                                       {}, token)
                                      .body,
                                  "content.sales");
        // Yesterday's range must not pick up today's sales.
        QCOMPARE(yesterday.size(), size_t(0));

        // The SP unit issues on its SAT device and syncs the CF-e; it gets no NFC-e.
        QCOMPARE(call("POST", "/private/v1/nfces", {{"sale_id", saleId}}, token).status, 422);
        QCOMPARE(call("GET", QStringLiteral("/private/v1/nfces/print?sale_id=%1&email=x%40example.com").arg(saleId), {}, token).status, 422);
        const Json cfe = {{"sale_id", saleId}, {"access_key", kCfeKey}, {"authorization_xml", "<CFe/>"},
                          {"invoice_number", "123"}, {"invoice_serie", "900"}, {"emission_at", "2026-12-15T10:00:00.000Z"}};
        // Syncing the CF-e marks the sale ISSUED and stores its key and XML. The key then also
        // shows up in the register's list of sales.
        const Answer synced = call("PUT", "/private/v1/pos/cfe_issue", cfe, token);
        QCOMPARE(synced.status, 200);
        QCOMPARE(at(synced.body, "content.result"), Json("success"));
        const Json issued = at(call("GET", QStringLiteral("/private/v1/sales/%1").arg(saleId), {}, token).body, "content");
        QCOMPARE(issued["status"], Json("ISSUED"));
        QCOMPARE(issued["access_key"], Json(kCfeKey));
        QCOMPARE(issued["authorization_xml"], Json("<CFe/>"));
        const Json registerSales = at(call("GET", QStringLiteral("/private/v1/cashiers/%1/sales").arg(cashierId), {}, token).body, "content");
        QVERIFY(registerSales.dump().find(kCfeKey) != std::string::npos);

        // Printing now works, but only when an e-mail address is given; an empty e-mail gets 422.
        QCOMPARE(call("GET", QStringLiteral("/private/v1/nfces/print?sale_id=%1&email=x%40example.com").arg(saleId), {}, token).status, 200);
        QCOMPARE(call("GET", QStringLiteral("/private/v1/nfces/print?sale_id=%1&email=").arg(saleId), {}, token).status, 422);

        // The reason is percent-encoded in the query and is stored decoded: "%20" becomes a space
        // and "%26" becomes "&".
        const Answer cancelled = call("DELETE", QStringLiteral("/private/v1/pos/%1?reason_for_cancel=cliente%20desistiu%20%26%20saiu").arg(saleId), {}, token);
        QCOMPARE(cancelled.status, 200);
        const Json after = at(call("GET", QStringLiteral("/private/v1/sales/%1").arg(saleId), {}, token).body, "content");
        QCOMPARE(after["status"], Json("CANCELED"));
        QCOMPARE(after["reason_for_cancel"], Json("cliente desistiu & saiu"));
        // A sale that is already cancelled cannot be cancelled again.
        QCOMPARE(call("DELETE", QStringLiteral("/private/v1/pos/%1?reason_for_cancel=x").arg(saleId), {}, token).status, 422);

        // Closing stores the declared end amount, 100.00, as given rather than the computed
        // 174.90. Afterwards no register is open.
        QCOMPARE(call("DELETE", "/private/v1/cashiers?end_amount=100.0&deposit=0.0", {}, token).status, 200);
        QCOMPARE(call("GET", "/private/v1/cashiers/check_cashier", {}, token).status, 404);
        const Json history = at(call("GET", "/private/v1/cashiers/list", {}, token).body, "content.cashier");
        QCOMPARE(history.size(), size_t(1));
        QCOMPARE(history[0]["end_amount"], Json("100.00"));
        QVERIFY(history[0]["closed_by_name"].is_string());
        // Reopening brings back the register that was just closed, with its id unchanged.
        QCOMPARE(call("GET", "/private/v1/cashiers/reopen", {}, token).status, 200);
        QCOMPARE(at(call("GET", "/private/v1/cashiers/check_cashier", {}, token).body, "content.id"), Json(cashierId));
    }

    // The demo's supplies: some watched by a minimum quantity, some not.
    void demoMaterialsComeWithAndWithoutMinimum()
    {
        // Seeds the demo supplies into the running server's state before any request is made.
        DemoMaterials::seed(m_server->state());
        const QString token = signIn();
        const QList<Mymaterial> materials =
            mymaterialsFromJsonArray(at(call("GET", "/materials", {}, token).body, "materials"));
        const auto watched = std::count_if(materials.begin(), materials.end(),
                                           [](const Mymaterial &m) { return m.minimumQuantity.has_value(); });
        QVERIFY(watched > 0);
        QVERIFY(watched < materials.size());
        QSet<qint64> ids;
        for (const Mymaterial &m : materials)
            ids.insert(m.id.value_or(0));
        QCOMPARE(ids.size(), materials.size());
    }

    // The demo's past plays the day lists: closed registers, sales of every
    // status by several salesmen, and the entries of sales and registers.
    void demoHistoryPlaysTheDaysLists()
    {
        // DemoHistory fills kDefaultDays closed registers, and the list comes newest first, with
        // yesterday's register at the front.
        DemoHistory::seed(m_server->state());
        const QString token = signIn();
        const Json history = at(call("GET", "/private/v1/cashiers/list", {}, token).body, "content.cashier");
        const QList<Cashier> cashiers = cashiersFromJsonArray(history);
        QCOMPARE(cashiers.size(), DemoHistory::kDefaultDays);
        for (const Cashier &cashier : cashiers)
            QVERIFY(cashier.closedBy);
        QCOMPARE(cashiers.first().createdAt.date(), QDate::currentDate().addDays(-1));
        const qint64 newest = *cashiers.first().id;
        const PositionCashier position = PositionCashier::fromJson(
            at(call("GET", QStringLiteral("/private/v1/cashiers/%1").arg(newest), {}, token).body, "content"));
        QVERIFY(position.closedAt);
        // The newest closed register reports 50.00 as its pickup.
        QCOMPARE(position.pickup, QStringLiteral("50.00"));

        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        // Both bounds carry the same time of day. The expectations below still need a whole day of
        // sales, so this filter goes by the date part.
        const Json listed = at(call("GET", "/private/v1/sales/list?start_date=" + yesterday + " 15:30:00.000&end_date="
                                               + yesterday + " 15:30:00.000&salesman_id=", {}, token).body,
                               "content.sales");
        const QList<Sale> sales = salesFromJsonArray(listed);
        QSet<QString> statuses;
        QSet<qint64> salesmen;
        bool courtesy = false;
        bool points = false;
        for (const Sale &sale : sales) {
            statuses.insert(sale.status.value_or(QString()));
            salesmen.insert(sale.salesman ? sale.salesman->id.value_or(0) : 0);
            for (const SaleItem &item : sale.saleItems) {
                // A courtesy is an item given at price 0 on a sale with a named customer. Points
                // count when any item used a non-zero number of them.
                courtesy = courtesy || (sale.customerName && item.price == 0.0);
                points = points || item.usedPoints.value_or(0) != 0;
            }
        }
        QCOMPARE(statuses, (QSet<QString>{"DONE", "ISSUED", "CANCELED"}));
        QVERIFY(salesmen.size() > 1);
        QVERIFY(courtesy && points);

        const Json entries = at(call("GET", "/private/v1/entries/list?start_date=" + yesterday + " 15:30:00.000&end_date="
                                                + yesterday + " 15:30:00.000", {}, token).body,
                                "content.entries");
        bool saleEntry = false;
        QSet<QString> registerEntries;
        // Every entry of that day belongs to the newest register. Entries whose payment method
        // name reads "NDA" are the register's own credits and debits. The others come from sales
        // and point back to them through relatableId.
        for (const Entries &entry : entriesFromJsonArray(entries)) {
            QCOMPARE(entry.cashierId, std::optional<qint64>(newest));
            QVERIFY(!entry.createdBy.value(QStringLiteral("name")).toString().isEmpty());
            if (entry.paymentMethodName() == QStringLiteral("NDA"))
                registerEntries.insert(*entry.operation);
            else
                saleEntry = saleEntry || entry.relatableId.has_value();
        }
        QVERIFY(saleEntry);
        QCOMPARE(registerEntries, (QSet<QString>{"C", "D"}));

        // Reopening works on a seeded closed register too, and it brings back the newest one.
        QCOMPARE(call("GET", "/private/v1/cashiers/reopen", {}, token).status, 200);
        QCOMPARE(at(call("GET", "/private/v1/cashiers/check_cashier", {}, token).body, "content.id"), Json(newest));
    }

    void nfceRoadOfTheMgUnit()
    {
        QString mg;
        qint64 cashierId = 0;
        // QCOMPARE inside the helper returns only from the helper, so the test has to check for a
        // failure itself before going on.
        openMgRegister(mg, cashierId);
        if (QTest::currentTestFailed())
            return;

        // The weighed product by its scale barcode, then a sale of it and of a combo's components.
        const Json weighed = at(call("GET", "/private/v1/products/get_product_by_barcode?barcode=2000000001049", {}, mg).body, "content");
        // The product is found through its scale barcode and is flagged for weighing. The check
        // searches the dumped JSON text for the flag.
        QCOMPARE(weighed.dump().find("\"capture_weight_on_scale\":true") != std::string::npos, true);
        Json body = sale(cashierId, 100.0);
        // The total adds up as 27.97 for 0.35 kg at 79.90, plus 40.00 and 30.00 for the two
        // services of combo 301, which gives 97.97.
        body["total"] = 97.97;
        body["subtotal"] = 97.97;
        body["sale_items"] = Json::parse(R"([
            {"item_type": "Product", "item_id": 104, "price": "79.90", "qty": 0.35, "discount": 0, "subtotal": 27.97},
            {"item_type": "Service", "item_id": 201, "price": "45.00", "qty": 1, "discount": 0, "subtotal": "40.00", "parent_id": 301},
            {"item_type": "Service", "item_id": 202, "price": "30.00", "qty": 1, "discount": 0, "subtotal": "30.00", "parent_id": 301}])");
        const Answer recorded = call("POST", "/private/v1/pos", body, mg);
        QCOMPARE(recorded.status, 201);
        const qint64 saleId = at(recorded.body, "content.id").get<qint64>();

        // This unit does not take CF-e syncs; it issues an NFC-e, which returns the authorization
        // XML, number, series, emission time and access key.
        QCOMPARE(call("PUT", "/private/v1/pos/cfe_issue", {{"sale_id", saleId}, {"access_key", kCfeKey}}, mg).status, 422);
        const Answer nfce = call("POST", "/private/v1/nfces", {{"sale_id", saleId}}, mg);
        QCOMPARE(nfce.status, 201);
        for (const char *key : {"authorization_xml", "invoice_number", "invoice_serie", "emission_at", "access_key"})
            QVERIFY2(!at(nfce.body, "content")[key].is_null(), key);
        const Json key = at(nfce.body, "content.access_key");
        // The NFC-e key has the 44 characters of an access key.
        QCOMPARE(key.get<std::string>().size(), size_t(44));
        const QString xml = QString::fromStdString(at(nfce.body, "content.authorization_xml").get<std::string>());
        QVERIFY(xml.contains("Café em Grãos"));
        // Issuing again gives the same document.
        QCOMPARE(at(call("POST", "/private/v1/nfces", {{"sale_id", saleId}}, mg).body, "content.access_key"), key);

        const Json shown = at(call("GET", QStringLiteral("/private/v1/sales/%1").arg(saleId), {}, mg).body, "content");
        QCOMPARE(shown["status"], Json("ISSUED"));
        QCOMPARE(shown["access_key"], key);
        QCOMPARE(shown["sale_items"].size(), size_t(3));
        const Json registerSales = at(call("GET", QStringLiteral("/private/v1/cashiers/%1/sales").arg(cashierId), {}, mg).body, "content");
        QVERIFY(registerSales.dump().find(key.get<std::string>()) != std::string::npos);
        // Once the NFC-e exists, printing it with an e-mail succeeds in this unit as well.
        QCOMPARE(call("GET", QStringLiteral("/private/v1/nfces/print?sale_id=%1&email=x%40example.com").arg(saleId), {}, mg).status, 200);
    }

    // The NFC-e covers the product lines only: its payments are its own total
    // plus the sale's real cash change, which it lists as vTroco.
    void nfceListsPaymentsAsTheCfe()
    {
        // Same unit and register set-up as the test above.
        QString mg;
        qint64 cashierId = 0;
        openMgRegister(mg, cashierId);
        if (QTest::currentTestFailed())
            return;
        // Payments total 350.00 for a 297.97 sale, so the real change is 52.03. The items are
        // 27.97 for the weighed product plus 6 × 45.00 = 270.00 in services.
        Json body = sale(cashierId, 0);
        body["total"] = 297.97;
        body["subtotal"] = 297.97;
        // 0,35 kg × 79,90 = 27,965: 27,97 as the app and the device compute it.
        body["sale_items"] = Json::parse(R"([
            {"item_type": "Product", "item_id": 104, "price": "79.90", "qty": 0.35, "discount": 0, "subtotal": 27.97},
            {"item_type": "Service", "item_id": 201, "price": "45.00", "qty": 6, "discount": 0, "subtotal": 270.0}])");
        body["sale_payments"] = Json::parse(R"([
            {"payment_method_id": 2, "amount": 150.0, "change": 0, "parcels": "1"},
            {"payment_method_id": 1, "amount": 200.0, "change": 0, "parcels": " "}])");
        const Answer recorded = call("POST", "/private/v1/pos", body, mg);
        QCOMPARE(recorded.status, 201);
        const qint64 saleId = at(recorded.body, "content.id").get<qint64>();
        const Answer nfce = call("POST", "/private/v1/nfces", {{"sale_id", saleId}}, mg);
        QCOMPARE(nfce.status, 201);
        // The XML is read back with the application's own fiscal document reader.
        const FiscalDocument document = FiscalDocumentReader::read(
            QString::fromStdString(at(nfce.body, "content.authorization_xml").get<std::string>()));
        // Only the product line goes on the document. Services are left out, so the document total
        // is 27.97.
        QCOMPARE(document.items.size(), 1);
        QCOMPARE(document.items.first().grossValue, QStringLiteral("27.97"));
        QCOMPARE(document.totals.paid, QStringLiteral("27.97"));
        QCOMPARE(document.payments.size(), 2);
        // The first payment pays up to the document total. The cash payment is listed at the
        // sale's change, 52.03, which makes 27.97 + 52.03 paid, minus 52.03 change, equal to the
        // 27.97 total.
        QCOMPARE(document.payments.at(0).code, QStringLiteral("03"));
        QCOMPARE(document.payments.at(0).amount, QStringLiteral("27.97"));
        QCOMPARE(document.payments.at(1).code, QStringLiteral("01"));
        QCOMPARE(document.payments.at(1).amount, QStringLiteral("52.03"));
        QCOMPARE(document.change, QStringLiteral("52.03"));
    }

    void refusedSales_data()
    {
        // Each row applies one defect to an otherwise valid sale before posting it.
        QTest::addColumn<QString>("change");
        QTest::newRow("register not open") << "otherCashier";
        QTest::newRow("no items") << "noItems";
        QTest::newRow("no payments") << "noPayments";
        QTest::newRow("payments short of total") << "shortPayment";
        QTest::newRow("unknown product") << "unknownItem";
        QTest::newRow("unknown payment method") << "unknownMethod";
    }
    void refusedSales()
    {
        QFETCH(QString, change);
        const QString token = signIn();
        // Because init() restarts the server for every row, each row can open a register with a
        // zero start amount.
        QCOMPARE(call("POST", "/private/v1/cashiers", {{"start_amount", 0.0}}, token).status, 201);
        const qint64 cashierId = at(call("GET", "/private/v1/cashiers/check_cashier", {}, token).body, "content.id").get<qint64>();
        Json body = sale(cashierId, 100.0);
        if (change == "otherCashier")
            body["cashier_id"] = cashierId + 1;
        else if (change == "noItems")
            body["sale_items"] = Json::array();
        else if (change == "noPayments")
            body["sale_payments"] = Json::array();
        else if (change == "shortPayment")
            body["sale_payments"][0]["amount"] = 50.0;
        else if (change == "unknownItem")
            body["sale_items"][0]["item_id"] = 9999;
        else if (change == "unknownMethod")
            body["sale_payments"][0]["payment_method_id"] = 9999;
        const Answer a = call("POST", "/private/v1/pos", body, token);
        // Every defect is refused with 422 and a "messages" field.
        QCOMPARE(a.status, 422);
        QVERIFY(a.body.contains("messages"));
        // The list with empty date bounds must stay empty, so a refused sale leaves no record
        // behind.
        QCOMPARE(at(call("GET", "/private/v1/sales/list?start_date=&end_date=&salesman_id=", {}, token).body,
                    "content.sales").size(), size_t(0));
    }

    void changeCompany()
    {
        const QString token = signIn();
        // Switching units returns a new token for the other unit in "content". The old token still
        // works for its own unit.
        const Answer switched = call("POST", "/private/v1/users/change_company", {{"company_id", 2}}, token);
        QCOMPARE(switched.status, 201);
        QVERIFY(at(switched.body, "content").is_string());
        const QString other = QString::fromStdString(at(switched.body, "content").get<std::string>());
        QVERIFY(other != token);

        // Registers belong to a unit: one opened in unit 1 is not open in unit 2.
        QCOMPARE(call("POST", "/private/v1/cashiers", {{"start_amount", 10.0}}, token).status, 201);
        QCOMPARE(call("GET", "/private/v1/cashiers/check_cashier", {}, other).status, 404);
        QCOMPARE(call("GET", "/private/v1/cashiers/check_cashier", {}, token).status, 200);

        // An unknown unit id is refused with 422. So is a unit the second demo user cannot switch
        // to.
        QCOMPARE(call("POST", "/private/v1/users/change_company", {{"company_id", 99}}, token).status, 422);
        const QString bruno = signIn("bruno@example.com");
        QCOMPARE(call("POST", "/private/v1/users/change_company", {{"company_id", 2}}, bruno).status, 422);
    }

    void passwords()
    {
        // Forgot-password answers 201 for a known e-mail. For an unknown one it answers 404 with
        // an "error" field, not "messages".
        QCOMPARE(call("POST", "/auth/v1/authentications/forgot_password", {{"email", "ana@example.com"}}, "null").status, 201);
        const Answer unknown = call("POST", "/auth/v1/authentications/forgot_password", {{"email", "x@example.com"}}, "null");
        QCOMPARE(unknown.status, 404);
        QVERIFY(unknown.body.contains("error"));

        const QString token = signIn();
        // A wrong current password is refused with a "message" field.
        const Answer wrong = call("POST", "/private/v1/users/change_password",
                                  {{"password", "nope"}, {"new_password", "novasenha"}}, token);
        QCOMPARE(wrong.status, 422);
        QVERIFY(wrong.body.contains("message"));
        QCOMPARE(call("POST", "/private/v1/users/change_password", {{"password", "demo1234"}, {"new_password", "novasenha"}},
                      token).status, 201);
        // After the change, only the new password signs in.
        QCOMPARE(call("POST", "/auth/v1/signin", {{"email", "ana@example.com"}, {"password", "demo1234"}}, "null").status, 401);
        QCOMPARE(call("POST", "/auth/v1/signin", {{"email", "ana@example.com"}, {"password", "novasenha"}}, "null").status, 201);
    }

    void customers()
    {
        const QString token = signIn();
        // The body has the shape the application's customer form posts: nested phone and e-mail
        // lists, place ids, and a numeric address number.
        const Json body = {{"contributor_type", "9"}, {"short_name", "Paula Nogueira"}, {"full_name", "Paula Nogueira"},
                           {"federal_tax_id", "529.982.247-25"}, {"phones", {{{"number", "(11) 91234-5678"}}}},
                           {"emails", {{{"address", "paula@example.com"}}}}, {"city_id", 2}, {"state_id", 1},
                           {"country_id", 1}, {"address", "Rua A"}, {"zip", "13010-000"}, {"neighborhood", "Centro"},
                           {"address_number", 12}, {"complement", ""}, {"channel_id", 3}, {"birthdate", "01/02/1990"}};
        QCOMPARE(call("POST", "/private/v1/contacts", body, token).status, 201);
        const Json found = at(call("GET", "/private/v1/contacts/list?search=paula", {}, token).body, "content.contacts");
        QCOMPARE(found.size(), size_t(1));
        const Json c = found[0];
        QCOMPARE(c["emails"][0]["address"], Json("paula@example.com"));
        QCOMPARE(c["phones"][0]["number"], Json("(11) 91234-5678"));
        // Place and channel ids come back as nested objects. The state carries its full name.
        QCOMPARE(c["city"]["id"], Json(2));
        QCOMPARE(c["state"]["full_name"], Json("São Paulo"));
        QCOMPARE(c["channel"]["id"], Json(3));
        // The address number sent as 12 comes back as the string "12".
        QCOMPARE(c["address_number"], Json("12"));

        const Json details = at(call("GET", QStringLiteral("/private/v1/contacts/%1").arg(c["id"].get<qint64>()), {}, token).body,
                                "content");
        // The customer detail answer adds the customer's sales list and the city's name.
        QVERIFY(details["sales"].is_array());
        QVERIFY(details["city"]["name"].is_string());

        Json missingName = body;
        // A short name made only of spaces counts as missing.
        missingName["short_name"] = "  ";
        QCOMPARE(call("POST", "/private/v1/contacts", missingName, token).status, 422);
        Json renamed = body;
        renamed["short_name"] = "Paula N.";
        QCOMPARE(call("PUT", QStringLiteral("/private/v1/contacts/%1").arg(c["id"].get<qint64>()), renamed, token).status, 200);
        // The update is found by searching for the new short name, percent-encoded in the query.
        QCOMPARE(at(call("GET", "/private/v1/contacts/list?search=Paula%20N.", {}, token).body, "content.contacts").size(), size_t(1));
    }

    void stockAndMaterials()
    {
        const QString token = signIn();
        // The new material is appended last in the list and starts with its initial quantity
        // available.
        QCOMPARE(call("POST", "/materials", {{"material", {{"name", "Algodão"}, {"initial_quantity", 10}, {"minimum_quantity", 2}}}},
                      token).status, 200);
        const Json materials = at(call("GET", "/materials", {}, token).body, "materials");
        const Json added = materials.back();
        QCOMPARE(added["name"], Json("Algodão"));
        QCOMPARE(added["available"], Json(10));
        const qint64 id = added["id"].get<qint64>();
        // An "operator" of "true" adds the quantity and "false" takes it away, so 10 + 5 − 3
        // leaves 12 available.
        const Json in = {{"id", id}, {"reason", "compra"}, {"operator", "true"}, {"quantity", 5}, {"status", "DONE"}};
        QCOMPARE(call("POST", QStringLiteral("/private/v1/adjusts/%1").arg(id), in, token).status, 201);
        Json out = in;
        out["operator"] = "false";
        out["quantity"] = 3;
        QCOMPARE(call("POST", QStringLiteral("/private/v1/adjusts/%1").arg(id), out, token).status, 201);
        QCOMPARE(at(call("GET", "/materials", {}, token).body, "materials").back()["available"], Json(12));

        const Json product = {{"id", 101}, {"reason", "quebra"}, {"operator", "false"}, {"quantity", 1}, {"status", "DONE"}};
        // Adjusts also apply to products. Product 101 loses one unit and shows 24 available, three
        // decimals, as a string.
        QCOMPARE(call("POST", "/private/v1/adjusts/101", product, token).status, 201);
        const Json products = at(call("GET", "/private/v1/products/list", {}, token).body, "content");
        QCOMPARE(products[0]["available"], Json("24.000"));
        // Enough products for three pages; a photo kept as a path is an address of this server.
        QVERIFY(products.size() >= 23);
        const auto photo = std::find_if(products.begin(), products.end(), [](const Json &p) {
            return !p.value("photos", std::string()).empty();
        });
        QVERIFY(photo != products.end());
        // A photo stored as a path is returned as an absolute URL on this server's loopback
        // origin.
        QVERIFY(QString::fromStdString((*photo)["photos"].get<std::string>()).startsWith(QStringLiteral("http://127.0.0.1:")));
    }

    void appointments()
    {
        const QString token = signIn();
        const Json appointments = at(call("GET", "/appointments", {}, token).body, "appointments");
        QVERIFY(!appointments.empty());
        for (const Json &a : appointments) {
            QVERIFY(a["created_at"].is_string());
            QVERIFY(a["started_at"].is_string());
        }
        const Json body = {{"appointment",
                            {{"professional_id", nullptr}, {"note", "teste"}, {"customer_id", 1}, {"status", "SCHEDULED"},
                             {"service_id", 201}, {"started_at", "2026-01-10T10:00:00.000"}, {"ended_at", "2026-01-10T10:45:00.000"}}}};
        // Creating an appointment answers 200, not 201, and the new record is the last one in the
        // list.
        QCOMPARE(call("POST", "/appointments", body, token).status, 200);
        const Json all = at(call("GET", "/appointments", {}, token).body, "appointments");
        const qint64 id = all.back()["id"].get<qint64>();
        Json confirmed = body;
        confirmed["appointment"]["status"] = "CONFIRMED";
        // Creation and the status change each add a history entry, and the second entry carries
        // the change text and the user's name.
        QCOMPARE(call("PUT", QStringLiteral("/appointments/%1").arg(id), confirmed, token).status, 200);
        const Answer history = call("GET", QStringLiteral("/appointments/%1/history").arg(id), {}, token);
        QCOMPARE(history.status, 200);
        QCOMPARE(history.body.size(), size_t(2));
        QVERIFY(history.body[1]["changes_to_text"].is_string());
        QVERIFY(history.body[1]["user_name"].is_string());

        Json backwards = body;
        backwards["appointment"]["ended_at"] = "2026-01-10T09:00:00.000";
        // An end time before the start time is refused.
        QCOMPARE(call("POST", "/appointments", backwards, token).status, 422);
    }

    // The form sends its wall clock without a zone: the unit books at UTC−3,
    // whatever the zone of the machine the server runs on.
    void appointmentTimesWithoutZoneAreTheUnitsWallClock_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("stored");
        // Times without a zone are read as UTC−3 wall clock and stored in UTC. 10:00 becomes
        // 13:00Z, and 22:30 becomes 01:30Z on the next day.
        QTest::newRow("no zone") << "2026-01-10T10:00:00.000" << "2026-01-10T13:00:00.000Z";
        QTest::newRow("no zone, late evening") << "2026-01-10T22:30:00.000" << "2026-01-11T01:30:00.000Z";
        QTest::newRow("UTC") << "2026-01-10T10:00:00.000Z" << "2026-01-10T10:00:00.000Z";
        QTest::newRow("offset") << "2026-01-10T10:00:00.000+01:00" << "2026-01-10T09:00:00.000Z";
    }
    void appointmentTimesWithoutZoneAreTheUnitsWallClock()
    {
        QFETCH(QString, sent);
        QFETCH(QString, stored);
        const QString token = signIn();
        const QDateTime start = QDateTime::fromString(sent, Qt::ISODateWithMs);
        // Qt parses a time without a zone as local time. Such starts get an end at 23:59 of the
        // same day, also without a zone; zoned starts get a fixed later UTC end. Either way, the
        // end stays after the start.
        const QString end = (start.timeSpec() == Qt::LocalTime ? sent.left(11) + QStringLiteral("23:59:00.000")
                                                                : QStringLiteral("2026-01-11T23:59:00.000Z"));
        const Json body = {{"appointment",
                            {{"professional_id", nullptr}, {"note", ""}, {"customer_id", 1}, {"status", "SCHEDULED"},
                             {"service_id", 201}, {"started_at", sent.toStdString()}, {"ended_at", end.toStdString()}}}};
        QCOMPARE(call("POST", "/appointments", body, token).status, 200);
        const Json all = at(call("GET", "/appointments", {}, token).body, "appointments");
        // The appointment just created is the last one listed. Its start must read back exactly in
        // the stored UTC form.
        QCOMPARE(QString::fromStdString(all.back()["started_at"].get<std::string>()), stored);
    }

    // The demo's calendar: a week around today on the units' UTC−3 clock, for
    // each unit's two professionals and for nobody, in every status, some late;
    // the unit's users are professionals and others.
    void demoCalendarPlaysTheWeek_data()
    {
        QTest::addColumn<qint64>("companyId");
        // The expected professionals include 0, which stands for appointments with no
        // professional.
        QTest::addColumn<QList<qint64>>("professionals"); // 0 for none
        QTest::newRow("Paulista") << qint64(1) << QList<qint64>{0, 3, 4};
        QTest::newRow("Savassi") << qint64(2) << QList<qint64>{0, 3, 5};
    }
    void demoCalendarPlaysTheWeek()
    {
        QFETCH(qint64, companyId);
        QFETCH(QList<qint64>, professionals);
        // The switch is made even for unit 1, so every row uses a token issued by change_company.
        const Answer switched = call("POST", "/private/v1/users/change_company", {{"company_id", companyId}}, signIn());
        QCOMPARE(switched.status, 201);
        const QString token = QString::fromStdString(at(switched.body, "content").get<std::string>());
        // Appointments that exist before seeding are captured here and skipped below, so only the
        // seeded week is checked.
        const QList<AppoitmentModel> before = appointementsFromJsonArray(
            at(call("GET", "/appointments", {}, token).body, "appointments"));
        DemoCalendar::seed(m_server->state());

        const QList<Professional> users = professionalsFromJsonArray(at(call("GET", "/private/v1/users/list", {}, token).body, "content"));
        QSet<QString> profiles;
        // 0 is in the list from the start, so appointments with no professional pass the
        // membership check below.
        QList<qint64> listedProfessionals{0};
        for (const Professional &user : users) {
            profiles.insert(user.profile.value_or(QString()));
            if (user.profile == u"PROFESSIONAL")
                listedProfessionals.append(user.id.value_or(-1));
        }
        // The unit's users include professionals and at least one other profile.
        QVERIFY(profiles.contains(QStringLiteral("PROFESSIONAL")) && profiles.size() > 1);

        const QList<AppoitmentModel> all = appointementsFromJsonArray(at(call("GET", "/appointments", {}, token).body, "appointments"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The UTC−3 fixed offset is the units' clock. Days are counted on it, not on the machine's
        // zone.
        const QTimeZone unitClock = QTimeZone(-3 * 3600);
        QSet<QString> statuses;
        QSet<qint64> seen;
        QSet<QDate> days;
        int late = 0;
        for (const AppoitmentModel &a : all) {
            if (std::any_of(before.begin(), before.end(), [&a](const AppoitmentModel &b) { return b.id == a.id; }))
                continue;
            const QDateTime start = QDateTime::fromString(a.startedAt.value_or(QString()), Qt::ISODateWithMs);
            const QDateTime end = QDateTime::fromString(a.endedAt.value_or(QString()), Qt::ISODateWithMs);
            QVERIFY(start.isValid() && end > start);
            QCOMPARE(start.timeSpec(), Qt::UTC);
            QVERIFY(!a.customerName.value_or(QString()).isEmpty());
            QVERIFY(listedProfessionals.contains(a.professionalId.value_or(0)));
            statuses.insert(a.status.value_or(QString()));
            seen.insert(a.professionalId.value_or(0));
            days.insert(start.toTimeZone(unitClock).date());
            // A scheduled appointment whose start has already passed counts as late.
            late += a.status == u"SCHEDULED" && start < now;
        }
        QCOMPARE(statuses, (QSet<QString>{"SCHEDULED", "CONFIRMED", "CANCELED"}));
        QCOMPARE(seen, QSet<qint64>(professionals.begin(), professionals.end()));
        QVERIFY(late > 0);
        // The seeded starts cover kDaysEachSide days before today, today, and kDaysEachSide after,
        // with each of those days present.
        QCOMPARE(days.size(), 2 * DemoCalendar::kDaysEachSide + 1);
        QVERIFY(days.contains(DemoCalendar::today()));
    }

    // The application's own records read what the back office answers.
    void answersReadAsRecords()
    {
        const Answer signin = call("POST", "/auth/v1/signin", {{"email", "ana@example.com"}, {"password", "demo1234"}}, "null");
        const QString token = QString::fromStdString(at(signin.body, "content.user.token").get<std::string>());
        // The model parsers report unreadable JSON by throwing std::exception, which is turned
        // into a test failure instead of an abort.
        try {
            const Company company = Company::fromJson(at(signin.body, "content.user.default_company"));
            QCOMPARE(company.state, std::optional<QString>("SP"));
            QCOMPARE(companiesFromJsonArray(at(signin.body, "content.companies")).size(), 2);
            const auto users = professionalsFromJsonArray(at(call("GET", "/private/v1/users/list", {}, token).body, "content"));
            QVERIFY(std::any_of(users.begin(), users.end(),
                                [](const Professional &p) { return p.profile == std::optional<QString>("PROFESSIONAL"); }));
            const auto items = itensFromJsonArray(at(call("GET", "/private/v1/items/list?search=", {}, token).body, "content"));
            QVERIFY(!items.isEmpty());
            const auto combo = std::find_if(items.begin(), items.end(),
                                            [](const Item &i) { return i.type == std::optional<QString>("Combo"); });
            QVERIFY(combo != items.end() && combo->items && !combo->items->isEmpty());
            for (const ComboComponent &component : *combo->items) {
                QVERIFY(component.itemId && component.itemName && component.itemType);
                // The combo's components are read with a price equal to their subtotal.
                QCOMPARE(component.itemPrice, component.subtotal);
                QVERIFY(component.qty.has_value());
            }
            const auto products = productsFromJsonArray(at(call("GET", "/private/v1/products/list", {}, token).body, "content"));
            // On a fresh server, the first product has 25 available, read as a number from the
            // string answer.
            QCOMPARE(products.first().available, std::optional<double>(25.0));

            QCOMPARE(call("POST", "/private/v1/cashiers", {{"start_amount", 0.0}}, token).status, 201);
            const qint64 cashierId = at(call("GET", "/private/v1/cashiers/check_cashier", {}, token).body, "content.id").get<qint64>();
            const Answer recorded = call("POST", "/private/v1/pos", sale(cashierId, 80.0), token);
            const qint64 saleId = at(recorded.body, "content.id").get<qint64>();
            // The sale is paid 80.00 in cash for 74.90. The stored payment amount is the 80.00
            // handed over, while the total stays 74.90.
            call("PUT", "/private/v1/pos/cfe_issue",
                 {{"sale_id", saleId}, {"access_key", kCfeKey}, {"emission_at", "2026-12-15T10:00:00.000Z"}}, token);
            const Sale shown = Sale::fromJson(at(call("GET", QStringLiteral("/private/v1/sales/%1").arg(saleId), {}, token).body, "content"));
            QCOMPARE(shown.total, 74.9);
            QCOMPARE(shown.cashierId, std::optional<qint64>(cashierId));
            QVERIFY(shown.hasProducts());
            QVERIFY(shown.emissionAt.has_value());
            QCOMPARE(shown.saleItems.size(), 2);
            QCOMPARE(shown.salePayments.first().amount(), 80.0);
            // Filtering by salesman 3 returns only that salesman's sale, and the salesman comes
            // back as a nested record with a name.
            const auto listed = salesFromJsonArray(at(call("GET", "/private/v1/sales/list?start_date=" + today() + "&end_date="
                                                                      + today() + "&salesman_id=3", {}, token).body, "content.sales"));
            QCOMPARE(listed.size(), 1);
            QVERIFY(listed.first().salesman.has_value());
            QCOMPARE(listed.first().salesman->id, std::optional<qint64>(3));
            QVERIFY(listed.first().salesman->name.has_value());
            QCOMPARE(listed.first().createdAt->date(), QDate::currentDate());
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // After a day's activity, every list the back office serves reads as the
    // application's records.
    void everyListReadsAsRecords()
    {
        const QString token = signIn();
        // Each GET here is signed with the same token.
        const auto get = [&](const QString &path) { return call("GET", path, {}, token).body; };
        QCOMPARE(call("POST", "/private/v1/cashiers", {{"start_amount", 50.0}}, token).status, 201);
        const qint64 cashierId = at(get("/private/v1/cashiers/check_cashier"), "content.id").get<qint64>();
        QCOMPARE(call("POST", "/private/v1/pos", sale(cashierId, 80.0), token).status, 201);
        // A debit entry of 10.00 into account 1. The register's position then reports it as its
        // pickup.
        const Json entry = {{"category_id", 1}, {"description", ""}, {"amount", 10.0}, {"operation", "D"},
                            {"account_id", 1}, {"competence_date", "2026-01-01T10:00:00.000"},
                            {"due_date", "2026-01-01T10:00:00.000"}, {"payed", "TRUE"}};
        QCOMPARE(call("POST", "/private/v1/entries", entry, token).status, 201);
        const QString day = "start_date=" + today() + "&end_date=" + today();
        try {
            QCOMPARE(CheckCashier::fromJson(at(get("/private/v1/cashiers/check_cashier"), "content")).id,
                     std::optional<qint64>(cashierId));
            const auto position = positionFromJsonArray(
                Json::array({at(get(QStringLiteral("/private/v1/cashiers/%1").arg(cashierId)), "content")}));
            QCOMPARE(position.size(), 1);
            QCOMPARE(position.first().pickup, QStringLiteral("10.00"));
            const QList<PositionPayment> &totals = position.first().payments;
            // The position has one total per payment method. Cash comes first and holds 74.90.
            QCOMPARE(totals.size(), 4);
            QCOMPARE(totals.first().name, std::optional<QString>("Dinheiro"));
            QCOMPARE(totals.first().total, std::optional<QString>("74.90")); // 80.00 paid, 5.10 change
            QCOMPARE(cashiersFromJsonArray(at(get("/private/v1/cashiers/list"), "content.cashier")).size(), 1);
            QCOMPARE(salesFromJsonArray(at(get(QStringLiteral("/private/v1/cashiers/%1/sales").arg(cashierId)), "content")).size(), 1);
            const auto registerEntries = entriesCashierFromJsonArray(
                at(get(QStringLiteral("/private/v1/cashiers/%1/entries").arg(cashierId)), "content"));
            // The register has two entries: the debit above and one for the sale. The sale's entry
            // holds the cash that stayed in the drawer, which is 80.00 paid minus 5.10 change.
            QCOMPARE(registerEntries.size(), 2);
            const auto saleEntry = std::find_if(registerEntries.begin(), registerEntries.end(), [](const EntriesCashier &e) {
                return e.description.startsWith(QStringLiteral("Venda "));
            });
            QVERIFY(saleEntry != registerEntries.end());
            QCOMPARE(saleEntry->amount(), QStringLiteral("74.90")); // the cash that stayed in the drawer
            QCOMPARE(entriesFromJsonArray(at(get("/private/v1/entries/list?" + day), "content.entries")).size(), 2);
            QVERIFY(!categoriesFromJsonArray(at(get("/private/v1/categories/list"), "content.categories")).isEmpty());
            // Fixed counts of the demo data: five customers, three states, and two cities in state
            // 2.
            QCOMPARE(custumersFromJsonArray(at(get("/private/v1/contacts/list?search="), "content.contacts")).size(), 5);
            QCOMPARE(statesFromJsonArray(at(get("/private/v1/states/list?country_id=1"), "content")).size(), 3);
            QCOMPARE(citiesFromJsonArray(at(get("/private/v1/cities/list?state_id=2"), "content")).size(), 2);
            QVERIFY(!channelsFromJsonArray(at(get("/private/v1/channels/list"), "content")).isEmpty());
            QVERIFY(!servicesFromJsonArray(at(get("/private/v1/services/list"), "content")).isEmpty());
            QVERIFY(!mymaterialsFromJsonArray(at(get("/materials"), "materials")).isEmpty());
            const auto report = salesProfissionalFromJsonArray(at(get("/reports/sales_per_professional?" + day), "professionals"));
            QCOMPARE(report.size(), 1);
            QCOMPARE(report.first().productsServicesTotal, std::optional<double>(74.9));
            // The row's total, then one amount per payment method.
            QCOMPARE(report.first().payments.size(), 5);
            QCOMPARE(report.first().payments.at(0).amount, std::optional<double>(74.9));
            QVERIFY(!appointementsFromJsonArray(at(get("/appointments"), "appointments")).isEmpty());
            QVERIFY(!appointementsFromJsonArray(get("/appointments/1/history")).isEmpty());
            // Every payment method and every card brand must parse with a name.
            for (const Json &method : at(get("/private/v1/payment_methods/list"), "content"))
                QVERIFY(Payment::fromJson(method).name.has_value());
            for (const Json &brand : at(get("/private/v1/payment_method_flags/list"), "content"))
                QVERIFY(Credit::fromJson(brand).name.has_value());
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    void unusableBodies_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // A body that is missing or does not parse as a JSON object gets 400 when it cannot be
        // read, and 422 when it is JSON of the wrong shape.
        QTest::newRow("open register, no body") << "POST" << "/private/v1/cashiers" << QByteArray() << 422;
        QTest::newRow("open register, a list") << "POST" << "/private/v1/cashiers" << QByteArray("[1,2]") << 400;
        QTest::newRow("sale, not JSON") << "POST" << "/private/v1/pos" << QByteArray("{total:") << 400;
        QTest::newRow("sale, items of the wrong kind") << "POST" << "/private/v1/pos"
                                                       << QByteArray("{\"cashier_id\": 1, \"sale_items\": [1], \"sale_payments\": [2], \"total\": 1}") << 422;
        QTest::newRow("material, text instead of map") << "POST" << "/materials" << QByteArray("{\"material\": \"x\"}") << 422;
        QTest::newRow("appointment, list inside") << "POST" << "/appointments" << QByteArray("{\"appointment\": []}") << 422;
        QTest::newRow("entry, amount as map") << "POST" << "/private/v1/entries" << QByteArray("{\"amount\": {}}") << 422;
    }
    void unusableBodies()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const QString token = signIn();
        // Opens a register first, ignoring the answer, so that the sale rows are checked while a
        // register is open.
        call("POST", "/private/v1/cashiers", {{"start_amount", 1.0}}, token);
        // The raw bytes are sent as they are, bypassing the JSON encoding in call().
        QCOMPARE(rawCall(method, path, body, token).status, status);
        // The server still answers afterwards.
        QCOMPARE(call("GET", "/private/v1/products/list", {}, token).status, 200);
    }

    // Each card brand's image is served by the back office itself, with no
    // sign-in headers, as the application's image view asks for it.
    void cardBrandImages()
    {
        const QString token = signIn();
        const Json brands = at(call("GET", "/private/v1/payment_method_flags/list", {}, token).body, "content");
        // The demo has three card brands, each pointing at a PNG under this server's own origin.
        QCOMPARE(brands.size(), size_t(3));
        const QString origin = QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port());
        QSet<QByteArray> images;
        for (const Json &brand : brands) {
            const QString url = QString::fromStdString(brand.value("image_url", ""));
            QVERIFY2(url.startsWith(origin), qPrintable(url));
            // fetch() sends no token. The images must still be served, as an image view would
            // request them.
            const auto [status, type, bytes] = fetch(QUrl(url));
            QCOMPARE(status, 200);
            QCOMPARE(type, QByteArray("image/png"));
            QVERIFY(!QImage::fromData(bytes).isNull());
            images.insert(bytes);
        }
        // The three brands' images differ byte for byte.
        QCOMPARE(images.size(), 3);
        // A brand file that does not exist gets 404. So does an encoded "../" that tries to climb
        // out of the images directory.
        QCOMPARE(std::get<0>(fetch(QUrl(origin + QStringLiteral("images/brands/amex.png")))), 404);
        QCOMPARE(std::get<0>(fetch(QUrl(origin + QStringLiteral("images/brands/..%2Fdemo_data.json")))), 404);
    }

    void unknownPathsAndMethods()
    {
        const QString token = signIn();
        // An unknown path gets 404. A known path with the wrong method gets 405, and an unknown
        // sale id gets 404.
        QCOMPARE(call("GET", "/private/v1/nothing", {}, token).status, 404);
        QCOMPARE(call("PUT", "/private/v1/products/list", {}, token).status, 405);
        QCOMPARE(call("GET", "/private/v1/sales/999", {}, token).status, 404);
    }

private:
    // A plain GET, as an image view sends it: status, content type and bytes.
    std::tuple<int, QByteArray, QByteArray> fetch(const QUrl &url)
    {
        // No headers are set, unlike rawCall(), so this request carries no content type, origin or
        // token.
        QNetworkReply *reply = m_network.get(QNetworkRequest(url));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The spy is created before the check, so a finish between the two is not missed. The wait
        // ends after 5 seconds, leaving the status at 0 if no answer came.
        if (!reply->isFinished())
            finished.wait(5000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const QByteArray bytes = reply->readAll();
        // The reply belongs to the caller of get(), so it is freed once control returns to the
        // event loop.
        reply->deleteLater();
        return {status, type, bytes};
    }

    Answer call(const QString &method, const QString &path, const Json &body, const QString &token)
    {
        // GET and DELETE go out without a body, whatever JSON is passed.
        const bool hasBody = method != "GET" && method != "DELETE";
        return rawCall(method, path, hasBody ? QByteArray::fromStdString(body.dump()) : QByteArray(), token);
    }

    Answer rawCall(const QString &method, const QString &path, const QByteArray &data, const QString &token)
    {
        // Requests go to the port the server reported after listen(0).
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()) + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("X-Origin", "PDV_DESKTOP");
        // An empty token sends no Authorization header at all. The literal "null" is sent as a
        // header value.
        if (!token.isEmpty())
            request.setRawHeader("Authorization", token.toUtf8());
        QNetworkReply *reply = m_network.sendCustomRequest(request, method.toLatin1(), data);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(5000);
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // Parsing with exceptions turned off gives a discarded value for empty or non-JSON bodies
        // instead of throwing.
        answer.body = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        return answer;
    }

    QString signIn(const QString &email = QStringLiteral("ana@example.com"))
    {
        // Signs in with the demo password. The default is the first demo user.
        const Answer a = call("POST", "/auth/v1/signin", {{"email", email.toStdString()}, {"password", "demo1234"}}, "null");
        const Json token = at(a.body, "content.user.token");
        // An empty token is returned when sign-in fails. Later calls then go out without an
        // Authorization header and are refused.
        return token.is_string() ? QString::fromStdString(token.get<std::string>()) : QString();
    }

    // Signed in to the MG unit with its register opened empty: its token and register.
    void openMgRegister(QString &mg, qint64 &cashierId)
    {
        // Unit 2 is the MG unit. Its token is kept in mg, and a register is opened there with a
        // zero start amount.
        const QString token = signIn();
        const Answer switched = call("POST", "/private/v1/users/change_company", {{"company_id", 2}}, token);
        QCOMPARE(switched.status, 201);
        mg = QString::fromStdString(at(switched.body, "content").get<std::string>());
        QCOMPARE(call("POST", "/private/v1/cashiers", {{"start_amount", 0.0}}, mg).status, 201);
        cashierId = at(call("GET", "/private/v1/cashiers/check_cashier", {}, mg).body, "content.id").get<qint64>();
    }

    static Json sale(qint64 cashierId, double cash)
    {
        // The sale totals 74.90: product 101 at 29.90 plus service 201 at 45.00. It is credited to
        // salesman 3 and paid with a single cash payment of the given amount, so any excess over
        // 74.90 is change.
        return {{"customer_id", nullptr},
                {"total", 74.9},
                {"payment_condition", 1},
                {"subtotal", 74.9},
                {"discount", 0.0},
                {"cashier_id", cashierId},
                {"salesman_id", 3},
                {"sale_items",
                 {{{"item_type", "Product"}, {"item_id", 101}, {"price", "29.90"}, {"qty", 1}, {"discount", 0}, {"subtotal", 29.9}},
                  {{"item_type", "Service"}, {"item_id", 201}, {"price", "45.00"}, {"qty", 1}, {"discount", 0}, {"subtotal", 45.0}}}},
                {"sale_payments", {{{"payment_method_id", 1}, {"amount", cash}, {"change", 0}, {"parcels", " "}}}}};
    }

    // Recreated by init() for each test and data row, and released by cleanup().
    std::unique_ptr<BackOfficeServer> m_server;
    // Shared by all tests. Each reply is freed after its answer has been read.
    QNetworkAccessManager m_network;
};

PDV_TEST_GUILESS_MAIN(TestBackOffice)
#include "tst_backoffice.moc"
