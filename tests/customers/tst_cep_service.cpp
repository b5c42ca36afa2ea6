/*
 * Tests CepService::buscarCep, which looks up a CEP at the service named by Settings' cepBaseUrl.
 * Each test gets a fresh fake server from BackOfficeFixture in init, dropped again in cleanup.
 * runTask drives the asynchronous lookup and reports whether it finished, its error or its value.
 * Checks cover which inputs become a request path, which headers are left out, how the answer
 * fills a CepAddress, the failure messages and the transfer deadline. The last test runs the demo
 * BackOfficeServer in place of the public service.
 */
#include <QTest>

#include <chrono>
#include <nlohmann/json.hpp>

#include "back_office_server.h"
#include "platform/local_store.h"
#include "platform/settings.h"
#include "services/api_frame.h"
#include "services/store_policy.h"
#include "services/cep_service.h"
#include "support/back_office_fixture.h"
#include "support/json_meta_type.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

Q_DECLARE_METATYPE(CepAddress)

namespace {

// The single path both the masked and the bare form of this CEP must reach.
const QString kPath = QStringLiteral("/ws/01310-100/json/");

Json paulista()
{
    // The answer's fields as the public service names them; "ibge" is not part of a CepAddress.
    return Json{{"cep", "01310-100"},   {"logradouro", "Avenida Paulista"}, {"bairro", "Bela Vista"},
                {"localidade", "São Paulo"}, {"uf", "SP"},                      {"ibge", "3550308"}};
}

// A JSON object of exactly size bytes whose street fills it.
QByteArray answerOfSize(qsizetype size)
{
    // The head is 15 bytes and the tail 2, so the street has size − 17 letters; size must be at
    // least 17.
    const QByteArray head = R"({"logradouro":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'a') + tail;
}

} // namespace

class TestCepService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendsOnlyEightDigits_data();
    void sendsOnlyEightDigits();
    void carriesNoBackOfficeHeader();
    void readsTheAnswer_data();
    void readsTheAnswer();
    void failures_data();
    void failures();
    void tricklingAnswerEndsAtTheDeadline();
    void localServiceAnswersLikeThePublicOne_data();
    void localServiceAnswersLikeThePublicOne();

private:
    std::unique_ptr<BackOfficeFixture> m_fixture;
};

void TestCepService::init()
{
    m_fixture = std::make_unique<BackOfficeFixture>();
    // A token and company are stored so carriesNoBackOfficeHeader can show they are not sent.
    StorePolicy::store().write(QStringLiteral("authToken"), "token-1");
    StorePolicy::store().write(QStringLiteral("companyId"), 3);
    // Every lookup goes to the fake server.
    Settings::instance().cepBaseUrl = m_fixture->server().baseUrl();
}

void TestCepService::cleanup()
{
    // Drops the server, so a scripted answer does not carry over to the next test.
    m_fixture.reset();
}

void TestCepService::sendsOnlyEightDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path"); // empty: nothing is sent
    QTest::newRow("masked") << "01310-100" << kPath;
    QTest::newRow("bare digits") << "01310100" << kPath;
    // Anything but eight digits, with or without the hyphen mask, is refused with "CEP inválido"
    // before any request.
    QTest::newRow("seven digits") << "01310-10" << "";
    QTest::newRow("nine digits") << "013101000" << "";
    QTest::newRow("masked with more") << "01310-1000" << "";
    QTest::newRow("path characters") << "01310-100/../x" << "";
    QTest::newRow("query characters") << "01310100?a=1" << "";
    QTest::newRow("spaces") << " 01310-100" << "";
    QTest::newRow("letters") << "abcde-fgh" << "";
}

