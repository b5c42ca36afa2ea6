/*
 * Checks how ApplicationController and Session turn stored keys into typed values, and how
 * IoService writes files. Each store test first creates a TempStore and then writes keys straight
 * through the single LocalStore instance, so every case starts from that scratch store. A
 * controller from ApplicationController::create() keeps each value after its first read. A Session
 * reads the store again on every call, which is why the Session tests can write a key after
 * building the session. The file tests point IoService at a QTemporaryDir and set its folder back
 * to empty text before returning.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include "app/controllers/application_controller.h"
#include "platform/local_store.h"
#include "services/io_error.h"
#include "services/io_service.h"
#include "services/session.h"
#include "support/task_runner.h"
#include "support/temp_store.h"
#include "support/test_registry.h"

namespace {

// Shorthand for the one shared LocalStore. Both the tests and the objects they check read and
// write through it.
LocalStore &store()
{
    return LocalStore::instance();
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives an empty array. A missing file then compares unequal to
    // any non-empty expected text instead of stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs IoService::write and tells whether it failed.
bool writeFails(const QString &name, const QString &text)
{
    // The parameters are taken by value, so the coroutine frame holds its own copies of the name
    // and text for as long as the task runs.
    auto task = []( QString n, QString t) -> QCoro::Task<bool> {
        // Only IoError is caught and turned into true. Any other exception leaves the coroutine
        // and reaches runTask as an error.
        try {
            co_await IoService::write(n, t);
            co_return false;
        } catch (const IoError &) {
            co_return true;
        }
    }(name, text);
    // A task that did not finish, or ended in some other error, also counts as a failed write.
    // Otherwise the value tells whether an IoError was caught.
    const auto outcome = runTask(std::move(task));
    return !outcome.succeeded() || *outcome.value;
}

} // namespace

class TestApplicationController : public QObject
{
    Q_OBJECT
private slots:
    // With nothing written, the three single values read as nullopt. The company list reads as an
    // empty list rather than an absent one.
    void neverWrittenKeysGiveNoValue()
    {
        TempStore temp;
        const auto controller = ApplicationController::create();
        QCOMPARE(controller->getCompanyId(), std::nullopt);
        QCOMPARE(controller->getOperatorId(), std::nullopt);
        QCOMPARE(controller->getOperators(), std::nullopt);
        QVERIFY(controller->getCompanies().isEmpty());
    }

    // Once a controller has read a value, later changes to the store do not reach it. Only a
    // controller created after the change sees the new values.
    void valuesAreCachedPerController()
    {
        TempStore temp;
        store().write("companyId", 10);
        store().write("operatorId", 7);
        store().write("professionals", Json::array({{{"id", 7}, {"name", "Ana"}}}));
        store().write("companies", Json::array({{{"id", 10}, {"name", "Centro"}}, {{"id", 11}, {"name", "Sul"}}}));

        // The early controller reads all four keys before anything changes, so its cached values
        // are the first ones written: company 10, operator 7, one operator and two companies.
        const auto early = ApplicationController::create();
        QCOMPARE(early->getCompanyId(), std::optional<qint64>(10));
        QCOMPARE(early->getOperatorId(), std::optional<qint64>(7));
        QCOMPARE(early->getOperators()->first().name, std::optional<QString>("Ana"));
        const QList<Company> companies = early->getCompanies();
        QCOMPARE(companies.size(), 2);
        QCOMPARE(companies[1].name, std::optional<QString>("Sul"));

        // Another controller changes the company: a new one sees it, the early one keeps its cache.
        const auto chooser = ApplicationController::create();
        // Setting the company through a controller writes the key through to the store, as the
        // next read of "companyId" shows. It also updates that controller's own cached id.
        chooser->setCompanyId(11);
        QCOMPARE(chooser->getCompanyId(), std::optional<qint64>(11));
        QCOMPARE(store().read("companyId"), Json(11));
        // These writes go straight to the store, bypassing every controller, so only the late
        // controller sees operator 8 and the empty lists.
        store().write("operatorId", 8);
        store().write("companies", Json::array());
        store().write("professionals", Json::array());

        const auto late = ApplicationController::create();
        QCOMPARE(late->getCompanyId(), std::optional<qint64>(11));
        QCOMPARE(late->getOperatorId(), std::optional<qint64>(8));
        QVERIFY(late->getCompanies().isEmpty());
        // The early controller still answers 10, 7, two companies and one operator, although the
        // store now holds 11, 8 and empty lists.
        QCOMPARE(early->getCompanyId(), std::optional<qint64>(10));
        QCOMPARE(early->getOperatorId(), std::optional<qint64>(7));
        QCOMPARE(early->getCompanies().size(), 2);
        QCOMPARE(early->getOperators()->size(), 1);
    }

    // An absent value is cached as well. Company id 4, written after the first nullopt read, stays
    // unseen by this controller.
    void noValueIsCachedToo()
    {
        TempStore temp;
        const auto controller = ApplicationController::create();
        QCOMPARE(controller->getCompanyId(), std::nullopt);
        store().write("companyId", 4);
        QCOMPARE(controller->getCompanyId(), std::nullopt);
    }

    // Each row pairs a company list of the wrong shape with a company id of the wrong JSON type:
    // text, a real number or a boolean. None of them may be converted into a value.
    void unreadableStoredValues_data()
    {
        QTest::addColumn<QString>("companies");
        QTest::addColumn<QString>("companyId");
        QTest::newRow("not a list") << R"({"id":1})" << R"("10")";
        QTest::newRow("bad element") << R"([{"id":"x"}])" << "10.5";
        QTest::newRow("text elements") << R"(["a"])" << "true";
    }
    // The controller is built after both bad values are stored. Reading them must give an empty
    // list and nullopt instead of throwing.
    void unreadableStoredValues()
    {
        QFETCH(QString, companies);
        QFETCH(QString, companyId);
        TempStore temp;
        store().write("companies", Json::parse(companies.toStdString()));
        store().write("companyId", Json::parse(companyId.toStdString()));
        const auto controller = ApplicationController::create();
        QVERIFY(controller->getCompanies().isEmpty());
        QCOMPARE(controller->getCompanyId(), std::nullopt);
    }

    // Stored "company" values of the wrong top-level type, or objects whose id or name has the
    // wrong JSON type. Each one must read as no company.
    void damagedStoredCompanyReadsAsNone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << R"("Matriz")";
        QTest::newRow("list") << R"([{"id":1,"name":"Matriz"}])";
        QTest::newRow("number") << "7";
        QTest::newRow("id as text") << R"({"id":"1","name":"Matriz"})";
        QTest::newRow("name as number") << R"({"id":1,"name":5})";
    }
    void damagedStoredCompanyReadsAsNone()
    {
        QFETCH(QString, stored);
        TempStore temp;
        store().write("company", Json::parse(stored.toStdString()));
        store().write("companyId", 1);
        store().write("companies", Json::array({{{"id", 1}, {"name", "Matriz"}}}));
        Session session(store());
        // The read is expected to log one warning that names the key. Any reason text may follow
        // the colon.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(R"(^The stored "company" cannot be read: .+)"));
        QCOMPARE(session.company(), std::nullopt);
        // The rest of the sign-in data still reads.
        QCOMPARE(session.companyId(), std::optional<qint64>(1));
        // The unit name still comes out as the name listed for company id 1, even when the stored
        // company itself cannot be read.
        QCOMPARE(session.unitName(), QStringLiteral("Matriz"));
    }

    void storedCompanyReadsBack()
    {
        TempStore temp;
        Session session(store());
        // Any warning at all fails this test. Reading an absent company and a well-formed one must
        // log nothing.
        QTest::failOnWarning(QRegularExpression(".*"));
        // The same Session gives nullopt before the write and the company after it, so it reads
        // the store on each call.
        QCOMPARE(session.company(), std::nullopt);
        const Json company = {{"id", 3}, {"name", "Loja"}, {"primary_color", "#123456"}, {"state", "SP"}};
        store().write("company", company);
        // The expected value is built by Company::fromJson from the same JSON. Every field,
        // including primary_color and state, must survive the store round trip.
        QCOMPARE(session.company(), std::optional<Company>(Company::fromJson(company)));
        QCOMPARE(session.company()->primaryColor(), std::optional<QString>("#123456"));
    }

    // After a unit change the sign-in company stays under "company", but the
    // documents of a sale are made for the chosen unit.
    void workingCompanyIsTheChosenUnit_data()
    {
        // The company id column holds Json rather than an integer, so one row can store a null.
        QTest::addColumn<Json>("companyId");
        QTest::addColumn<QString>("state");
        // The sign-in company is id 3 with state SP, and unit id 4 has state MG. Choosing 4 yields
        // MG. Id 9 is not in the list and a null id picks nothing, so both fall back to the
        // sign-in company's SP.
        QTest::newRow("sign-in unit") << Json(3) << QStringLiteral("SP");
        QTest::newRow("chosen unit") << Json(4) << QStringLiteral("MG");
        QTest::newRow("unit not in the list") << Json(9) << QStringLiteral("SP");
        QTest::newRow("no company id") << Json() << QStringLiteral("SP");
    }
    void workingCompanyIsTheChosenUnit()
    {
        QFETCH(Json, companyId);
        QFETCH(QString, state);
        TempStore temp;
        Session session(store());
        const Json paulista = {{"id", 3}, {"name", "Paulista"}, {"state", "SP"}};
        const Json savassi = {{"id", 4}, {"name", "Savassi"}, {"state", "MG"}};
        store().write("company", paulista);
        store().write("companies", Json::array({paulista, savassi}));
        store().write("companyId", companyId);
        QCOMPARE(session.workingCompany()->state, std::optional<QString>(state));
        // Whatever unit is chosen, company() keeps returning the sign-in company, id 3.
        QCOMPARE(session.company()->id, std::optional<qint64>(3));
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // Number getters are shown as decimal text or "none". Text getters return their text, and
        // an empty string when the stored value is not text.
        QTest::addColumn<QString>("expected"); // "none" for no value

        QTest::newRow("company id") << "companyId" << "4" << "4";
        QTest::newRow("company id as text") << "companyId" << R"("4")" << "none";
        QTest::newRow("operator id") << "operatorId" << "10" << "10";
        QTest::newRow("operator id as true") << "operatorId" << "true" << "none";
        // The register id -1 is read back as -1, not treated as absent.
        QTest::newRow("no register") << "cashierID" << "-1" << "-1";
        QTest::newRow("register id as real") << "cashierID" << "2.5" << "none";
        QTest::newRow("pickup category") << "pickupID" << "5" << "5";
        QTest::newRow("complement category") << "complementID" << "6" << "6";
        QTest::newRow("default account") << "defaultAccountId" << "7" << "7";
        // This value lies above 2^53, past the point where a double can hold every integer. It
        // reads back exactly only if the stored number is kept as an integer.
        QTest::newRow("last sale") << "idXML" << "9007199254740993" << "9007199254740993";
        QTest::newRow("operator name") << "operatorName" << R"("Ana")" << "Ana";
        // A number stored under a text key reads as empty text, not as "5".
        QTest::newRow("operator name as number") << "operatorName" << "5" << "";
        QTest::newRow("operator photo") << "operatorPhoto" << R"("http://x/a.png")" << "http://x/a.png";
    }
    void typedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TempStore temp;
        Session session(store());
        // Turns an optional id into decimal text or "none", so number and text getters can share
        // one expected column.
        auto shown = [](std::optional<qint64> value) { return value ? QString::number(*value) : QStringLiteral("none"); };
        // Maps each store key to the Session getter that reads it. The lambdas capture the session
        // by reference and are used only inside this function.
        const QHash<QString, std::function<QString()>> read{
            {"companyId", [&] { return shown(session.companyId()); }},
            {"operatorId", [&] { return shown(session.operatorId()); }},
            {"cashierID", [&] { return shown(session.cashierId()); }},
            {"pickupID", [&] { return shown(session.pickupId()); }},
            {"complementID", [&] { return shown(session.complementId()); }},
            {"defaultAccountId", [&] { return shown(session.defaultAccountId()); }},
            {"idXML", [&] { return shown(session.idXml()); }},
            {"operatorName", [&] { return session.operatorName(); }},
            {"operatorPhoto", [&] { return session.operatorPhoto(); }},
        };
        // Without this check, a key missing from the map would make read.value return an empty
        // std::function, and calling it would throw.
        QVERIFY(read.contains(key));
        const QString never = read.value(key)();
        // Before anything is written, every getter gives its empty form: "none" for ids and "" for
        // text.
        QVERIFY(never == "none" || never.isEmpty());
        store().write(key, Json::parse(stored.toStdString()));
        QCOMPARE(read.value(key)(), expected);
    }

    // Each setter emits changed once, so two setters give two signals. Note that the register id
    // is stored under "cashierID", in that case.
    void writesThroughTheSessionAreAnnounced()
    {
        TempStore temp;
        Session session(store());
        QSignalSpy changed(&session, &Session::changed);
        session.setCompanyId(12);
        session.setCashierId(-1);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(store().read("companyId"), Json(12));
        QCOMPARE(store().read("cashierID"), Json(-1));
    }

    // The "support" subfolder does not exist in a new temporary directory, so the first write has
    // to create it. The second, shorter text must replace the first completely and be saved as
    // UTF-8 bytes.
    void fileWritesReplaceTheText()
    {
        QTemporaryDir dir;
        IoService::setFolder(dir.path() + "/support");
        QVERIFY(!writeFails("sale_12_cfe.xml", "<CFe>primeiro texto mais longo</CFe>"));
        QVERIFY(!writeFails("sale_12_cfe.xml", "<CFe>ção</CFe>"));
        QCOMPARE(fileBytes(dir.path() + "/support/sale_12_cfe.xml"), QStringLiteral("<CFe>ção</CFe>").toUtf8());
        // Writing empty text still creates the file.
        QVERIFY(!writeFails("cancel_sale_12_cfe.xml", ""));
        QVERIFY(QFile::exists(dir.path() + "/support/cancel_sale_12_cfe.xml"));
        // The folder is reset so that no later test writes into this directory after QTemporaryDir
        // removes it.
        IoService::setFolder(QString());
    }

    void failedFileWriteFails()
    {
        QTemporaryDir dir;
        // A regular file is created where IoService expects a folder, so creating "sale_1_cfe.xml"
        // under it cannot succeed and the write must fail.
        QFile blocker(dir.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        IoService::setFolder(dir.path() + "/blocker");
        QVERIFY(writeFails("sale_1_cfe.xml", "x"));
        IoService::setFolder(QString());
    }
};

PDV_TEST_GUILESS_MAIN(TestApplicationController)
#include "tst_application_controller.moc"
