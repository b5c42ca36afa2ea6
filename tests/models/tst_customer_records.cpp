/*
 * Checks how Customer::fromJson flattens nested server maps into flat fields: city and state maps
 * give their ids, the country map gives its name, and the e-mail and phone lists give only their
 * first entry. fullCustomer covers the complete record, emptyCustomer covers the empty map, and
 * flattenedFields shows, through shown(), which odd shapes leave a field empty and which leave it
 * unset. failures expects a value of the wrong kind to throw ModelError both for one record and
 * for a whole list. addressLists covers the state, city and channel list readers.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include "app/models/channels.h"
#include "app/models/cities.h"
#include "app/models/customers.h"
#include "app/models/model_error.h"
#include "app/models/state.h"
#include "optional_text.h"
#include "support/test_registry.h"

namespace {

// Converts the test's QString to std::string for nlohmann's parser before the Customer is built.
Customer customerFrom(const QString &json)
{
    return Customer::fromJson(Json::parse(json.toStdString()));
}

} // namespace

class TestCustomerRecords : public QObject
{
    Q_OBJECT
private slots:
    void fullCustomer()
    {
        const Customer customer = customerFrom(R"({"id": 33, "short_name": "Maria",
            "zip": "01310-100", "address": "Av. Paulista", "address_number": "1000",
            "neighborhood": "Bela Vista", "complement": "ap 12",
            "city": {"id": 3550308, "name": "São Paulo"}, "state": {"id": 25, "short_name": "SP"},
            "country": {"id": 1, "name": "Brasil"},
            "emails": [{"address": "maria@example.com"}, {"address": "outra@example.com"}],
            "phones": [{"number": "11999990000"}, {"number": "1133330000"}, {"number": "1144440000"}],
            "gender": "F", "birthdate": "1990-04-01", "federal_tax_id": "123.456.789-09",
            "contributor_type": "9", "channel": {"id": 4, "name": "Instagram"}})");
        QCOMPARE(customer.id, 33);
        QCOMPARE(customer.shortName, QStringLiteral("Maria"));
        QCOMPARE(customer.zip, QStringLiteral("01310-100"));
        QCOMPARE(customer.address, QStringLiteral("Av. Paulista"));
        QCOMPARE(customer.addressNumber, QStringLiteral("1000"));
        QCOMPARE(customer.neighborhood, QStringLiteral("Bela Vista"));
        QCOMPARE(customer.complement, QStringLiteral("ap 12"));
        QCOMPARE(customer.cityId, 3550308);
        QCOMPARE(customer.stateId, 25);
        QCOMPARE(customer.country, QStringLiteral("Brasil"));
        // Only the first of the two e-mails is kept.
        QCOMPARE(customer.email, QStringLiteral("maria@example.com"));
        // Only the first of the three phones is kept.
        QCOMPARE(customer.phone, QStringLiteral("11999990000"));
        QCOMPARE(customer.gender, QStringLiteral("F"));
        QCOMPARE(customer.birthDate, QStringLiteral("1990-04-01"));
        QCOMPARE(customer.federalTaxId, QStringLiteral("123.456.789-09"));
        QCOMPARE(customer.contributorType, QStringLiteral("9"));
        QCOMPARE(customer.channelId, 4);
    }

    void emptyCustomer()
    {
        const Customer customer = customerFrom("{}");
        QCOMPARE(customer.email, QStringLiteral(""));
        QCOMPARE(customer.phone, QStringLiteral(""));
        QCOMPARE(customer.birthDate, QStringLiteral(""));
        QCOMPARE(customer.channelId, 0);
        // With every key absent, the id, city, state and country are left unset, while the e-mail,
        // phone and birth date are empty text and the channel is 0.
        QVERIFY(!customer.id && !customer.cityId && !customer.stateId && !customer.country);
    }

    void flattenedFields_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("channel");
        // A city given directly as an integer is taken as the id, and a country given as text is
        // taken as the name.
        QTest::newRow("city integer, country text")
            << R"({"city": 3550308, "country": "Brasil"})" << "3550308" << "Brasil" << "" << "0";
        // A city map with no id leaves the city unset rather than failing the record.
        QTest::newRow("city map without id")
            << R"({"city": {"name": "Santos"}})" << "<none>" << "<none>" << "" << "0";
        QTest::newRow("country map without name")
            << R"({"country": {"id": 1}})" << "<none>" << "<none>" << "" << "0";
        QTest::newRow("emails null") << R"({"emails": null})" << "<none>" << "<none>" << "" << "0";
        QTest::newRow("emails empty") << R"({"emails": []})" << "<none>" << "<none>" << "" << "0";
        QTest::newRow("emails not a list") << R"({"emails": "a@b.c"})" << "<none>" << "<none>" << "" << "0";
        // A first e-mail map with no address leaves the e-mail unset, whereas a null, empty or
        // non-list e-mail value gives empty text.
        QTest::newRow("first e-mail without address")
            << R"({"emails": [{"id": 1}]})" << "<none>" << "<none>" << "<none>" << "0";
        // An empty, null or non-map channel gives 0, but a channel map with a name and no id
        // leaves the channel unset.
        QTest::newRow("channel empty map") << R"({"channel": {}})" << "<none>" << "<none>" << "" << "0";
        QTest::newRow("channel null") << R"({"channel": null})" << "<none>" << "<none>" << "" << "0";
        QTest::newRow("channel not a map") << R"({"channel": 4})" << "<none>" << "<none>" << "" << "0";
        QTest::newRow("channel map without id")
            << R"({"channel": {"name": "Instagram"}})" << "<none>" << "<none>" << "" << "<none>";
    }

    void flattenedFields()
    {
        QFETCH(QString, json);
        const Customer customer = customerFrom(json);
        // QTEST compares against the named column of the current data row.
        QTEST(shown(customer.cityId), "city");
        QTEST(shown(customer.country), "country");
        QTEST(shown(customer.email), "email");
        QTEST(shown(customer.channelId), "channel");
    }

    void failures_data()
    {
        QTest::addColumn<QString>("json");
        // Each row puts a value of the wrong kind under a key whose shape is known. A text e-mail
        // value is accepted as a whole, yet a text first element inside the list throws.
        QTest::newRow("city id text") << R"({"city": {"id": "3550308"}})";
        QTest::newRow("city text") << R"({"city": "São Paulo"})";
        QTest::newRow("state text") << R"({"state": "SP"})";
        QTest::newRow("country number") << R"({"country": 1})";
        QTest::newRow("first e-mail not a map") << R"({"emails": ["maria@example.com"]})";
        QTest::newRow("first e-mail address number") << R"({"emails": [{"address": 5}]})";
        QTest::newRow("first phone not a map") << R"({"phones": ["11999990000"]})";
        QTest::newRow("channel id text") << R"({"channel": {"id": "4"}})";
        QTest::newRow("birthdate number") << R"({"birthdate": 19900401})";
        // 18446744073709551615 is 2^64-1, above the signed 64-bit maximum of 9223372036854775807;
        // the row expects it to be rejected.
        QTest::newRow("id beyond 64 bits") << R"({"id": 18446744073709551615})";
    }

    void failures()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ModelError, customerFrom(json));
        // An empty map comes first so the failure comes from the second element; the list reader
        // is expected to throw rather than skip the bad record.
        const Json list = Json::array({Json::object(), Json::parse(json.toStdString())});
        QVERIFY_THROWS_EXCEPTION(ModelError, custumersFromJsonArray(list));
    }

    void addressLists()
    {
        // A state holding only an id is accepted, so the list keeps both entries.
        const QList<Statie> states = statesFromJsonArray(
            Json::parse(R"([{"id": 25, "short_name": "SP", "full_name": "São Paulo"}, {"id": 19}])"));
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(0).shortName, QStringLiteral("SP"));
        QCOMPARE(states.at(0).fullName, QStringLiteral("São Paulo"));
        QCOMPARE(citiesFromJsonArray(Json::parse(R"([{"id": 1, "name": "Santos"}])")).at(0).name,
                 QStringLiteral("Santos"));
        QCOMPARE(channelsFromJsonArray(Json::parse(R"([{"id": 4, "name": "Instagram"}])")).at(0).id, 4);
        // A short_name of the wrong kind, a city id sent as text or a null list element each make
        // the whole list reader throw.
        QVERIFY_THROWS_EXCEPTION(ModelError, statesFromJsonArray(Json::parse(R"([{"id": 25}, {"short_name": 1}])")));
        QVERIFY_THROWS_EXCEPTION(ModelError, citiesFromJsonArray(Json::parse(R"([{"id": "1"}])")));
        QVERIFY_THROWS_EXCEPTION(ModelError, channelsFromJsonArray(Json::parse(R"([{"id": 4}, null])")));
    }
};

PDV_TEST_GUILESS_MAIN(TestCustomerRecords)
#include "tst_customer_records.moc"