void TestCepService::sendsOnlyEightDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    // The answer is scripted for every row, so a refused input that did get sent would show up in
    // requests().
    m_fixture->server().onJson(QStringLiteral("GET"), kPath, 200, paulista());
    const auto outcome = runTask(CepService::buscarCep(typed));
    QVERIFY(outcome.finished);
    if (path.isEmpty()) {
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->message(), QStringLiteral("CEP inválido"));
        // Leaves time for a stray request to reach the server before checking that none came.
        QTest::qWait(50);
        QVERIFY(m_fixture->server().requests().isEmpty());
        return;
    }
    QVERIFY(outcome.succeeded());
    QCOMPARE(m_fixture->server().requests().size(), 1);
    QCOMPARE(m_fixture->server().lastRequest().path, path);
    // None of the typed text may reach the query.
    QCOMPARE(m_fixture->server().lastRequest().query, QString());
}

void TestCepService::carriesNoBackOfficeHeader()
{
    m_fixture->server().onJson(QStringLiteral("GET"), kPath, 200, paulista());
    QVERIFY(runTask(CepService::buscarCep(QStringLiteral("01310-100"))).succeeded());
    const FakeBackOffice::Request request = m_fixture->server().lastRequest();
    QCOMPARE(request.method, QStringLiteral("GET"));
    // The headers a back-office call carries must be absent, although init stored a token and
    // company.
    for (const QByteArray &name : {QByteArray("Authorization"), QByteArray("X-Company-Id"), QByteArray("X-Origin")})
        QVERIFY2(!request.hasHeader(name), name.constData());
    QVERIFY(request.body.isEmpty());
}

void TestCepService::readsTheAnswer_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<bool>("found");
    QTest::addColumn<CepAddress>("address");
    QTest::newRow("found") << paulista() << true
                           << CepAddress{QStringLiteral("Avenida Paulista"), QStringLiteral("Bela Vista"),
                                         QStringLiteral("SP"), QStringLiteral("São Paulo")};
    // Whether "erro" is true or the text "true", the lookup succeeds with no address.
    QTest::newRow("erro true") << Json{{"erro", true}} << false << CepAddress{};
    QTest::newRow("erro as text") << Json{{"erro", "true"}} << false << CepAddress{};
    // An answer of exactly 64 KB is still read; its street is everything between the 15-byte head
    // and the 2-byte tail.
    const QByteArray full = answerOfSize(64 * 1024);
    QTest::newRow("64 KB exactly") << Json::parse(full.toStdString()) << true
                                   << CepAddress{QString::fromLatin1(full.mid(15, full.size() - 17)), std::nullopt,
                                                 std::nullopt, std::nullopt};
    // A null or a number is left unset; only text values are kept.
    QTest::newRow("missing and non-text values")
        << Json{{"logradouro", nullptr}, {"bairro", 12}, {"uf", "MG"}} << true
        << CepAddress{std::nullopt, std::nullopt, QStringLiteral("MG"), std::nullopt};
}

void TestCepService::readsTheAnswer()
{
    QFETCH(Json, answer);
    QFETCH(bool, found);
    QFETCH(CepAddress, address);
    m_fixture->server().onJson(QStringLiteral("GET"), kPath, 200, answer);
    const auto outcome = runTask(CepService::buscarCep(QStringLiteral("01310-100")));
    QVERIFY(outcome.succeeded());
    // The task's value is itself optional: empty means the CEP was not found.
    QCOMPARE(outcome.value->has_value(), found);
    if (found)
        QVERIFY(**outcome.value == address);
}

void TestCepService::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("noAnswer");
    QTest::addColumn<QString>("message");
    // Any status but 200, even 201, and a dropped connection all give the same message.
    QTest::newRow("400") << 400 << QByteArray(R"({"erro":true})") << false << "Erro ao buscar CEP";
    QTest::newRow("500") << 500 << QByteArray("oops") << false << "Erro ao buscar CEP";
    QTest::newRow("201") << 201 << QByteArray("{}") << false << "Erro ao buscar CEP";
    QTest::newRow("no connection") << 0 << QByteArray() << true << "Erro ao buscar CEP";
    // A 200 with a body that is not a JSON object, or that passes 64 KB by even one byte, has a
    // message of its own.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << "Postal-code answer is not a JSON object";
    QTest::newRow("a list") << 200 << QByteArray("[]") << false << "Postal-code answer is not a JSON object";
    QTest::newRow("larger than 64 KB") << 200 << answerOfSize(64 * 1024 + 1) << false
                                       << "Postal-code answer larger than 64 KB";
    QTest::newRow("far larger than 64 KB") << 200 << answerOfSize(4 * 1024 * 1024) << false
                                           << "Postal-code answer larger than 64 KB";
}

