/*
 * Tests the sign-in flow and what it leaves behind. Sign-in posts the credentials, writes the
 * operator, company and token to LocalStore, and then loads the users list with the new headers.
 * Other tests check that secrets stay out of console lines and out of the store files, that keys
 * missing from an answer clear the earlier operator's values, and how refused, partly failed and
 * malformed answers leave the store. The company change through ApplicationController is checked
 * for its request, its signals and the new token, including when the controller is released before
 * the task runs.
 */
#include <QtTest>

#include <nlohmann/json.hpp>

#include "app/controllers/application_controller.h"
#include "app/models/customers.h"
#include "app/models/itens.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "platform/local_store.h"
#include "services/api_service.h"
#include "support/back_office_fixture.h"
#include "support/sign_in_answers.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

// The keys sign-in writes, in the order they are first written. authToken comes first but is never
// saved to the file, so the file order is compared with mid(1).
const QStringList kSignInKeys = {"authToken", "company", "companyId", "companies", "operatorId", "operatorName",
                                 "operatorPhoto", "pickupID", "complementID", "defaultAccountId", "professionals"};

// Returns a null Json when the file cannot be opened. With allow_exceptions false, invalid JSON
// gives nlohmann's discarded value instead of throwing.
Json readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
}

// Returns empty bytes when the file cannot be opened, so the callers' non-empty checks catch a
// missing file.
QByteArray rawFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Scripts both replies a successful sign-in needs: the 201 sign-in answer and the users list it
// fetches afterwards.
void scriptSignIn(FakeBackOffice &server, const Json &answer)
{
    server.onJson("POST", "/auth/v1/signin", 201, answer);
    server.onJson("GET", "/private/v1/users/list", 200, SignInAnswers::users());
}

Json read(const char *key)
{
    return LocalStore::instance().read(QString::fromLatin1(key));
}

