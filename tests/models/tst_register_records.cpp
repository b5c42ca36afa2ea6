/*
 * Checks how the cash-register records are built from JSON: Cashier, CheckCashier, PositionCashier
 * with its payments, Entries, EntriesCashier and Categorie, plus the functions that read whole
 * arrays of them. Fixture functions return one complete JSON map per record, and patched() applies
 * a JSON merge patch to vary single keys. Data-driven tests compare fields after such patches. The
 * failures test expects each bad map to throw ModelError both alone and inside an array behind a
 * good map, so one bad element fails the whole list.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include "app/models/cashier.h"
#include "app/models/categories.h"
#include "app/models/check_cashier.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/model_error.h"
#include "app/models/position_cashier.h"
#include "optional_text.h"
#include "support/test_registry.h"

namespace {

// merge_patch follows JSON Merge Patch: keys in the patch replace keys in the map, nested objects
// merge, and a null value deletes the key, so rows that patch a key to null test it as absent. The
// map is taken by value, so fixtures stay unchanged.
Json patched(Json map, const QString &patch)
{
    map.merge_patch(Json::parse(patch.toStdString()));
    return map;
}

// The fixtures' 08:00:00.250Z timestamps are expected to read as this local wall-clock time, with
// the Z dropped.
const QDateTime localMorning(QDate(2024, 3, 5), QTime(8, 0, 0, 250), Qt::LocalTime);

// updated_at carries a -03:00 offset that is expected to be dropped, and closed_by_name is null,
// so closedBy reads as empty.
Json cashierMap()
{
    return Json::parse(R"({"id": 88, "created_at": "2024-03-05T08:00:00.250Z",
        "updated_at": "2024-03-05T18:30:00.000-03:00", "start_amount": "100.00",
        "total_amount": "1520.35", "end_amount": "1620.35",
        "opened_by_name": "Carla", "closed_by_name": null})");
}

// The amounts are text, and pickup, total, end_amount and closed_at are left out so that
// positionDefaults can check their fallbacks.
Json positionMap()
{
    return Json::parse(R"({"id": 88, "opened_by": {"id": 3, "name": "Carla"},
        "start_amount": "100.00", "outgoing": "20.00", "complement": "50.00",
        "payments": [{"name": "Dinheiro", "total": "300.00"}, {"name": "Pix", "total": "120.50"}],
        "note": "troco conferido", "created_at": "2024-03-05T08:00:00.000Z"})");
}

// due_date is a date alone, and deleted_at is null, giving an empty deletedAt.
Json entryMap()
{
    return Json::parse(R"({"id": 5, "unit_id": 2, "category_id": 7, "created_by_id": 3,
        "cashier_id": 88, "payment_metod_id": 1, "relatable_id": 501, "amount": "45.90",
        "description": "Compra de copos", "status": "PAID", "relatable_type": "Sale",
        "operation": "D", "payment_method": {"id": 1, "name": "Dinheiro"},
        "created_by_name": "Carla", "created_by": {"id": 3, "name": "Carla"},
        "created_at": "2024-03-05T08:00:00.250Z", "updated_at": "2024-03-05T08:00:00.250Z",
        "due_date": "2024-03-10", "deleted_at": null})");
}

// is_sale and can_delete are the texts true and false, which EntriesCashier turns into booleans.
Json registerEntryMap()
{
    return Json::parse(R"({"id": 9, "sale_id": 501, "amount": "30.00",
        "category": {"id": 7, "name": "Despesas"}, "payment_method": {"id": 1, "name": "Dinheiro"},
        "created_by": {"id": 3, "name": "Carla"}, "description": "Sangria", "operation": "D",
        "is_sale": "true", "can_delete": "false", "created_at": "2024-03-05T08:00:00.250Z"})");
}

} // namespace

class TestRegisterRecords : public QObject
{
    Q_OBJECT
private slots:
    void cashier()
    {
        const Cashier cashier = Cashier::fromJson(cashierMap());
        QCOMPARE(cashier.id, 88);
        // created_at with Z reads as the same wall-clock time in local time.
        QCOMPARE(cashier.createdAt, localMorning);
        // The -03:00 offset on updated_at is dropped: 18:30 stays 18:30 local.
        QCOMPARE(cashier.updatedAt, QDateTime(QDate(2024, 3, 5), QTime(18, 30), Qt::LocalTime));
        QCOMPARE(cashier.startAmount, QStringLiteral("100.00"));
        QCOMPARE(cashier.totalAmount, QStringLiteral("1520.35"));
        QCOMPARE(cashier.endAmount, QStringLiteral("1620.35"));
        QCOMPARE(cashier.openedBy, QStringLiteral("Carla"));
        QVERIFY(!cashier.closedBy);
        // The array reader builds one Cashier per element.
        QCOMPARE(cashiersFromJsonArray(Json::array({cashierMap(), cashierMap()})).size(), 2);
    }

    void checkCashier()
    {
        const CheckCashier open = CheckCashier::fromJson(
            Json::parse(R"({"id": 88, "created_at": "2024-03-05T08:00:00.250Z", "start_amount": "100.00"})"));
        QCOMPARE(open.id, 88);
        QCOMPARE(open.createdAt, localMorning);
        QCOMPARE(open.startAmount, QStringLiteral("100.00"));
        // A null created_at gives an empty optional rather than a failure.
        QVERIFY(!CheckCashier::fromJson(Json::parse(R"({"id": 88, "created_at": null})")).createdAt);
        // A text id is refused rather than converted.
        QVERIFY_THROWS_EXCEPTION(ModelError, CheckCashier::fromJson(Json::parse(R"({"id": "88"})")));
        // This map both lacks id and gives a date-only created_at, so it only shows that such a
        // map is refused.
        QVERIFY_THROWS_EXCEPTION(ModelError, CheckCashier::fromJson(Json::parse(R"({"created_at": "2024-03-05"})")));
    }

    void positionDefaults()
    {
        const PositionCashier position = PositionCashier::fromJson(positionMap());
        QCOMPARE(position.openedBy, QStringLiteral("Carla"));
        QCOMPARE(position.startAmount, QStringLiteral("100.00"));
        QCOMPARE(position.outgoing, QStringLiteral("20.00"));
        QCOMPARE(position.complement, QStringLiteral("50.00"));
        // Absent pickup, end_amount and deposit fall back to the text 0.0, and closing stays
        // empty.
        QCOMPARE(position.pickup, QStringLiteral("0.0"));
        QCOMPARE(position.endAmount, QStringLiteral("0.0"));
        QVERIFY(!position.closing); // no figure to close with
        QCOMPARE(position.deposit, QStringLiteral("0.0"));
        // An absent total falls back to the text null rather than to 0.0.
        QCOMPARE(position.total, QStringLiteral("null"));
        QCOMPARE(position.note, QStringLiteral("troco conferido"));
        QCOMPARE(position.payments.size(), 2);
        QCOMPARE(position.payments.at(0).name, QStringLiteral("Dinheiro"));
        QCOMPARE(position.payments.at(1).name, QStringLiteral("Pix"));
        QCOMPARE(position.payments.at(1).total, QStringLiteral("120.50"));
        // createdAt is kept as the sent text, not as a date-time.
        QCOMPARE(position.createdAt, QStringLiteral("2024-03-05T08:00:00.000Z"));
        QVERIFY(!position.closedAt);

        // An empty opened_by map and no amounts leave openedBy and the amounts empty. Removing
        // opened_by or payments outright fails, as failures_data shows.
        const PositionCashier bare = PositionCashier::fromJson(
            Json::parse(R"({"opened_by": {}, "payments": []})"));
        QVERIFY(!bare.openedBy && !bare.startAmount && !bare.outgoing && !bare.complement);
    }

    void positionPayments_data()
    {
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QString>("expected"); // id/name/total per payment
        QTest::newRow("texts") << R"([{"id": 1, "name": "Dinheiro", "total": "300.00"}])" << "1/Dinheiro/300.00";
        QTest::newRow("numeric totals") << R"([{"id": 1, "name": "Dinheiro", "total": 300}, {"id": 2, "name": "Pix", "total": 120.5}])"
                                        << "1/Dinheiro/300 2/Pix/120.5";
        QTest::newRow("keys absent") << R"([{}])" << "<none>/<none>/<none>";
        // Held as sent: one odd entry does not fail the position.
        QTest::newRow("odd kinds") << R"([{"id": "1", "name": 5, "total": true}, {"id": 2, "name": "Pix", "total": "9.90"}])"
                                   << "<none>/5/true 2/Pix/9.90";
        QTest::newRow("nested values") << R"([{"id": 1.5, "name": {"pt": "Dinheiro"}, "total": [10]}])"
                                       << R"(<none>/{"pt":"Dinheiro"}/[10])";
        // An empty payments list joins to empty text.
        QTest::newRow("none") << "[]" << "";
    }

    void positionPayments()
    {
        QFETCH(QString, payments);
        Json map = positionMap();
        map["payments"] = Json::parse(payments.toStdString());
        QStringList got;
        for (const PositionPayment &payment : PositionCashier::fromJson(map).payments)
            got << (payment.id ? QString::number(*payment.id) : QStringLiteral("<none>")) + "/" + shown(payment.name)
                       + "/" + shown(payment.total);
        // QTEST fetches the expected column by name and compares it.
        QTEST(got.join(' '), "expected");
    }

    // A register opened in the hour São Paulo skipped when daylight saving began
    // reads as opened when the gap ended; the history list keeps every register.
    void registerOpenedInDaylightSavingGap()
    {
        const Json gap = patched(cashierMap(), R"({"created_at": "2018-11-04T00:30:00.000Z",
                                                   "updated_at": "2018-11-04T00:59:00.000Z"})");
        const QList<Cashier> list = cashiersFromJsonArray(Json::array({cashierMap(), gap}));
        QCOMPARE(list.size(), 2);
        // Under TZ=America/Sao_Paulo the 00:30 time in the gap moves to 01:00; under any other
        // zone the expectation stays 00:30.
        const QTime expected = qEnvironmentVariable("TZ") == QLatin1String("America/Sao_Paulo") ? QTime(1, 0) : QTime(0, 30);
        QCOMPARE(list.at(1).createdAt, QDateTime(QDate(2018, 11, 4), expected, Qt::LocalTime));
        // updated_at also falls in the gap, so only its validity and date are checked, which hold
        // in both zones.
        QVERIFY(list.at(1).updatedAt.isValid());
        QCOMPARE(list.at(1).updatedAt.date(), QDate(2018, 11, 4));
    }

    void positionAmounts_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("pickup");
        // total keeps the sent form: a real's JSON text, text unchanged with its trailing zero, or
        // an integer without decimals.
        QTest::newRow("total real") << R"({"total": 120.5})" << "120.5" << "0.0";
        QTest::newRow("total text") << R"({"total": "120.50"})" << "120.50" << "0.0";
        QTest::newRow("total integer") << R"({"total": 120})" << "120" << "0.0";
        // Without total in the patch, total stays the text null, while a given pickup replaces the
        // 0.0 fallback.
        QTest::newRow("pickup given") << R"({"pickup": "15.00"})" << "null" << "15.00";
    }

    void positionAmounts()
    {
        QFETCH(QString, patch);
        const PositionCashier position = PositionCashier::fromJson(patched(positionMap(), patch));
        QTEST(position.total, "total");
        QTEST(position.pickup, "pickup");
    }

    void entry()
    {
        const Entries entry = Entries::fromJson(entryMap());
        QCOMPARE(entry.id, 5);
        QCOMPARE(entry.unitId, 2);
        QCOMPARE(entry.categoryId, 7);
        QCOMPARE(entry.createdById, 3);
        QCOMPARE(entry.cashierId, 88);
        QCOMPARE(entry.paymentMethodId, 1);
        QCOMPARE(entry.relatableId, 501);
        // amount() is read from the text 45.90 and compared as the number 45.9.
        QCOMPARE(entry.amount(), 45.9);
        QCOMPARE(entry.description, QStringLiteral("Compra de copos"));
        QCOMPARE(entry.status, QStringLiteral("PAID"));
        QCOMPARE(entry.relatableType, QStringLiteral("Sale"));
        QCOMPARE(entry.operation, QStringLiteral("D"));
        QCOMPARE(entry.paymentMethodName(), QStringLiteral("Dinheiro"));
        QCOMPARE(entry.createdByName, QStringLiteral("Carla"));
        // createdBy holds the whole created_by map as a QVariantMap, with its id stored as qint64.
        QCOMPARE(entry.createdBy, (QVariantMap{{"id", qint64(3)}, {"name", "Carla"}}));
        QCOMPARE(entry.createdAt, localMorning);
        // due_date is read as a date alone.
        QCOMPARE(entry.dueDate, QDate(2024, 3, 10));
        QVERIFY(!entry.deletedAt);
        // A deleted_at with Z reads as the local wall-clock time 10:00.
        QCOMPARE(Entries::fromJson(patched(entryMap(), R"({"deleted_at": "2024-03-06T10:00:00.000Z"})")).deletedAt,
                 QDateTime(QDate(2024, 3, 6), QTime(10, 0), Qt::LocalTime));
    }

    void entryAmountAndMethod_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("method");
        QTest::newRow("amount number") << R"({"amount": 45.9})" << "45.9" << "Dinheiro";
        QTest::newRow("amount integer") << R"({"amount": 45})" << "45" << "Dinheiro";
        // Removing amount gives an empty amount, not zero.
        QTest::newRow("amount absent") << R"({"amount": null})" << "<none>" << "Dinheiro";
        // When payment_method is absent or not a map, paymentMethodName falls back to NDA.
        QTest::newRow("method null") << R"({"payment_method": null})" << "45.9" << "NDA";
        QTest::newRow("method text") << R"({"payment_method": "Pix"})" << "45.9" << "NDA";
        // A method map without a name gives an empty value instead of the NDA fallback.
        QTest::newRow("method without name") << R"({"payment_method": {"name": null}})" << "45.9" << "<none>";
    }

    void entryAmountAndMethod()
    {
        QFETCH(QString, patch);
        const Entries entry = Entries::fromJson(patched(entryMap(), patch));
        QTEST(entry.amount() ? QString::number(*entry.amount()) : QStringLiteral("<none>"), "amount");
        QTEST(shown(entry.paymentMethodName()), "method");
    }

    void registerEntry()
    {
        const EntriesCashier entry = EntriesCashier::fromJson(registerEntryMap());
        QCOMPARE(entry.id, 9);
        QCOMPARE(entry.saleId, 501);
        // amount() returns the sent text here, while Entries parses its amount into a number.
        QCOMPARE(entry.amount(), QStringLiteral("30.00"));
        QCOMPARE(entry.category, QStringLiteral("Despesas"));
        QCOMPARE(entry.paymentMethod, QStringLiteral("Dinheiro"));
        QCOMPARE(entry.createdBy, QStringLiteral("Carla"));
        QCOMPARE(entry.description, QStringLiteral("Sangria"));
        QCOMPARE(entry.operation, QStringLiteral("D"));
        // The texts true and false become booleans.
        QCOMPARE(entry.isSale, true);
        QCOMPARE(entry.canDelete, false);
        QCOMPARE(entry.createdAt, localMorning);
    }

    void registerEntryDefaults_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("isSale");
        // With these keys removed, amount falls back to 0.0, category, method and description to a
        // dash, and isSale is empty.
        QTest::newRow("all absent")
            << R"({"amount": null, "category": null, "payment_method": null, "description": null, "is_sale": null})"
            << "0.0" << "-" << "-" << "-" << "<none>";
        QTest::newRow("category without name") << R"({"category": {"name": null}})"
            << "30.00" << "<none>" << "Dinheiro" << "Sangria" << "true";
        // Only the exact lowercase texts are read. A JSON boolean or the text TRUE gives no value
        // rather than failing.
        QTest::newRow("is_sale boolean") << R"({"is_sale": true})"
            << "30.00" << "Despesas" << "Dinheiro" << "Sangria" << "<none>";
        QTest::newRow("is_sale other text") << R"({"is_sale": "TRUE"})"
            << "30.00" << "Despesas" << "Dinheiro" << "Sangria" << "<none>";
        // The text false reads as false, so isSale can hold false, true or nothing.
        QTest::newRow("is_sale false text") << R"({"is_sale": "false"})"
            << "30.00" << "Despesas" << "Dinheiro" << "Sangria" << "false";
    }

    void registerEntryDefaults()
    {
        QFETCH(QString, patch);
        const EntriesCashier entry = EntriesCashier::fromJson(patched(registerEntryMap(), patch));
        QTEST(entry.amount(), "amount");
        QTEST(shown(entry.category), "category");
        QTEST(shown(entry.paymentMethod), "method");
        QTEST(entry.description, "description");
        QTEST(shown(entry.isSale), "isSale");
    }

    // Maps none of the records can be built from; the list holding one fails whole.
    void failures_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("patch");
        QTest::newRow("cashier created_at absent") << "cashier" << R"({"created_at": null})";
        // Cashier needs both timestamps, unlike CheckCashier, which accepts a null created_at.
        QTest::newRow("cashier updated_at absent") << "cashier" << R"({"updated_at": null})";
        QTest::newRow("cashier created_at date only") << "cashier" << R"({"created_at": "2024-03-05"})";
        // A boolean amount fails, while the text amounts pass.
        QTest::newRow("cashier amount as true") << "cashier" << R"({"start_amount": true})";
        QTest::newRow("position opened_by absent") << "position" << R"({"opened_by": null})";
        QTest::newRow("position opened_by text") << "position" << R"({"opened_by": "Carla"})";
        QTest::newRow("position payments absent") << "position" << R"({"payments": null})";
        QTest::newRow("position payments not maps") << "position" << R"({"payments": [1]})";
        QTest::newRow("position pickup as map") << "position" << R"({"pickup": {}})";
        QTest::newRow("entry created_by absent") << "entry" << R"({"created_by": null})";
        QTest::newRow("entry created_by text") << "entry" << R"({"created_by": "Carla"})";
        QTest::newRow("entry created_at absent") << "entry" << R"({"created_at": null})";
        QTest::newRow("entry updated_at absent") << "entry" << R"({"updated_at": null})";
        // The entry amount must parse as a dot decimal, so a comma or nan is refused.
        QTest::newRow("entry amount not a number") << "entry" << R"({"amount": "45,90"})";
        QTest::newRow("entry amount nan") << "entry" << R"({"amount": "nan"})";
        QTest::newRow("entry due_date pattern") << "entry" << R"({"due_date": "10/03/2024"})";
        // A method map whose name is a number fails, while a method that is not a map falls back
        // to NDA.
        QTest::newRow("entry method name number") << "entry" << R"({"payment_method": {"name": 1}})";
        QTest::newRow("register entry created_by absent") << "registerEntry" << R"({"created_by": null})";
        QTest::newRow("register entry created_at absent") << "registerEntry" << R"({"created_at": null})";
        QTest::newRow("register entry amount as list") << "registerEntry" << R"({"amount": [30]})";
        QTest::newRow("register entry category text") << "registerEntry" << R"({"category": "Despesas"})";
        // sale_id must be a JSON integer; its text form is refused.
        QTest::newRow("register entry sale_id text") << "registerEntry" << R"({"sale_id": "501"})";
    }

    void failures()
    {
        QFETCH(QString, record);
        QFETCH(QString, patch);
        // Each record is checked alone and as the second element of an array behind a good map, so
        // the array reader must throw instead of skipping or defaulting the bad one.
        if (record == QLatin1String("cashier")) {
            const Json bad = patched(cashierMap(), patch);
            QVERIFY_THROWS_EXCEPTION(ModelError, Cashier::fromJson(bad));
            QVERIFY_THROWS_EXCEPTION(ModelError, cashiersFromJsonArray(Json::array({cashierMap(), bad})));
        } else if (record == QLatin1String("position")) {
            const Json bad = patched(positionMap(), patch);
            QVERIFY_THROWS_EXCEPTION(ModelError, PositionCashier::fromJson(bad));
            QVERIFY_THROWS_EXCEPTION(ModelError, positionFromJsonArray(Json::array({positionMap(), bad})));
        } else if (record == QLatin1String("entry")) {
            const Json bad = patched(entryMap(), patch);
            QVERIFY_THROWS_EXCEPTION(ModelError, Entries::fromJson(bad));
            QVERIFY_THROWS_EXCEPTION(ModelError, entriesFromJsonArray(Json::array({entryMap(), bad})));
        } else {
            const Json bad = patched(registerEntryMap(), patch);
            QVERIFY_THROWS_EXCEPTION(ModelError, EntriesCashier::fromJson(bad));
            QVERIFY_THROWS_EXCEPTION(ModelError,
                                     entriesCashierFromJsonArray(Json::array({registerEntryMap(), bad})));
        }
    }

    void categories()
    {
        const QList<Categorie> list = categoriesFromJsonArray(
            Json::parse(R"([{"id": 7, "name": "Despesas"}, {"id": 8, "name": null}])"));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, QStringLiteral("Despesas"));
        // A null name gives an empty optional.
        QVERIFY(!list.at(1).name);
        // A non-integer id in one element fails the whole array, even though the first element is
        // valid.
        QVERIFY_THROWS_EXCEPTION(ModelError, categoriesFromJsonArray(Json::parse(R"([{"id": 7}, {"id": 8.5}])")));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
PDV_TEST_GUILESS_MAIN(TestRegisterRecords)
#include "tst_register_records.moc"
