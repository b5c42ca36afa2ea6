/*
 * Checks how the report and catalogue models turn parsed JSON into records: payment methods, card
 * brands, per-professional sales rows, materials, services and appointments. Each slot feeds
 * literal JSON to a model's fromJson or list parser and compares the fields, while malformed input
 * must raise ModelError. Data-driven slots pair a _data method that builds the rows with a slot
 * that reads them through QFETCH or QTEST. The parsed helper turns a thrown ModelError into an
 * empty optional, so one expression can assert either success or failure. Text for optional
 * amounts comes from shown, and the rows spell out the forms it is expected to produce.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include "app/models/appointments.h"
#include "app/models/credit.h"
#include "app/models/model_error.h"
#include "app/models/mymaterial.h"
#include "app/models/payments_methods.h"
#include "app/models/sale_per_professional.h"
#include "app/models/services.h"
#include "optional_text.h"
#include "support/test_registry.h"

namespace {

// Runs a list parser and keeps what it returned, or that it failed.
template <typename T, typename Parse>
std::optional<QList<T>> parsed(Parse parse, const Json &list)
{
    try {
        return parse(list);
    } catch (const ModelError &) {
        // Only ModelError is absorbed; any other exception still escapes and fails the slot.
        return std::nullopt;
    }
}

} // namespace

class TestReportRecords : public QObject
{
    Q_OBJECT
private slots:
    void paymentMethodsList()
    {
        const Json list = Json::parse(R"([{"id": 1, "name": "Dinheiro"}, {"id": 4, "name": "Crédito"}])");
        const auto good = parsed<Payment>(paymentFromJsonArray, list);
        QVERIFY(good);
        QCOMPARE(good->size(), 2);
        // Checking the element at index 1 also shows that the parser keeps the input order.
        QCOMPARE(good->at(1).id, 4);
        QCOMPARE(good->at(1).name, QStringLiteral("Crédito"));

        // The text id in the second element fails the whole list, even though the first element on
        // its own is readable.
        QVERIFY(!parsed<Payment>(paymentFromJsonArray, Json::parse(R"([{"id": 1}, {"id": "4"}])")));
        // A JSON object given where an array is expected also fails.
        QVERIFY(!parsed<Payment>(paymentFromJsonArray, Json::object()));
    }

    void cardBrandsList()
    {
        const Json list = Json::parse(R"([{"id": 2, "name": "Visa", "image_url": "visa.png"}])");
        const auto good = parsed<Credit>(creditFromJsonArray, list);
        QVERIFY(good);
        QCOMPARE(good->size(), 1);
        QCOMPARE(good->at(0).imageUrl, QStringLiteral("visa.png"));

        // An inner array in place of an object fails the whole list.
        QVERIFY(!parsed<Credit>(creditFromJsonArray, Json::parse(R"([{"id": 2}, [1]])")));
    }

    // Each row gives a raw JSON literal for one total and the text expected from shown. A real
    // with no fraction prints as "150", and null reads as no value. A quoted number is a failure
    // rather than a conversion, and so is 2^64 − 1, which is above the largest signed 64-bit
    // integer.
    void reportTotals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("real") << "150.0" << "150";
        QTest::newRow("fraction") << "99.95" << "99.95";
        QTest::newRow("whole number") << "150" << "150";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("null") << "null" << "<none>";
        QTest::newRow("text") << R"("150.00")" << "<failure>";
        QTest::newRow("beyond 64 bits") << "18446744073709551615" << "<failure>";
    }

    void reportTotals()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // The same row runs against all three total keys, so the three fields must follow one
        // reading rule.
        for (const char *key : {"services_total", "products_total", "products_services_total"}) {
            // The map is rebuilt for each key, so only the total under test is present and the
            // other two are absent.
            Json map = Json::parse(R"({"professional_name": "Ana", "sales_count": 3})");
            map[key] = Json::parse(value.toStdString());
            QString got;
            try {
                const SalePerProfessional row = SalePerProfessional::fromJson(map);
                got = shown(std::string(key) == "services_total" ? row.servicesTotal
                            : std::string(key) == "products_total" ? row.productsTotal
                                                                   : row.productsServicesTotal);
            } catch (const ModelError &) {
                got = QStringLiteral("<failure>");
            }
            QCOMPARE(got, expected);
        }
    }

    // Totals accept only JSON numbers, but payments are looser. The text "50.00" becomes 50, and
    // null leaves that payment without an amount but keeps its place, so the row still has three
    // payments.
    void reportRow()
    {
        const QList<SalePerProfessional> rows = salesProfissionalFromJsonArray(Json::parse(R"([
            {"professional_name": "Ana", "sales_count": 3, "services_total": 150.0, "products_total": 0,
             "products_services_total": 150.0, "payments": [100.0, "50.00", null]},
            {"professional_name": "Bruno", "sales_count": 0}])"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).professionalName, QStringLiteral("Ana"));
        QCOMPARE(rows.at(0).salesCount, 3);
        QCOMPARE(rows.at(0).productsTotal, 0.0);
        QCOMPARE(rows.at(0).payments.size(), 3);
        QCOMPARE(rows.at(0).payments.at(0).amount, 100.0);
        QCOMPARE(rows.at(0).payments.at(1).amount, 50.0);
        QVERIFY(!rows.at(0).payments.at(2).amount);
        // A row with no payments key and no totals still parses, giving an empty list and unset
        // totals.
        QVERIFY(rows.at(1).payments.isEmpty());
        QVERIFY(!rows.at(1).servicesTotal);
        // A text sales_count in one element fails the whole list.
        QVERIFY_THROWS_EXCEPTION(ModelError, salesProfissionalFromJsonArray(
            Json::parse(R"([{"sales_count": 1}, {"sales_count": "2"}])")));
        // A payments value that is an object rather than an array fails the row.
        QVERIFY_THROWS_EXCEPTION(ModelError, SalePerProfessional::fromJson(Json::parse(R"({"payments": {}})")));
    }

    // Each element of a row's "payments" is one amount; one that is not a number
    // gives no amount and the row stays.
    void reportPayments_data()
    {
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("reals") << "[74.9, 0.0, 12.5]" << "74.9 0 12.5";
        QTest::newRow("integers") << "[150, 0, -20]" << "150 0 -20";
        // Texts are read as decimal numbers with surrounding spaces and exponent form allowed, so
        // " 7.5 " gives 7.5 and "1e2" gives 100.
        QTest::newRow("decimal texts") << R"(["50.00", " 7.5 ", "1e2"])" << "50 7.5 100";
        // A comma decimal, an empty text, booleans and containers each give an element with no
        // amount, not a failure.
        QTest::newRow("not numbers") << R"([null, "abc", "12,50", "", true, {}, []])"
                                     << "<none> <none> <none> <none> <none> <none> <none>";
        // An empty column means the key is left out. Absent, null and [] all give no payments.
        QTest::newRow("absent") << "" << "";
        QTest::newRow("null") << "null" << "";
        QTest::newRow("empty") << "[]" << "";
    }

    void reportPayments()
    {
        QFETCH(QString, payments);
        Json map = Json::parse(R"({"professional_name": "Ana"})");
        if (!payments.isEmpty())
            map["payments"] = Json::parse(payments.toStdString());
        QStringList got;
        for (const ReportPayment &payment : SalePerProfessional::fromJson(map).payments)
            got << shown(payment.amount);
        QTEST(got.join(' '), "expected");
    }

    // Quantities must be JSON integers: the text "40" and the real 40.5 both fail, while a map
    // with only an id leaves them unset.
    void materials()
    {
        const QList<Mymaterial> list = mymaterialsFromJsonArray(Json::parse(
            R"([{"id": 1, "name": "Luvas", "available": 40, "minimum_quantity": 10}, {"id": 2}])"));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).available, 40);
        QCOMPARE(list.at(0).minimumQuantity, 10);
        QVERIFY(!list.at(1).available);
        QVERIFY_THROWS_EXCEPTION(ModelError, Mymaterial::fromJson(Json::parse(R"({"available": "40"})")));
        QVERIFY_THROWS_EXCEPTION(ModelError, Mymaterial::fromJson(Json::parse(R"({"available": 40.5})")));
        // The second element's boolean minimum_quantity fails the whole list.
        QVERIFY_THROWS_EXCEPTION(ModelError, mymaterialsFromJsonArray(Json::parse(R"([{"id": 1}, {"minimum_quantity": true}])")));
    }

    // Most coded fields are kept as text exactly as sent, but each field has its own strictness.
    // available must be a number, origin_id must be text, and amount takes either a text or a
    // number.
    void services()
    {
        const Service service = Service::fromJson(Json::parse(R"({"id": 3, "available": 1,
            "name": "Corte", "amount": "50.00", "origin_id": "0", "photo_url": "corte.png",
            "ncm": "00000000", "ncm_id": 5, "cfop": "5933", "measurement_id": "UN", "csosn_id": "102",
            "pis_id": "49", "cofins_id": "49", "courtesy_id": 2})"));
        QCOMPARE(service.id, 3);
        QCOMPARE(service.available, 1);
        QCOMPARE(service.amount, QStringLiteral("50.00"));
        QCOMPARE(service.originId, QStringLiteral("0"));
        QCOMPARE(service.photoUrl, QStringLiteral("corte.png"));
        QCOMPARE(service.ncm, QStringLiteral("00000000"));
        QCOMPARE(service.cfop, QStringLiteral("5933"));
        QCOMPARE(service.measurementId, QStringLiteral("UN"));
        QCOMPARE(service.csosn, QStringLiteral("102"));
        QCOMPARE(service.courtesyId, 2);
        QVERIFY_THROWS_EXCEPTION(ModelError, Service::fromJson(Json::parse(R"({"available": "1"})")));
        QVERIFY_THROWS_EXCEPTION(ModelError, Service::fromJson(Json::parse(R"({"origin_id": 0})")));
        // A numeric amount is stored as text; 50.0 is kept as "50.0", not reformatted to two
        // decimals.
        QCOMPARE(Service::fromJson(Json::parse(R"({"amount": 50.0})")).amount, QStringLiteral("50.0"));
        QVERIFY_THROWS_EXCEPTION(ModelError, Service::fromJson(Json::parse(R"({"amount": true})")));
        QCOMPARE(servicesFromJsonArray(Json::parse(R"([{"id": 1}, {"id": 2}])")).size(), 2);
        // 2.0 is a JSON real, not an integer, so this id fails the list.
        QVERIFY_THROWS_EXCEPTION(ModelError, servicesFromJsonArray(Json::parse(R"([{"id": 1}, {"id": 2.0}])")));
    }

    // Timestamps other than created_at are kept as the raw text. created_at becomes a QDateTime
    // expected to equal the local-time reading of its digits, with the trailing Z not applied.
    void appointment()
    {
        const AppoitmentModel appointment = AppoitmentModel::fromJson(Json::parse(R"({"id": 71,
            "customer_id": 33, "customer_name": "Maria", "customer_federal_tax_id": "123.456.789-09",
            "customer_email": "maria@example.com", "customer_phone": "11999990000",
            "professional_id": 7, "service_id": 3, "note": "chegar cedo", "status": "SCHEDULED",
            "started_at": "2024-03-05T13:00:00.000Z", "ended_at": "2024-03-05T14:00:00.000Z",
            "deleted_at": null, "created_by_id": 1, "updated_by_id": 2, "user_name": "Carla",
            "changes_to_text": "Status alterado", "created_at": "2024-03-01T09:15:30.500Z"})"));
        QCOMPARE(appointment.id, 71);
        QCOMPARE(appointment.customerId, 33);
        QCOMPARE(appointment.customerName, QStringLiteral("Maria"));
        QCOMPARE(appointment.customerTaxId, QStringLiteral("123.456.789-09"));
        QCOMPARE(appointment.customerEmail, QStringLiteral("maria@example.com"));
        QCOMPARE(appointment.customerPhone, QStringLiteral("11999990000"));
        QCOMPARE(appointment.professionalId, 7);
        QCOMPARE(appointment.serviceId, 3);
        QCOMPARE(appointment.note, QStringLiteral("chegar cedo"));
        QCOMPARE(appointment.status, QStringLiteral("SCHEDULED"));
        QCOMPARE(appointment.startedAt, QStringLiteral("2024-03-05T13:00:00.000Z"));
        QCOMPARE(appointment.endedAt, QStringLiteral("2024-03-05T14:00:00.000Z"));
        // A null deleted_at leaves no value rather than failing.
        QVERIFY(!appointment.deletedAt);
        QCOMPARE(appointment.createdById, 1);
        QCOMPARE(appointment.updatedById, 2);
        QCOMPARE(appointment.userName, QStringLiteral("Carla"));
        QCOMPARE(appointment.changesText, QStringLiteral("Status alterado"));
        QCOMPARE(appointment.createdAt, QDateTime(QDate(2024, 3, 1), QTime(9, 15, 30, 500), Qt::LocalTime));
    }

    // Each row must fail on its own. created_at is required and must be a full date-time, and
    // started_at and customer_id must keep their JSON types.
    void appointmentFailures_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("created_at absent") << R"({"id": 1})";
        QTest::newRow("created_at null") << R"({"id": 1, "created_at": null})";
        QTest::newRow("created_at date only") << R"({"created_at": "2024-03-01"})";
        QTest::newRow("started_at not text") << R"({"created_at": "2024-03-01T09:15:30.500Z", "started_at": 5})";
        QTest::newRow("customer_id text") << R"({"created_at": "2024-03-01T09:15:30.500Z", "customer_id": "33"})";
    }

    void appointmentFailures()
    {
        QFETCH(QString, json);
        const Json bad = Json::parse(json.toStdString());
        QVERIFY_THROWS_EXCEPTION(ModelError, AppoitmentModel::fromJson(bad));
        const Json good = Json::parse(R"({"created_at": "2024-03-01T09:15:30.500Z"})");
        // A one-element list is parsed first to show the list parser accepts the good map; adding
        // the bad map then fails the whole list.
        QCOMPARE(appointementsFromJsonArray(Json::array({good})).size(), 1);
        QVERIFY_THROWS_EXCEPTION(ModelError, appointementsFromJsonArray(Json::array({good, bad})));
    }
};

PDV_TEST_GUILESS_MAIN(TestReportRecords)
#include "tst_report_records.moc"
