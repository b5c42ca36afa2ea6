/*
 * Checks how three fiscal replies are read from JSON. SatReply and CfeSyncAnswer are parsed from
 * JSON text in data-driven rows, and their flags and access key are compared. FiscalAuthorization
 * is built from an NFC-e answer and applied to a Sale. Each data function adds columns that its
 * test fetches with QFETCH by name and type, so the two must stay in step. The last test expects a
 * ModelError when the answer has no emission time.
 */
#include <QTest>

#include <nlohmann/json.hpp>

#include "app/models/cfe_sync_answer.h"
#include "app/models/fiscal_authorization.h"
#include "app/models/model_error.h"
#include "app/models/sale.h"
#include "app/models/sat_reply.h"
#include "support/test_registry.h"

class TestFiscalAnswers : public QObject
{
    Q_OBJECT
private slots:
    void satReply_data();
    void satReply();
    void syncAnswer_data();
    void syncAnswer();
    void nfceAnswerFillsTheSale();
    void nfceAnswerWithoutEmissionFails();
};

void TestFiscalAnswers::satReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("disconnected");
    QTest::addColumn<bool>("hasCfe");
    QTest::addColumn<QString>("accessKey");

    // The rows expect 101 characters of arquivoCFeBase64 to count as a CF-e and 100 not to, so
    // these two lengths fix the threshold between them.
    const std::string cfe101(101, 'A');
    const std::string cfe100(100, 'A');
    // The expected access key is chaveConsulta with its leading CFe removed.
    QTest::newRow("issued") << QString::fromStdString(
        Json{{"EEEEE", "06000"}, {"arquivoCFeBase64", cfe101},
             {"chaveConsulta", "CFe35240114200166000166599000004019000001123456"}}
            .dump())
                            << false << true << "35240114200166000166599000004019000001123456";
    QTest::newRow("100 characters are no CF-e")
        << QString::fromStdString(Json{{"arquivoCFeBase64", cfe100}}.dump()) << false << false << "";
    // Only the disconnected flag changes here; with no file and no key, hasCfe is false and
    // accessKey is empty.
    QTest::newRow("disconnected") << R"({"CCCC":"SAT Desconectado"})" << true << false << "";
    // A field of another kind reads as empty, as an absent one.
    QTest::newRow("odd kinds") << R"({"CCCC":7,"arquivoCFeBase64":null,"chaveConsulta":["CFe1"]})" << false << false
                               << "";
}

void TestFiscalAnswers::satReply()
{
    QFETCH(QString, reply);
    QFETCH(bool, disconnected);
    QFETCH(bool, hasCfe);
    QFETCH(QString, accessKey);
    // Json::parse throws on malformed text, so every row must hold valid JSON; only the model's
    // reading is under test.
    const SatReply read = SatReply::fromJson(Json::parse(reply.toStdString()));
    QCOMPARE(read.isDisconnected(), disconnected);
    QCOMPARE(read.hasCfe(), hasCfe);
    QCOMPARE(read.accessKey(), accessKey);
}

void TestFiscalAnswers::syncAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("success") << R"({"result":"success"})" << true;
    QTest::newRow("another result") << R"({"result":"error"})" << false;
    QTest::newRow("no result") << R"({})" << false;
    // The match on result is case-sensitive: only the exact lowercase word counts as success.
    QTest::newRow("case counts") << R"({"result":"Success"})" << false;
}

void TestFiscalAnswers::syncAnswer()
{
    QFETCH(QString, answer);
    QFETCH(bool, succeeded);
    QCOMPARE(CfeSyncAnswer::fromJson(Json::parse(answer.toStdString())).succeeded(), succeeded);
}

// Numbers arrive as text or as JSON numbers; the sale holds their text forms.
void TestFiscalAnswers::nfceAnswerFillsTheSale()
{
    // emission_at carries a -03:00 offset, so 10:30 there is 13:30 UTC, which the last comparison
    // checks after converting to UTC.
    const Json answer = {{"authorization_xml", "<nfeProc/>"},
                         {"invoice_number", 123},
                         {"invoice_serie", "1"},
                         {"emission_at", "2024-01-15T10:30:00-03:00"},
                         {"access_key", "3124"}};
    Sale sale;
    // fromNfceAnswer reads the JSON and applyTo writes the read fields into the sale, so each
    // field compared below is expected to be set.
    FiscalAuthorization::fromNfceAnswer(answer).applyTo(sale);
    QCOMPARE(sale.authorizationXml, std::optional<QString>(QStringLiteral("<nfeProc/>")));
    QCOMPARE(sale.invoiceNumber, std::optional<QString>(QStringLiteral("123")));
    QCOMPARE(sale.invoiceSerie, std::optional<QString>(QStringLiteral("1")));
    QCOMPARE(sale.accessKey, std::optional<QString>(QStringLiteral("3124")));
    QVERIFY(sale.emissionAt);
    QCOMPARE(sale.emissionAt->toUTC(), QDateTime(QDate(2024, 1, 15), QTime(13, 30), Qt::UTC));
}

void TestFiscalAnswers::nfceAnswerWithoutEmissionFails()
{
    // An answer holding only authorization_xml must throw from fromNfceAnswer itself, before any
    // sale is involved.
    QVERIFY_THROWS_EXCEPTION(ModelError, FiscalAuthorization::fromNfceAnswer(Json{{"authorization_xml", "<x/>"}}));
}

// The moc include below is needed because the Q_OBJECT test class is declared in this source file.
PDV_TEST_GUILESS_MAIN(TestFiscalAnswers)
#include "tst_fiscal_answers.moc"
