/*
 * Checks how Company and Professional records are read from JSON and written back, through their
 * fromJson and toJson members and the two array parsers. A full company map is read field by
 * field. Every written record carries its complete key list in a fixed order, with null for
 * anything missing. Reading the written form, either directly or after a dump and parse, must give
 * an equal record. Values of the wrong JSON kind, out-of-range integers and non-object input must
 * raise ModelError rather than be converted.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include "app/models/company.h"
#include "app/models/model_error.h"
#include "app/models/professional.h"
#include "support/test_registry.h"

namespace {

// Every key Company::toJson must write, in the order it must write them. The keysOf comparisons
// are order-sensitive, so a reordered output fails even with the same keys. Each entry also names
// one row of companyRoundTrip_data.
const char *const companyKeys[] = {"id", "name", "env_id", "sat_sign_ac", "federal_tax_id",
                                   "state_tax_id", "printer_model", "state", "csc_id", "csc_token",
                                   "nfe_activated", "auto_issue", "sat_activation_code", "sat_model",
                                   "primary_color", "logo_url"};

// The six keys Professional::toJson writes, in their required order. The extra "phone" key read in
// professionalRoundTrip is not among them.
const char *const professionalKeys[] = {"id", "name", "profile", "avatar_url", "email", "username"};

// A company map with a value for every key plus "unknown_key", which reading must skip. The \/ in
// logo_url is a JSON escape that parses to a plain slash, as companyReadsEveryKey checks.
Json fullCompany()
{
    return Json::parse(R"({
        "id": 12, "name": "Loja Centro", "env_id": 1, "sat_sign_ac": "SGR-SAT-ASSINATURA",
        "federal_tax_id": "12.345.678/0001-90", "state_tax_id": "111.222.333.444",
        "printer_model": "MP-4200", "state": "SP", "csc_id": 2, "csc_token": "TOKEN-CSC",
        "nfe_activated": true, "auto_issue": false, "sat_activation_code": "12345678",
        "sat_model": "dimep", "primary_color": "#00374b", "logo_url": "https:\/\/cdn.example/logo.png",
        "unknown_key": {"ignored": true}
    })");
}

// Taking the array by reference keeps its length N in the type, so the range-for walks exactly the
// listed keys.
template <size_t N>
QStringList keysOf(const char *const (&keys)[N])
{
    QStringList list;
    for (const char *key : keys)
        list << QString::fromLatin1(key);
    return list;
}

// Lists an object's keys in the order the Json type iterates them, which is what the
// order-sensitive comparisons against companyKeys and professionalKeys test.
QStringList keysOf(const Json &map)
{
    QStringList list;
    for (auto it = map.begin(); it != map.end(); ++it)
        list << QString::fromStdString(it.key());
    return list;
}

} // namespace

class TestSigninRecords : public QObject
{
    Q_OBJECT
private slots:
    void companyReadsEveryKey()
    {
        const Company company = Company::fromJson(fullCompany());
        QCOMPARE(company.id, 12);
        QCOMPARE(company.name, QStringLiteral("Loja Centro"));
        QCOMPARE(company.envId, 1);
        QCOMPARE(company.satSignAc, QStringLiteral("SGR-SAT-ASSINATURA"));
        QCOMPARE(company.federalTaxId, QStringLiteral("12.345.678/0001-90"));
        QCOMPARE(company.stateTaxId, QStringLiteral("111.222.333.444"));
        QCOMPARE(company.printerModel, QStringLiteral("MP-4200"));
        QCOMPARE(company.state, QStringLiteral("SP"));
        QCOMPARE(company.cscId, 2);
        QCOMPARE(company.cscToken, QStringLiteral("TOKEN-CSC"));
        QCOMPARE(company.nfeActivated, true);
        QCOMPARE(company.autoIssue, false);
        QCOMPARE(company.satActivationCode, QStringLiteral("12345678"));
        QCOMPARE(company.satModel(), QStringLiteral("dimep"));
        QCOMPARE(company.primaryColor(), QStringLiteral("#00374b"));
        QCOMPARE(company.logoUrl(), QStringLiteral("https://cdn.example/logo.png"));
    }

    // An empty object must read as a default-constructed record, for both record types. Writing
    // that record must still emit every key, each as null.
    void emptyMapsHoldNoValueAndWriteNulls()
    {
        const Company company = Company::fromJson(Json::object());
        QCOMPARE(company, Company());
        const Json written = company.toJson();
        QCOMPARE(keysOf(written), keysOf(companyKeys));
        for (const Json &value : written)
            QVERIFY(value.is_null());

        const Professional professional = Professional::fromJson(Json::object());
        QCOMPARE(professional, Professional());
        const Json writtenProfessional = professional.toJson();
        QCOMPARE(keysOf(writtenProfessional), keysOf(professionalKeys));
        for (const Json &value : writtenProfessional)
            QVERIFY(value.is_null());
    }

    // One row with nothing removed, then one row per entry of companyKeys: seventeen rows, each
    // dropping a single key from the full map.
    void companyRoundTrip_data()
    {
        QTest::addColumn<QString>("removedKey");
        QTest::newRow("full") << QString();
        for (const char *key : companyKeys)
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    void companyRoundTrip()
    {
        QFETCH(QString, removedKey);
        Json map = fullCompany();
        if (!removedKey.isEmpty())
            map.erase(removedKey.toStdString());
        const Company company = Company::fromJson(map);
        const Json written = company.toJson();
        QCOMPARE(keysOf(written), keysOf(companyKeys));
        // A key absent on input is not dropped on output: it comes back present and null.
        if (!removedKey.isEmpty())
            QVERIFY(written.at(removedKey.toStdString()).is_null());
        // Reading the written map must give back an equal record, so a null written for a missing
        // value reads as the same missing value.
        QCOMPARE(Company::fromJson(written), company);
        // Through the text form, as the local store keeps it.
        QCOMPARE(Company::fromJson(Json::parse(written.dump())), company);
    }

    void professionalRoundTrip()
    {
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so comparing against
        // the Q_INT64_C literal shows the id is kept as a 64-bit integer. "phone" is a key the
        // record does not know.
        const Json map = Json::parse(R"({"id": 9007199254740993, "name": "Ana Souza",
            "profile": "PROFESSIONAL", "avatar_url": "https:\/\/cdn.example/ana.jpg",
            "email": "ana@example.com", "username": "ana", "phone": 1})");
        const Professional professional = Professional::fromJson(map);
        QCOMPARE(professional.id, Q_INT64_C(9007199254740993));
        QCOMPARE(professional.profile, QStringLiteral("PROFESSIONAL"));
        QCOMPARE(professional.avatarUrl, QStringLiteral("https://cdn.example/ana.jpg"));
        QCOMPARE(professional.email, QStringLiteral("ana@example.com"));
        QCOMPARE(professional.username, QStringLiteral("ana"));
        const Json written = professional.toJson();
        // The "phone" key read in is not written back; the output holds only the six listed keys.
        QCOMPARE(keysOf(written), keysOf(professionalKeys));
        QCOMPARE(Professional::fromJson(Json::parse(written.dump())), professional);
    }

    // Each row pairs the record type to read with a JSON text whose value has the wrong kind.
    // Reading must throw rather than convert, so "1", 1, 12.0 and "true" are all refused where an
    // integer or boolean is expected.
    void wrongKinds_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::newRow("env_id as text") << "company" << R"({"env_id": "1"})";
        QTest::newRow("name as number") << "company" << R"({"name": 5})";
        QTest::newRow("nfe_activated as text") << "company" << R"({"nfe_activated": "true"})";
        QTest::newRow("auto_issue as number") << "company" << R"({"auto_issue": 1})";
        QTest::newRow("id as real") << "company" << R"({"id": 12.0})";
        // 18446744073709551615 is 2^64 - 1, past the largest signed 64-bit value, so it must be
        // refused rather than wrap.
        QTest::newRow("id beyond 64 bits") << "company" << R"({"id": 18446744073709551615})";
        QTest::newRow("csc_id as text") << "company" << R"({"csc_id": "2"})";
        // The last rows of each type pass something other than an object at the top level: a list,
        // a string, null.
        QTest::newRow("company list") << "company" << R"([])";
        QTest::newRow("company text") << "company" << R"("Loja")";
        QTest::newRow("profile as list") << "professional" << R"({"profile": ["PROFESSIONAL"]})";
        QTest::newRow("professional id as text") << "professional" << R"({"id": "9"})";
        QTest::newRow("professional null") << "professional" << R"(null)";
    }

    void wrongKinds()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        const Json map = Json::parse(json.toStdString());
        if (record == QLatin1String("company"))
            QVERIFY_THROWS_EXCEPTION(ModelError, Company::fromJson(map));
        else
            QVERIFY_THROWS_EXCEPTION(ModelError, Professional::fromJson(map));
    }

    void listParsers()
    {
        // The third element is an empty object, which reads as a default record rather than
        // failing. The same list is also read as professionals.
        const Json list = Json::parse(R"([{"id": 1, "name": "A"}, {"id": 2}, {}])");
        const QList<Company> companies = companiesFromJsonArray(list);
        QCOMPARE(companies.size(), 3);
        QCOMPARE(companies.at(0).name, QStringLiteral("A"));
        QCOMPARE(companies.at(1).id, 2);
        QCOMPARE(professionalsFromJsonArray(list).at(1).id, 2);
        QCOMPARE(companiesFromJsonArray(Json::array()).size(), 0);

        // One bad element makes the whole parse throw instead of returning the good elements, and
        // input that is not an array throws as well.
        QVERIFY_THROWS_EXCEPTION(ModelError, companiesFromJsonArray(Json::parse(R"([{"id": 1}, {"id": "2"}])")));
        QVERIFY_THROWS_EXCEPTION(ModelError, professionalsFromJsonArray(Json::parse(R"([{"id": 1}, "x"])")));
        QVERIFY_THROWS_EXCEPTION(ModelError, professionalsFromJsonArray(Json::parse(R"({"id": 1})")));
    }
};

PDV_TEST_GUILESS_MAIN(TestSigninRecords)
#include "tst_signin_records.moc"