// Keeps every console line written while it lives.
class ConsoleCapture
{
public:
    // Replaces the Qt message handler and keeps the previous one for the destructor. Captured
    // lines are not passed on, so they are not printed.
    ConsoleCapture() { m_previous = qInstallMessageHandler(&ConsoleCapture::keep); }
    ~ConsoleCapture()
    {
        // Restores the previous handler first, then empties the shared list so the next capture
        // starts clean.
        qInstallMessageHandler(m_previous);
        lines().clear();
    }
    // The list is a function-local static because the handler is a plain function with no object
    // to write into.
    static QStringList &lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext &, const QString &message) { lines().append(message); }
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT
private slots:
    // The answer lists companies 10 and 11. The store must take company 10, and the following
    // users-list request must carry the new token and that company id.
    void signInWritesTheStoreThenLoadsTheUsers()
    {
        BackOfficeFixture fixture;
        const Json companies = Json::array({SignInAnswers::defaultCompany(10), SignInAnswers::defaultCompany(11)});
        scriptSignIn(fixture.server(), SignInAnswers::signIn("TOKEN-1", companies));

        const auto outcome = runTask(ApiService::signin("ana@loja.com", "s3nha"));
        QVERIFY(outcome.succeeded());

        const auto &requests = fixture.server().requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, "POST");
        QCOMPARE(requests[0].path, "/auth/v1/signin");
        QCOMPARE(requests[0].bodyText(), R"({"email":"ana@loja.com","password":"s3nha"})");
        // On a fresh store the sign-in request itself sends the literal text null for both the
        // token and the company id.
        QCOMPARE(requests[0].header("Authorization"), QByteArray("null"));
        QCOMPARE(requests[0].header("X-Company-Id"), QByteArray("null"));
        QCOMPARE(requests[1].method, "GET");
        QCOMPARE(requests[1].path, "/private/v1/users/list");
        QCOMPARE(requests[1].header("Authorization"), QByteArray("TOKEN-1"));
        QCOMPARE(requests[1].header("X-Company-Id"), QByteArray("10"));

        QCOMPARE(read("authToken"), Json("TOKEN-1"));
        // The in-memory store keeps every field of the company, including values kept out of the
        // file.
        QCOMPARE(read("company")["sat_activation_code"], Json("SAT-SECRET"));
        QCOMPARE(read("company")["state"], Json("SP"));
        QCOMPARE(read("companyId"), Json(10));
        QCOMPARE(read("companies"), companies);
        QCOMPARE(read("operatorId"), Json(7));
        QCOMPARE(read("operatorName"), Json("Ana"));
        QCOMPARE(read("operatorPhoto"), Json("https://img/ana.png"));
        QCOMPARE(read("pickupID"), Json(31));
        QCOMPARE(read("complementID"), Json(32));
        QCOMPARE(read("defaultAccountId"), Json(33));
        QCOMPARE(read("professionals").size(), 2u);
        QCOMPARE(read("professionals")[1]["name"], Json("Bia"));
        // The stored company is the record's own form, with every key.
        QCOMPARE(read("company").size(), 16u);

        // On a fresh store the file lists the keys in the order they were first written.
        QStringList order;
        // The saved file's own key order is read, which on a fresh store follows the order of the
        // first writes.
        const Json file = readFile(LocalStore::instance().filePath());
        for (auto it = file.begin(); it != file.end(); ++it)
            order.append(QString::fromStdString(it.key()));
        QCOMPARE(order, kSignInKeys.mid(1));
    }

    void consoleLinesCarryNoSecrets()
    {
        BackOfficeFixture fixture;
        // A known company id and an old token are written so the check below can prove that
        // neither leaks into a console line.
        LocalStore::instance().write("companyId", 4321);
        LocalStore::instance().write("authToken", "TOKEN-SECRET-OLD");
        FakeBackOffice &server = fixture.server();
        // Two replies are scripted for the sign-in route, and the test expects the first sign-in
        // to get the 401 and the second the 201, so replies for one route are used in order.
        server.onJson("POST", "/auth/v1/signin", 401, {{"messages", "Email inválido"}});
        server.onJson("POST", "/auth/v1/signin", 201,
                      SignInAnswers::signIn("TOKEN-SECRET-NEW", Json::array({SignInAnswers::defaultCompany(10)})));
        server.onJson("GET", "/private/v1/users/list", 200, SignInAnswers::users());
        server.onJson("POST", "/private/v1/users/change_password", 400, {{"message", "senha fraca"}});
        FakeBackOffice::Reply page;
        page.status = 500;
        page.contentType = "text/html";
        page.body = "<html>erro</html>";
        server.on("GET", "/private/v1/nfces/print", page);
        FakeBackOffice::Reply closing;
        closing.closeWithoutAnswer = true;
        server.on("GET", "/private/v1/contacts/list", closing);
        // The body is cut off after "content":, so getItens fails while parsing it.
        FakeBackOffice::Reply truncated;
        truncated.body = R"({"content":)";
        server.on("GET", "/private/v1/items/list", truncated);

        ConsoleCapture console;
        QVERIFY(runTask(ApiService::signin("ana.secret@loja.com", "SECRET-PASSWORD-1")).error.has_value());
        QVERIFY(runTask(ApiService::signin("ana.secret@loja.com", "SECRET-PASSWORD-1")).succeeded());
        QVERIFY(runTask(ApiService::changePassword("SECRET-PASSWORD-1", "SECRET-PASSWORD-2")).error.has_value());
        QVERIFY(runTask(ApiService::sendEmailNFE(5, "cliente.secret@x.com")).error.has_value());
        QVERIFY(runTask(ApiService::getCustomers("secret search")).error.has_value());
        QVERIFY(runTask(ApiService::getItens("secret item")).error.has_value());
        // The six calls make at least seven requests, because the successful sign-in also fetches
        // the users list.
        QVERIFY(server.requests().size() >= 7); // a closed connection may be tried twice

        const QStringList lines = ConsoleCapture::lines();
        // Every failure above was told, by its verb and path.
        for (const char *told : {"POST /auth/v1/signin", "POST /private/v1/users/change_password",
                                 "GET /private/v1/nfces/print", "GET /private/v1/contacts/list",
                                 "GET /private/v1/items/list"})
            QVERIFY2(!lines.filter(QLatin1String(told)).isEmpty(), told);
        // The forbidden texts are the word "secret", the origin header value, the stored company
        // id, the content type, query and JSON markers and the e-mail domain. Every actual query
        // and body sent is added to them, and all are matched without regard to case.
        QStringList secrets = {"secret", "PDV_DESKTOP", "4321", "application/json", "email=", "search=",
                               "sale_id=", "{\"", "loja.com"};
        for (const auto &request : server.requests()) {
            if (!request.query.isEmpty())
                secrets.append(request.query);
            if (!request.body.isEmpty())
                secrets.append(request.bodyText());
        }
        for (const QString &line : lines) {
            for (const QString &secret : secrets)
                QVERIFY2(!line.contains(secret, Qt::CaseInsensitive), qPrintable(line));
        }
    }

    void storeFileHoldsNoSecrets()
    {
        BackOfficeFixture fixture;
        scriptSignIn(fixture.server(),
                     SignInAnswers::signIn("TOKEN-SECRET", Json::array({SignInAnswers::defaultCompany(10)})));
        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());

        // Both the store file and its backup are checked, and each must exist and be non-empty.
        for (const QString &path : {LocalStore::instance().filePath(), LocalStore::instance().backupPath()}) {
            const QByteArray text = rawFile(path);
            QVERIFY(!text.isEmpty());
            QVERIFY2(!text.contains("SECRET"), qPrintable(path));
            QVERIFY(!text.contains("authToken"));
            QVERIFY(!text.contains("sat_activation_code"));
            QVERIFY(!text.contains("csc_token"));
        }
        const Json saved = readFile(LocalStore::instance().filePath());
        // Non-secret fields of the same records are still saved, so the secrets are dropped one by
        // one rather than the whole records.
        QCOMPARE(saved["company"]["sat_model"], Json("dimep"));
        QCOMPARE(saved["companies"][0]["csc_id"], Json(1));
        // Memory keeps them for the run.
        QCOMPARE(read("authToken"), Json("TOKEN-SECRET"));
        QCOMPARE(read("company")["csc_token"], Json("CSC-SECRET"));
        QCOMPARE(read("companies")[0]["sat_activation_code"], Json("SAT-SECRET"));

        // A company change writes a token too; it stays out of the file as well.
        fixture.server().onJson("POST", "/private/v1/users/change_company", 201, {{"content", "TOKEN-2-SECRET"}});
        // The company change writes a new token to memory only; the file is rewritten without it.
        QVERIFY(runTask(ApiService::postChangeCompany(11)).succeeded());
        QVERIFY(!rawFile(LocalStore::instance().filePath()).contains("SECRET"));
        QCOMPARE(read("authToken"), Json("TOKEN-2-SECRET"));
    }

    void nextSignInCarriesThePreviousHeaders()
    {
        BackOfficeFixture fixture;
        scriptSignIn(fixture.server(), SignInAnswers::signIn("TOKEN-1"));
        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());
        // Sign-out sends nothing and, as the next request shows, keeps the stored token and
        // company.
        QVERIFY(runTask(ApiService::signout()).succeeded());
        // clearRequests empties the request log but keeps the scripted replies, so the second
        // sign-in is answered the same way.
        fixture.server().clearRequests();
        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());
        QCOMPARE(fixture.server().requests()[0].header("Authorization"), QByteArray("TOKEN-1"));
        QCOMPARE(fixture.server().requests()[0].header("X-Company-Id"), QByteArray("10"));
    }

    // Each row removes one field from the second answer and names the store key that must then be
    // cleared. Scalar keys become null, and companies becomes an empty list whether the field is
    // missing or null.
    void missingKeysClearThePreviousOperator_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("storeKey");
        QTest::addColumn<QString>("expected");
        QTest::newRow("token") << "user.token" << "authToken" << "null";
        QTest::newRow("operator id") << "user.id" << "operatorId" << "null";
        QTest::newRow("name") << "user.name" << "operatorName" << "null";
        QTest::newRow("photo") << "user.avatar_url" << "operatorPhoto" << "null";
        QTest::newRow("company id") << "company.id" << "companyId" << "null";
        QTest::newRow("pickup") << "company.pickup_category_id" << "pickupID" << "null";
        QTest::newRow("complement") << "company.complement_category_id" << "complementID" << "null";
        QTest::newRow("account") << "company.default_account_id" << "defaultAccountId" << "null";
        QTest::newRow("companies") << "companies" << "companies" << "[]";
        QTest::newRow("null companies") << "companies=null" << "companies" << "[]";
    }
    void missingKeysClearThePreviousOperator()
    {
        QFETCH(QString, removed);
        QFETCH(QString, storeKey);
        QFETCH(QString, expected);
        BackOfficeFixture fixture;
        scriptSignIn(fixture.server(), SignInAnswers::signIn("TOKEN-1", Json::array({SignInAnswers::defaultCompany()})));
        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());
        // Proves the first sign-in set the key, so the final check shows the second sign-in
        // cleared it rather than never writing it.
        QVERIFY(!read(storeKey.toLatin1()).is_null());

        Json second = SignInAnswers::signIn("TOKEN-2", Json::array({SignInAnswers::defaultCompany()}));
        Json &content = second["content"];
        // "user." is five characters and "company." is eight, so the rest of the text is the field
        // erased from user or from its default_company.
        if (removed == "companies")
            content.erase("companies");
        else if (removed == "companies=null")
            content["companies"] = nullptr;
        else if (removed.startsWith("user."))
            content["user"].erase(removed.mid(5).toStdString());
        else
            content["user"]["default_company"].erase(removed.mid(8).toStdString());
        fixture.server().clearScript();
        scriptSignIn(fixture.server(), second);

        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());
        QCOMPARE(QString::fromStdString(read(storeKey.toLatin1()).dump()), expected);
    }

    void refusedSignInWritesNothing()
    {
        BackOfficeFixture fixture;
        scriptSignIn(fixture.server(), SignInAnswers::signIn("TOKEN-1"));
        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());
        fixture.server().clearScript();
        fixture.server().onJson("POST", "/auth/v1/signin", 401, {{"messages", "Credenciais inválidas"}});
        const auto outcome = runTask(ApiService::signin("a", "wrong"));
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), ApiError::Kind::Messages);
        QCOMPARE(outcome.error->value(), Json("Credenciais inválidas"));
        QCOMPARE(read("authToken"), Json("TOKEN-1"));
        QCOMPARE(read("operatorName"), Json("Ana"));
        // The users list was fetched only by the first sign-in; a refused sign-in stops before
        // that step.
        QCOMPARE(fixture.server().requestsTo("GET", "/private/v1/users/list").size(), 1);
    }

    // The sign-in answer is written to the store before the users list is fetched. When the list
    // then fails with 500, the call returns the list's error, the new token and account stay
    // written, and the old professionals list is kept.
    void usersListFailureFailsTheSignInAfterTheWrites()
    {
        BackOfficeFixture fixture;
        LocalStore::instance().write("professionals", Json::array({{{"id", 1}, {"name", "Old"}}}));
        fixture.server().onJson("POST", "/auth/v1/signin", 201, SignInAnswers::signIn("TOKEN-NEW"));
        fixture.server().onJson("GET", "/private/v1/users/list", 500, {{"messages", "falhou"}});
        const auto outcome = runTask(ApiService::signin("a", "b"));
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->value(), Json("falhou"));
        QCOMPARE(read("authToken"), Json("TOKEN-NEW"));
        QCOMPARE(read("defaultAccountId"), Json(33));
        QCOMPARE(read("professionals")[0]["name"], Json("Old"));
    }

    // Each row breaks one part of the sign-in answer. tokenWritten says whether the token had been
    // written before the fault was found: faults in the default company, the companies list or the
    // operator id come after the token write, while a bad token, content or user stop before it.
    void malformedSignInAnswers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("tokenWritten");
        QTest::newRow("no default company") << "company=absent" << true;
        QTest::newRow("default company a list") << "company=list" << true;
        QTest::newRow("company kind wrong") << "company.env_id=text" << true;
        QTest::newRow("token a number") << "token=number" << false;
        QTest::newRow("companies an object") << "companies=object" << true;
        QTest::newRow("companies hold text") << "companies=texts" << true;
        QTest::newRow("operator id a text") << "user.id=text" << true;
        QTest::newRow("content a list") << "content=list" << false;
        QTest::newRow("user a text") << "user=text" << false;
    }
    void malformedSignInAnswers()
    {
        QFETCH(QString, change);
        QFETCH(bool, tokenWritten);
        BackOfficeFixture fixture;
        Json answer = SignInAnswers::signIn("TOKEN-NEW");
        Json &user = answer["content"]["user"];
        if (change == "company=absent")
            user.erase("default_company");
        else if (change == "company=list")
            user["default_company"] = Json::array();
        else if (change == "company.env_id=text")
            user["default_company"]["env_id"] = "1";
        else if (change == "token=number")
            user["token"] = 5;
        else if (change == "companies=object")
            answer["content"]["companies"] = Json::object();
        else if (change == "companies=texts")
            answer["content"]["companies"] = Json::array({"a"});
        else if (change == "user.id=text")
            user["id"] = "7";
        else if (change == "content=list")
            answer["content"] = Json::array();
        else if (change == "user=text")
            answer["content"]["user"] = "x";
        scriptSignIn(fixture.server(), answer);

        const auto outcome = runTask(ApiService::signin("a", "b"));
        QVERIFY(outcome.error.has_value());
        QCOMPARE(outcome.error->kind(), ApiError::Kind::Shape);
        QCOMPARE(read("authToken") == Json("TOKEN-NEW"), tokenWritten);
        QVERIFY(read("professionals").is_null());
        // A Shape error stops the flow before the users list, so professionals stay unset.
        QVERIFY(fixture.server().requestsTo("GET", "/private/v1/users/list").isEmpty());
    }

    void companyChange()
    {
        BackOfficeFixture fixture;
        scriptSignIn(fixture.server(), SignInAnswers::signIn("TOKEN-1", Json::array({SignInAnswers::defaultCompany(11)})));
        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());

        const auto chooser = ApplicationController::create();
        // The company id is set on the controller before the change, and the change request below
        // already carries 11 as X-Company-Id along with the old token.
        chooser->setCompanyId(11);
        fixture.server().onJson("POST", "/private/v1/users/change_company", 201, {{"content", "TOKEN-11"}});
        QSignalSpy changed(chooser.get(), &ApplicationController::companyChanged);
        QSignalSpy updated(chooser.get(), &ApplicationController::updated);
        const auto outcome = runTask(chooser->changeCompany(11));
        QVERIFY(outcome.succeeded());
        QCOMPARE(changed.size(), 1);
        // One companyChanged signal and two updated signals are expected for a successful change.
        QCOMPARE(updated.size(), 2);

        const auto request = fixture.server().lastRequest();
        QCOMPARE(request.path, "/private/v1/users/change_company");
        QCOMPARE(request.bodyText(), R"({"company_id":11})");
        QCOMPARE(request.header("X-Company-Id"), QByteArray("11"));
        QCOMPARE(request.header("Authorization"), QByteArray("TOKEN-1"));
        QCOMPARE(read("authToken"), Json("TOKEN-11"));
        QCOMPARE(read("companyId"), Json(11));
        // The sign-in company stays the default company.
        QCOMPARE(read("company")["id"], Json(10));

        fixture.server().onJson("GET", "/private/v1/items/list", 200, {{"content", Json::array()}});
        QVERIFY(runTask(ApiService::getItens()).succeeded());
        // Later requests use the new token and company id.
        QCOMPARE(fixture.server().lastRequest().header("Authorization"), QByteArray("TOKEN-11"));
        QCOMPARE(fixture.server().lastRequest().header("X-Company-Id"), QByteArray("11"));
    }

    void failedCompanyChangeKeepsTheToken()
    {
        BackOfficeFixture fixture;
        scriptSignIn(fixture.server(), SignInAnswers::signIn("TOKEN-1"));
        QVERIFY(runTask(ApiService::signin("a", "b")).succeeded());
        const auto chooser = ApplicationController::create();
        chooser->setCompanyId(12);
        fixture.server().onJson("POST", "/private/v1/users/change_company", 403, {{"messages", "proibido"}});
        QSignalSpy failed(chooser.get(), &ApplicationController::companyChangeFailed);
        QSignalSpy updated(chooser.get(), &ApplicationController::updated);
        // A refused change still completes the task, with the value false, and reports through
        // companyChangeFailed rather than an error.
        const auto outcome = runTask(chooser->changeCompany(12));
        QVERIFY(outcome.succeeded());
        QCOMPARE(*outcome.value, false);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(updated.size(), 2);
        QCOMPARE(read("authToken"), Json("TOKEN-1"));
        // The company id set before the call stays in place even though the change was refused and
        // the old token is kept.
        QCOMPARE(read("companyId"), Json(12));
    }

    void companyChangeOutlivingItsController()
    {
        BackOfficeFixture fixture;
        FakeBackOffice::Reply slow;
        slow.status = 201;
        slow.body = R"({"content":"TOKEN-LATE"})";
        slow.delayMs = 200;
        fixture.server().on("POST", "/private/v1/users/change_company", slow);
        std::shared_ptr<ApplicationController> chooser = ApplicationController::create();
        auto task = chooser->changeCompany(3);
        // The last owner of the controller is released before the task runs; the task must still
        // finish and write the late token.
        chooser.reset();
        const auto outcome = runTask(std::move(task));
        QVERIFY(outcome.succeeded());
        QCOMPARE(read("authToken"), Json("TOKEN-LATE"));
    }
};

PDV_TEST_GUILESS_MAIN(TestSignIn)
#include "tst_sign_in.moc"