void TestCepService::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, noAnswer);
    QFETCH(QString, message);
    FakeBackOffice::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.closeWithoutAnswer = noAnswer;
    m_fixture->server().on(QStringLiteral("GET"), kPath, reply);
    const auto outcome = runTask(CepService::buscarCep(QStringLiteral("01310-100")));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->message(), message);
}

// An answer that keeps arriving a byte at a time is cut when the request's
// time is up, as one that goes silent is.
void TestCepService::tricklingAnswerEndsAtTheDeadline()
{
    // Shortens the transfer timeout to 1 s and puts back 30 s on leaving, even when a QVERIFY
    // returns early.
    struct TimeoutGuard {
        TimeoutGuard() { ApiFrame::setTransferTimeout(std::chrono::milliseconds(1000)); }
        ~TimeoutGuard() { ApiFrame::setTransferTimeout(std::chrono::milliseconds(30000)); }
    } guard;
    FakeBackOffice::Reply reply = FakeBackOffice::Reply::with(200, QByteArray::fromStdString(paulista().dump()));
    // Sent 100 ms apart, the answer takes well over the 1 s deadline, while runTask waits up to 10
    // s, so the failure must come from the deadline.
    reply.trickleMs = 100;
    m_fixture->server().on(QStringLiteral("GET"), kPath, reply);
    const auto outcome = runTask(CepService::buscarCep(QStringLiteral("01310-100")), 10000);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.error);
    // Comparing kind names makes a failure print readable text.
    QCOMPARE(ApiError::kindName(outcome.error->kind()), ApiError::kindName(ApiError::Kind::Transport));
    QCOMPARE(outcome.error->message(), QStringLiteral("Erro ao buscar CEP"));
}

void TestCepService::localServiceAnswersLikeThePublicOne_data()
{
    QTest::addColumn<QString>("cep");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("localidade");
    QTest::addColumn<QString>("uf");
    QTest::newRow("São Paulo") << "01310-100" << true << QStringLiteral("São Paulo") << "SP";
    QTest::newRow("Belo Horizonte") << "30140071" << true << QStringLiteral("Belo Horizonte") << "MG";
    // An unknown CEP is a successful lookup with no address.
    QTest::newRow("unknown") << "99999-999" << false << "" << "";
}

// The demo's stand-in for the public service, reached without signing in.
void TestCepService::localServiceAnswersLikeThePublicOne()
{
    QFETCH(QString, cep);
    QFETCH(bool, found);
    QFETCH(QString, localidade);
    QFETCH(QString, uf);
    BackOfficeServer local;
    QString error;
    // Demo data loaded into a real server; listen(0) takes any free port and 0 means it failed.
    QVERIFY2(local.load(BackOfficeServer::demoData(), &error), qPrintable(error));
    const quint16 port = local.listen(0);
    QVERIFY(port != 0);
    Settings::instance().cepBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    const auto outcome = runTask(CepService::buscarCep(cep));
    QVERIFY(outcome.succeeded());
    QCOMPARE(outcome.value->has_value(), found);
    if (found) {
        QCOMPARE((*outcome.value)->localidade, std::optional<QString>(localidade));
        QCOMPARE((*outcome.value)->uf, std::optional<QString>(uf));
        // Street and neighbourhood must be present; their values are not compared.
        QVERIFY((*outcome.value)->logradouro);
        QVERIFY((*outcome.value)->bairro);
    }
}

// The moc include is needed because the Q_OBJECT class is defined in this .cpp.
PDV_TEST_GUILESS_MAIN(TestCepService)
#include "tst_cep_service.moc"
