/*
 * Checks how CustomerDetails::fromJson turns a server answer into display texts and sale rows.
 * fields_data derives each row from one full fixture by dropping or replacing a single key, and
 * fields reads one flattened text through a label lookup. emptyAnswers expects inputs that are not
 * a map of details to give a default-constructed record. sales wraps one sale in a one-element
 * "sales" list and checks the row's id, day, salesman and total.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include "app/models/customer_details.h"
#include "support/customer_fixtures.h"
#include "support/json_meta_type.h"
#include "support/test_registry.h"

namespace {

// Maps a row's field label to the matching CustomerDetails member so one slot covers every display
// text; an unknown label returns a marker that differs from every expected text in the table, so a
// mistyped label fails the row.
QString customerDetailsField(const CustomerDetails &details, const QString &field)
{
    const QHash<QString, QString> fields = {{"name", details.name},           {"tax id", details.federalTaxId},
                                            {"email", details.email},         {"birth date", details.birthDate},
                                            {"phone", details.phone},         {"address", details.address}};
    return fields.value(field, QStringLiteral("<no such field>"));
}

} // namespace

class TestCustomerDetails : public QObject
{
    Q_OBJECT
private slots:
    void fields_data()
    {
        QTest::addColumn<Json>("details");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const Json full = CustomerFixtures::fullDetails();
        // Copies the fixture and erases one key, so the row differs from the full record only by
        // that key's absence.
        const auto without = [&full](const char *key) {
            Json details = full;
            details.erase(key);
            return details;
        };
        // Copies the fixture and sets one key to any JSON kind (null, array, number, map), adding
        // the key if it is absent.
        const auto with = [&full](const char *key, Json value) {
            Json details = full;
            details[key] = std::move(value);
            return details;
        };
        QTest::newRow("name") << full << "name" << "Mariana Costa";
        // A missing name and a name that is not text both read as empty text rather than failing
        // the record.
        QTest::newRow("absent name") << without("short_name") << "name" << "";
        QTest::newRow("name not a text") << with("short_name", Json::array({"x"})) << "name" << "";
        QTest::newRow("tax id as stored") << full << "tax id" << "12345678909";
        QTest::newRow("null tax id") << with("federal_tax_id", nullptr) << "tax id" << "";
        // A tax id sent as a JSON number is expected as its plain digits; the LL suffix is needed
        // because 12345678909 exceeds the 32-bit maximum of 2147483647.
        QTest::newRow("tax id as a number") << with("federal_tax_id", 12345678909LL) << "tax id" << "12345678909";
        QTest::newRow("first e-mail") << full << "email" << "mariana@example.com";
        // A missing or empty e-mail list reads as " - " with spaces, while a first entry that
        // lacks an address reads as empty text; the two cases are kept apart.
        QTest::newRow("no e-mail list") << without("emails") << "email" << " - ";
        QTest::newRow("empty e-mail list") << with("emails", Json::array()) << "email" << " - ";
        QTest::newRow("first e-mail without address") << with("emails", Json::array({Json::object()})) << "email"
                                                      << "";
        QTest::newRow("first phone") << full << "phone" << "(11) 98765-4321";
        // A phones value that is not a list is read the same as an empty list.
        QTest::newRow("phones not a list") << with("phones", "x") << "phone" << " - ";
        QTest::newRow("empty phone list") << with("phones", Json::array()) << "phone" << " - ";
        QTest::newRow("ISO birth date") << full << "birth date" << "20/05/1990";
        // A UTC-midnight timestamp is expected to show the same calendar day as written,
        // 20/05/1990, in day/month/year order.
        QTest::newRow("birth date at UTC midnight") << with("birthdate", "1990-05-20T00:00:00.000Z") << "birth date"
                                                    << "20/05/1990";
        // Text already in day/month/year form is expected back unchanged.
        QTest::newRow("birth date as the dialog sends it") << with("birthdate", "20/05/1990") << "birth date"
                                                           << "20/05/1990";
        QTest::newRow("absent birth date") << without("birthdate") << "birth date" << "";
        // The full address is expected as "street, number - city - state".
        QTest::newRow("address") << full << "address" << "Avenida Paulista, 1578 - São Paulo - São Paulo";
        // An empty street, a missing number, a city map without a name or a null state each turn
        // the whole address into a single "-", not a partial address.
        QTest::newRow("empty address") << with("address", "") << "address" << "-";
        QTest::newRow("no number") << without("address_number") << "address" << "-";
        // A house number sent as a JSON number gives the same text as the number sent as text.
        QTest::newRow("number as a number") << with("address_number", 1578) << "address"
                                            << "Avenida Paulista, 1578 - São Paulo - São Paulo";
        QTest::newRow("city without name") << with("city", Json::object()) << "address" << "-";
        QTest::newRow("no state") << with("state", nullptr) << "address" << "-";
    }

    void fields()
    {
        QFETCH(Json, details);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QCOMPARE(customerDetailsField(CustomerDetails::fromJson(details), field), text);
    }

    // An answer without values reads like the record the dialog starts with.
    void emptyAnswers_data()
    {
        QTest::addColumn<Json>("details");
        QTest::newRow("empty map") << Json::object();
        QTest::newRow("null") << Json();
        // A list, even one holding a full record, is not read as the details map.
        QTest::newRow("list") << Json::array({CustomerFixtures::fullDetails()});
        // A "sales" value that is a map instead of a list is expected to give no sale rows.
        QTest::newRow("sales not a list") << Json{{"sales", {{"id", 1}}}};
    }

    void emptyAnswers()
    {
        QFETCH(Json, details);
        // Compares whole records, so this relies on CustomerDetails having an equality operator.
        QCOMPARE(CustomerDetails::fromJson(details), CustomerDetails());
    }

    void sales_data()
    {
        QTest::addColumn<Json>("sale");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<std::optional<QDate>>("day");
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<double>("total");
        const std::optional<qint64> noId;
        const std::optional<QDate> noDay;
        // 23:30 at -03:00 on 1 March is 02:30 UTC on 2 March, so the expected day is the UTC date.
        QTest::newRow("late evening west of UTC is the next UTC day")
            << Json{{"id", 90}, {"created_at", "2026-03-01T23:30:00.000-03:00"}, {"salesman", {{"name", "Carla"}}},
                    {"total", "1234.5"}}
            << std::optional<qint64>(90) << std::optional<QDate>(QDate(2026, 3, 2)) << "Carla" << 1234.5;
        QTest::newRow("UTC time, no total")
            << Json{{"id", 91}, {"created_at", "2026-02-10T10:00:00.000Z"}, {"salesman", {{"name", "Bruno"}}}}
            << std::optional<qint64>(91) << std::optional<QDate>(QDate(2026, 2, 10)) << "Bruno" << 0.0;
        // A timestamp with no zone keeps the calendar day as written, even at 23:59.
        QTest::newRow("time without zone is the day written")
            << Json{{"id", 92}, {"created_at", "2026-02-10T23:59:00"}, {"total", 12.5}} << std::optional<qint64>(92)
            << std::optional<QDate>(QDate(2026, 2, 10)) << "" << 12.5;
        QTest::newRow("bare date") << Json{{"created_at", "2026-02-10"}} << noId
                                   << std::optional<QDate>(QDate(2026, 2, 10)) << "" << 0.0;
        // An unreadable date leaves the day unset, and an unreadable total reads as 0.
        QTest::newRow("unreadable date and total")
            << Json{{"created_at", "ontem"}, {"total", "abc"}} << noId << noDay << "" << 0.0;
        // An id sent as text gives no id, and a salesman given as plain text instead of a map
        // gives an empty name.
        QTest::newRow("id as text") << Json{{"id", "93"}, {"salesman", "Carla"}} << noId << noDay << "" << 0.0;
        // Even a sale that is not a map is expected to yield one row with every field empty.
        QTest::newRow("sale not a map") << Json("x") << noId << noDay << "" << 0.0;
    }

    void sales()
    {
        QFETCH(Json, sale);
        QFETCH(std::optional<qint64>, id);
        QFETCH(std::optional<QDate>, day);
        QFETCH(QString, salesman);
        QFETCH(double, total);
        const CustomerDetails details = CustomerDetails::fromJson(Json{{"sales", Json::array({sale})}});
        // Exactly one row is expected for every input, so unreadable sales are kept as empty rows
        // rather than dropped.
        QCOMPARE(details.sales.size(), 1);
        const CustomerDetails::Sale &read = details.sales.first();
        QCOMPARE(read.id, id);
        QCOMPARE(read.day, day);
        QCOMPARE(read.salesman, salesman);
        QCOMPARE(read.total, total);
    }
};

PDV_TEST_GUILESS_MAIN(TestCustomerDetails)
#include "tst_customer_details.moc"
