/*
 * Drives SatService against a copy of a test device library, and checks both the parsed reply and
 * what the library recorded of its last call, which deviceCall reads back through the library's
 * SatTestLastCall symbol. Sales come from saleWithKey and become XML through NfcService. The
 * PDV_SAT_TEST_SCRIPT environment variable steers which reply the test library gives. init clears
 * that variable and stores a company with env_id 2, and cleanup clears it again so one test's
 * script never reaches the next. Some tests go one level up through SaleCancellation, which writes
 * cancel_sale_77_cfe.xml into m_files, and through FiscalText's decoding of device bytes.
 */
#include <QtTest>
#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <stdexcept>

#include "app/models/company.h"
#include "app/models/sale.h"
#include "platform/local_store.h"
#include "platform/native_library.h"
#include "platform/settings.h"
#include "platform/xml_to_json.h"
#include "services/fiscal_text.h"
#include "services/io_service.h"
#include "services/nfc_service.h"
#include "services/sale_cancellation.h"
#include "services/sat_service.h"
#include "support/sat_device_folder.h"
#include "support/temp_store.h"
#include "support/test_environment.h"
#include "support/test_registry.h"

namespace {

// The library file name is built as "SAT_" + model + ".so" inside the environment's folder.
const QString kModel = QStringLiteral("EMULADOR");
// Stored in the company and passed to every device call; tests check that it reaches the device
// but never any log message.
const QString kActivationCode = QStringLiteral("codigo-secreto-123");
// Forty-four bare digits. In the cancellation tests the device expects to receive "CFe" followed
// by these digits.
const QString kKey = QStringLiteral("35240114200166000166599000004019000001123456");

// Filled only while captureMessages is installed. Each test clears it first and restores the
// previous handler afterwards.
QStringList messages;

// Keeps only the text and drops the message type and context, so tests can search every line
// logged.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages << message;
}

// Replaces the stored company. envId picks the library folder: 1 gives the production folder,
// while 2 or null give the test folder. Passing a model such as "OUTRO" makes the later library
// lookup fail.
void storeCompany(const Json &envId, const QString &model = kModel)
{
    Json company{{"id", 1}, {"env_id", envId}, {"state", "SP"}, {"sat_activation_code", kActivationCode.toStdString()},
                 {"sat_model", model.toStdString()}};
    LocalStore::instance().write("company", company);
}

// Builds one product line of 2 × 12.50 less 1.25, which is 23.75, paid with 30.00 under method
// "1". An authorised emission therefore shows 6.25 of change. A null key leaves access_key out.
// Any other value is stored as given, malformed ones included.
Sale saleWithKey(const Json &key)
{
    Json map{{"id", 77},
             {"cashier", {{"id", 5}}},
             {"total", "23.75"},
             {"emission_at", "2024-01-05T10:00:00.000Z"},
             {"sale_items", Json::array({{{"item_id", 10}, {"item_type", "Product"}, {"item_name", "Shampoo"},
                                          {"qty", "2"}, {"price", "12.50"}, {"discount", "1.25"},
                                          {"subtotal", "23.75"}}})},
             {"sale_payments", Json::array({{{"amount", "30.00"}, {"payment_method_sefaz_id", "1"}}})}};
    if (!key.is_null())
        map["access_key"] = key;
    return Sale::fromJson(map);
}

// Catalogue entry for item id 10, which every product line in these tests uses. It gives
// buildSaleXml the fiscal codes it writes for the line.
QList<Product> deviceProducts()
{
    return productsFromJsonArray(Json::parse(
        R"([{"id": 10, "origin_id": 0, "ncm_id": "33051000", "cfop": "5102", "unit_id": "UN", "csosn_id": "102",
             "pis_id": "07", "cofins_id": "07"}])"));
}

// Reads the company from the store at the moment it is called, so it depends on init's
// storeCompany having run.
QString saleDocument()
{
    Sale sale = saleWithKey(Json());
    return NfcService::buildSaleXml(sale, deviceProducts(), NfcService::storedCompany());
}

// Weights the digits from the rightmost one with 2, 3, … 9, then wraps back to 2. It takes 11
// minus the sum modulo 11 and maps 10 or 11 to 0. Example: "123" gives 3×2 + 2×3 + 1×4 = 16, 16 %
// 11 = 5, 11 − 5 = 6.
int checkDigit(const QString &digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

// at() throws when the key is absent and get<std::string>() throws when the value is not a string,
// so a missing reply field fails the test by exception.
QString field(const Json &reply, const char *key)
{
    return QString::fromStdString(reply.at(key).get<std::string>());
}

// The sale's CF-e as the device authorises it, as JSON; null when refused.
Json authorisedCfe(Sale &sale)
{
    // Builds a fresh SatService each time. Any code other than "06000" yields null, so callers
    // check is_null before reading the document.
    SatService sat(kModel);
    const Json reply = sat.enviarDados(kActivationCode, NfcService::buildSaleXml(sale, deviceProducts(),
                                                                                 NfcService::storedCompany()));
    if (field(reply, "EEEEE") != QLatin1String("06000"))
        return Json();
    // getInfo turns the reply's base64 file into a map whose "xml" entry is the CF-e text.
    const Json info = NfcService::getInfo(field(reply, "arquivoCFeBase64"));
    return XmlToJson::convert(QString::fromStdString(info["xml"].get<std::string>()));
}

// Lists keys in the object's own iteration order, so comparing against kAllFields checks position
// as well as membership.
QStringList keysOf(const Json &map)
{
    QStringList keys;
    for (const auto &item : map.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

// The names parseReply gives to reply fields, in order. namesReplyFieldsByPosition shows that
// fields past the twelfth get no name, and tests take prefixes with mid(0, n) for shorter replies.
const QStringList kAllFields = {"numeroSessao", "EEEEE",         "CCCC",           "mensagem",
                                "cod",          "mensagemSEFAZ", "arquivoCFeBase64", "timeStamp",
                                "chaveConsulta", "valorTotalCFe", "CPFCNPJValue",   "assinaturaQRCODE"};

} // namespace

// Runs in a working directory holding the production and test folders with
// copies of the test device library.
class TestSatService : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, init and cleanup around every data row of every test, and
    // cleanupTestCase at the end.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Each _data slot fills the table that its namesake reads with QFETCH or QTEST, and the test
    // runs once per row.
    void loadsTheModelLibraryOfTheEnvironmentFolder_data();
    void loadsTheModelLibraryOfTheEnvironmentFolder();
    void refusesModelsThatAreNotPlainNames_data();
    void refusesModelsThatAreNotPlainNames();
    void missingFunctionFails();
    void emitsAnAuthorisedCfe();
    void everyEmissionDrawsASessionNumber();
    void scriptedReplies_data();
    void scriptedReplies();
    void nullReplyFails();
    void namesReplyFieldsByPosition_data();
    void namesReplyFieldsByPosition();
    void cancelsTheLastSale();
    void cancellationNeedsAnAccessKey_data();
    void cancellationNeedsAnAccessKey();
    void deviceRefusesWhatADeviceRefuses_data();
    void deviceRefusesWhatADeviceRefuses();
    void fiscalReceiptChangeIsTheRealCashChange_data();
    void fiscalReceiptChangeIsTheRealCashChange();
    void deviceComputesALineAsTheSale_data();
    void deviceComputesALineAsTheSale();
    void deviceComputesALineFromItsTexts_data();
    void deviceComputesALineFromItsTexts();
    void issuesAComboSoldBelowItsComponentsPrices();
    void cancellationReplies_data();
    void cancellationReplies();
    void deviceTextEncodings_data();
    void deviceTextEncodings();
    void cancellationLogsOnlyCodeAndMessage();

    // These slots go through SaleCancellation::cancel rather than SatService directly, so they
    // also cover the sale fields it sets and the file it writes.
    void saleCancelKeepsTheCancellationCfe();
    void saleCancelFailures_data();
    void saleCancelFailures();
    void saleCancelReadsTheCompanyEachTime();
    void activationCodeNeverReachesTheConsole();

private:
    // Returns what the test library recorded under the key `what` for its last call. On its own
    // the text means nothing.
    QString deviceCall(const char *what) const;

    // Working directory holding the library copies; initTestCase enters it once.
    SatDeviceFolder m_work;
    // IoService writes here, for example cancel_sale_77_cfe.xml; tests that expect that file
    // remove it again.
    QTemporaryDir m_files;
    // Created in init and dropped in cleanup, so a new TempStore exists around each test's
    // LocalStore writes.
    std::unique_ptr<TempStore> m_store;
};

void TestSatService::initTestCase()
{
    const Settings &settings = Settings::instance();
    // Copies kModel's library into both the production and test folders, plus SAT_VAZIO into the
    // test folder for missingFunctionFails.
    QVERIFY(m_work.enter(QStringList{settings.satLibDirProduction + "/SAT_" + kModel + ".so",
                                     settings.satLibDirTest + "/SAT_" + kModel + ".so",
                                     settings.satLibDirTest + "/SAT_VAZIO.so"}));
    // A folder that a model with a path in it would walk out of.
    QVERIFY(QDir(m_work.path()).mkpath(settings.satLibDirTest + "/SAT_x"));
}

// Order matters: the output folder and settings are set before storeCompany writes the company
// that SatService and NfcService read.
void TestSatService::init()
{
    m_store = std::make_unique<TempStore>();
    IoService::setFolder(m_files.path());
    Settings::instance().reset();
    qunsetenv("PDV_SAT_TEST_SCRIPT");
    storeCompany(2);
}

void TestSatService::cleanup()
{
    qunsetenv("PDV_SAT_TEST_SCRIPT");
    m_store.reset();
}

// Points IoService away from m_files before the QTemporaryDir is removed with the test object.
void TestSatService::cleanupTestCase()
{
    IoService::setFolder(QString());
}

// Opens kModel's copy in the test folder, the same file SatService loads for env_id 2 in these
// tests, and asks it for a recorded value. Returns "<no library>" when the open fails, so
// comparisons fail with readable text.
QString TestSatService::deviceCall(const char *what) const
{
    const std::string path = (m_work.path() + "/" + Settings::instance().satLibDirTest + "/SAT_" + kModel + ".so")
                                 .toStdString();
    const auto library = NativeLibrary::open(path);
    if (!library)
        return QStringLiteral("<no library>");
    using LastCall = const char *(*)(const char *);
    const auto lastCall = reinterpret_cast<LastCall>(library->symbol("SatTestLastCall"));
    // The argument picks the recorded item, such as "data", "code", "session", "function",
    // "chave", "refusal" or "folder".
    return QString::fromUtf8(lastCall(what));
}

void TestSatService::loadsTheModelLibraryOfTheEnvironmentFolder_data()
{
    QTest::addColumn<Json>("envId");
    QTest::addColumn<QString>("folder");

    // Only env_id 1 selects the production folder; both 2 and a missing env_id fall back to the
    // test folder.
    QTest::newRow("production") << Json(1) << Settings::instance().satLibDirProduction;
    QTest::newRow("test environment") << Json(2) << Settings::instance().satLibDirTest;
    QTest::newRow("no environment") << Json() << Settings::instance().satLibDirTest;
}

void TestSatService::loadsTheModelLibraryOfTheEnvironmentFolder()
{
    QFETCH(Json, envId);
    QFETCH(QString, folder);
    storeCompany(envId);
    SatService sat(kModel);
    // The expected path uses native separators, as libraryPath() returns it.
    QCOMPARE(sat.libraryPath(), QDir::toNativeSeparators(m_work.path() + "/" + folder + "/SAT_EMULADOR.so"));

    const auto library = NativeLibrary::open(sat.libraryPath().toStdString());
    QVERIFY(library);
    using LastCall = const char *(*)(const char *);
    // The loaded library reports its own folder, which proves the copy from the expected folder
    // was loaded and not just that the path string matched.
    QCOMPARE(QString::fromUtf8(reinterpret_cast<LastCall>(library->symbol("SatTestLastCall"))("folder")), folder);
}

// Rows cover a missing file, an empty name, path separators, a dot, a blank, an overlong name and
// a non-ASCII letter. Every row must end in the same "not found" error.
void TestSatService::refusesModelsThatAreNotPlainNames_data()
{
    QTest::addColumn<QString>("model");

    QTest::newRow("missing file") << "INEXISTENTE";
    QTest::newRow("empty") << "";
    QTest::newRow("walks out of the folder") << "x/../../SAT/SAT_EMULADOR";
    QTest::newRow("absolute") << TestEnvironment::satDeviceBuildDir() + "/SAT_TESTE/SAT_EMULADOR";
    QTest::newRow("dot") << "EMULADOR.so";
    QTest::newRow("blank") << "EMU LADOR";
    QTest::newRow("backslash") << "x\\..\\EMULADOR";
    // Thirty-three letters.
    QTest::newRow("too long") << QString(33, 'A');
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("EMULADÔR");
}

void TestSatService::refusesModelsThatAreNotPlainNames()
{
    QFETCH(QString, model);
    // The expected message names the test folder with the model exactly as given, because init
    // stores env_id 2.
    const QString path = QDir::toNativeSeparators(m_work.path() + "/SAT_TESTE/SAT_" + model + ".so");
    try {
        SatService sat(model);
        QFAIL("the library was opened");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), "O arquivo " + path + " não foi encontrado");
    }
}

// The VAZIO copy opens, so construction succeeds, yet both device calls must throw runtime_error.
void TestSatService::missingFunctionFails()
{
    SatService sat(QStringLiteral("VAZIO"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, sat.enviarDados(kActivationCode, saleDocument()));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, sat.CancelarUltimaVenda(saleWithKey(kKey.toStdString())));
}

// Checks that all twelve fields come back in order, that the session number is echoed, and that
// the device received exactly the document, the code and the session.
void TestSatService::emitsAnAuthorisedCfe()
{
    SatService sat(kModel);
    const QString document = saleDocument();
    const Json reply = sat.enviarDados(kActivationCode, document);

    QCOMPARE(keysOf(reply), kAllFields);
    QCOMPARE(field(reply, "numeroSessao"), QString::number(sat.sessionNumber()));
    QCOMPARE(field(reply, "EEEEE"), QString("06000"));
    QCOMPARE(deviceCall("data"), document);
    QCOMPARE(deviceCall("code"), kActivationCode);
    QCOMPARE(deviceCall("session"), QString::number(sat.sessionNumber()));

    const QString key = field(reply, "chaveConsulta");
    QVERIFY2(QRegularExpression("^CFe\\d{44}$").match(key).hasMatch(), qPrintable(key));
    // mid(3, 43) skips the "CFe" prefix and the final digit, which must equal checkDigit of the 43
    // digits before it.
    QCOMPARE(key.right(1).toInt(), checkDigit(key.mid(3, 43)));
    QCOMPARE(field(reply, "assinaturaQRCODE").size(), 344);

    // 2 x 12.50 - 1.25
    QCOMPARE(field(reply, "valorTotalCFe"), QString("23.75"));
    const Json info = NfcService::getInfo(field(reply, "arquivoCFeBase64"));
    const Json cfe = XmlToJson::convert(QString::fromStdString(info["xml"].get<std::string>()), true);
    QCOMPARE(cfe["CFe"]["infCFe"]["_Id"].get<std::string>(), key.toStdString());
    QCOMPARE(cfe["CFe"]["infCFe"]["total"]["vCFe"].get<std::string>(), std::string("23.75"));
    // 30.00 paid − 23.75 = 6.25.
    QCOMPARE(cfe["CFe"]["infCFe"]["pgto"]["vTroco"].get<std::string>(), std::string("6.25"));
    // vProd is the line before discount, 2 × 12.50 = 25.00.
    QCOMPARE(cfe["CFe"]["infCFe"]["det"]["prod"]["vProd"].get<std::string>(), std::string("25.00"));
    QCOMPARE(info["invoiceSerie"].get<std::string>(), std::string("001"));
}

// Twenty emissions each draw a session in 10000..99999. drawn gathers the value before and after
// each call, up to 21 numbers, and more than 10 of them must be distinct.
void TestSatService::everyEmissionDrawsASessionNumber()
{
    SatService sat(kModel);
    const QString document = saleDocument();
    QSet<int> drawn;
    for (int i = 0; i < 20; ++i) {
        const int before = sat.sessionNumber();
        const Json reply = sat.enviarDados(kActivationCode, document);
        QCOMPARE(field(reply, "numeroSessao").toInt(), sat.sessionNumber());
        QVERIFY(sat.sessionNumber() >= 10000 && sat.sessionNumber() <= 99999);
        drawn << before << sat.sessionNumber();
    }
    QVERIFY(drawn.size() > 10);
}

void TestSatService::scriptedReplies_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("cccc");

    // Prefix sizes: a rejection has seven fields, while the disconnected reply and the "six"
    // script have six.
    QTest::newRow("rejected") << "reject" << kAllFields.mid(0, 7) << "1999";
    QTest::newRow("disconnected") << "disconnected" << kAllFields.mid(0, 6) << "SAT Desconectado";
    QTest::newRow("six fields") << "six" << kAllFields.mid(0, 6) << "1234";
}

void TestSatService::scriptedReplies()
{
    QFETCH(QString, script);
    QFETCH(QStringList, keys);
    // Set before SatService is built. cleanup unsets it, so the script covers only this row.
    qputenv("PDV_SAT_TEST_SCRIPT", script.toUtf8());
    SatService sat(kModel);
    const Json reply = sat.enviarDados(kActivationCode, saleDocument());
    QCOMPARE(keysOf(reply), keys);
    QTEST(field(reply, "CCCC"), "cccc");
}

// With the "null" script both emission and cancellation throw instead of returning a reply.
void TestSatService::nullReplyFails()
{
    qputenv("PDV_SAT_TEST_SCRIPT", "null");
    SatService sat(kModel);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, sat.enviarDados(kActivationCode, saleDocument()));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, sat.CancelarUltimaVenda(saleWithKey(kKey.toStdString())));
}

void TestSatService::namesReplyFieldsByPosition_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");

    // An empty reply still yields one field, numeroSessao with an empty value.
    QTest::newRow("empty") << "" << kAllFields.mid(0, 1) << QStringList({""});
    // Empty fields keep their place, the trailing one too: "1||3|" gives four fields.
    QTest::newRow("empty fields") << "1||3|" << kAllFields.mid(0, 4) << QStringList({"1", "", "3", ""});
    QStringList fourteen;
    for (int i = 1; i <= 14; ++i)
        fourteen << QString::number(i);
    QTest::newRow("extra fields have no name") << fourteen.join('|') << kAllFields << fourteen.mid(0, 12);
    // CR and LF around each field are stripped, leaving "12345", "06000", "0000", "Emitido".
    QTest::newRow("line breaks around fields")
        << "12345\r\n|\n06000|0000\r|Emitido\r\n" << kAllFields.mid(0, 4) << QStringList({"12345", "06000", "0000", "Emitido"});
    // Spaces are not trimmed.
    QTest::newRow("blanks are kept") << " 1 |a b" << kAllFields.mid(0, 2) << QStringList({" 1 ", "a b"});
}

void TestSatService::namesReplyFieldsByPosition()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    const Json map = SatService::parseReply(reply);
    QCOMPARE(keysOf(map), keys);
    QStringList got;
    for (const auto &item : map.items())
        got << QString::fromStdString(item.value().get<std::string>());
    QCOMPARE(got, values);
}

// The device must see the prefixed key under "chave", while the data is cancelXml of the bare key.
// The reply gains an "xml" entry whose _chCanc holds the prefixed key.
void TestSatService::cancelsTheLastSale()
{
    SatService sat(kModel);
    const Json reply = sat.CancelarUltimaVenda(saleWithKey(kKey.toStdString()));
    QCOMPARE(field(reply, "EEEEE"), QString("07000"));
    QCOMPARE(deviceCall("function"), QString("CancelarUltimaVenda"));
    QCOMPARE(deviceCall("chave"), "CFe" + kKey);
    QCOMPARE(deviceCall("code"), kActivationCode);
    QCOMPARE(deviceCall("data"), NfcService::cancelXml(kKey));
    const int session = deviceCall("session").toInt();
    QVERIFY(session >= 10000 && session <= 99999);
    const Json cancellation = XmlToJson::convert(field(reply, "xml"), true);
    QCOMPARE(cancellation["CFeCanc"]["infCFe"]["_chCanc"].get<std::string>(), ("CFe" + kKey).toStdString());

    // Set after this SatService was built, yet it still applies to the next call on the same
    // object.
    qputenv("PDV_SAT_TEST_SCRIPT", "reject");
    const Json rejected = sat.CancelarUltimaVenda(saleWithKey(kKey.toStdString()));
    QCOMPARE(field(rejected, "arquivoCFeBase64"), QString());
    QVERIFY(!rejected.contains("xml"));
}

// Each row is a key other than 44 bare digits: absent, empty, one digit short, one extra, already
// prefixed, or letters.
void TestSatService::cancellationNeedsAnAccessKey_data()
{
    QTest::addColumn<Json>("key");

    QTest::newRow("none") << Json();
    QTest::newRow("empty") << Json("");
    QTest::newRow("43 digits") << Json(kKey.left(43).toStdString());
    QTest::newRow("45 digits") << Json((kKey + "1").toStdString());
    QTest::newRow("with prefix") << Json(("CFe" + kKey).toStdString());
    QTest::newRow("letters") << Json(QString(44, 'a').toStdString());
}

void TestSatService::cancellationNeedsAnAccessKey()
{
    QFETCH(Json, key);
    SatService sat(kModel);
    // Emits first so the device's last call is EnviarDadosVenda. The check after the throw shows
    // the bad key is refused before the device is called.
    sat.enviarDados(kActivationCode, saleDocument());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, sat.CancelarUltimaVenda(saleWithKey(key)));
    QCOMPARE(deviceCall("function"), QString("EnviarDadosVenda"));
}

void TestSatService::deviceRefusesWhatADeviceRefuses_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    // The device finds this fault only through the layout's schema.
    QTest::addColumn<bool>("bySchema");

    // Text the device reply must contain for layout faults.
    const QString layout = "layout do arquivo de entrada";
    QTest::newRow("payment without method") << "<cMP>01</cMP>" << "<cMP></cMP>" << layout << true;
    QTest::newRow("product name over 120") << "<xProd>Shampoo</xProd>" << "<xProd>" + QString(121, 'x') + "</xProd>"
                                           << layout << true;
    QTest::newRow("negative discount") << "<vDesc>1.25</vDesc>" << "<vDesc>-1.25</vDesc>" << layout << true;
    QTest::newRow("no product line") << "<det nItem=\"1\">" << "<removed nItem=\"1\">" << layout << false;
    QTest::newRow("not XML") << "</CFe>" << "" << layout << false;
    // 23.74 paid against a 23.75 total.
    QTest::newRow("payments below the total") << "<vMP>30.00</vMP>" << "<vMP>23.74</vMP>" << "pagamentos inferior"
                                              << false;
    // The device computes the line from its texts, whatever the application
    // computed: 2,5004 × 12,50 = 31,26, less 1,25 is more than the 30,00 paid.
    QTest::newRow("quantity at its fourth decimal") << "<qCom>2.0000</qCom>" << "<qCom>2.5004</qCom>"
                                                    << "pagamentos inferior" << false;
    // A discount of 25.01 on a line worth 2 × 12.50 = 25.00.
    QTest::newRow("discount above the line's value") << "<vDesc>1.25</vDesc>" << "<vDesc>25.01</vDesc>"
                                                     << "desconto maior que o valor do item" << false;
    // A subtotal discount of 23.76 exceeds the items' 23.75.
    QTest::newRow("subtotal discount above the items")
        << "<total>" << "<total><DescAcrEntr><vDescSubtot>23.76</vDescSubtot></DescAcrEntr>"
        << "desconto sobre o subtotal" << false;
    // Money needs two decimals and quantity four, as the last two rows show.
    QTest::newRow("money with one decimal") << "<vMP>30.00</vMP>" << "<vMP>30.0</vMP>" << layout << false;
    QTest::newRow("quantity with three decimals") << "<qCom>2.0000</qCom>" << "<qCom>2.000</qCom>" << layout << false;
}

void TestSatService::deviceRefusesWhatADeviceRefuses()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(bool, bySchema);
    // Rows the device finds only through the schema need the layout schema fixture.
    if (bySchema)
        PDV_REQUIRE_SHARED_FILE(QStringLiteral("fixtures/cfe/CfeDadosVendaAPL_0007.xsd"));
    QString document = saleDocument();
    // Confirms the text to replace is really in the built document, so a change in buildSaleXml
    // fails here instead of sending an unaltered sale.
    QVERIFY(document.contains(from));
    document.replace(from, to);
    // The closing tag is renamed as well, so the document stays well-formed XML and the refusal
    // concerns the missing product line.
    if (from == "<det nItem=\"1\">")
        document.replace("</det>", "</removed>");
    SatService sat(kModel);
    const Json reply = sat.enviarDados(kActivationCode, document);
    // "06010" is the refusal code these rows expect. The device keeps a refusal note, and no CF-e
    // file comes back.
    QCOMPARE(field(reply, "EEEEE"), QString("06010"));
    QVERIFY2(field(reply, "mensagem").contains(message), qPrintable(field(reply, "mensagem")));
    QVERIFY(!reply.contains("arquivoCFeBase64"));
    QVERIFY(!deviceCall("refusal").isEmpty());

    // The document as built passes.
    QCOMPARE(field(sat.enviarDados(kActivationCode, saleDocument()), "EEEEE"), QString("06000"));
    // The same SatService then sends the untouched document, which passes and clears the recorded
    // refusal.
    QVERIFY2(deviceCall("refusal").isEmpty(), qPrintable(deviceCall("refusal")));
}

void TestSatService::fiscalReceiptChangeIsTheRealCashChange_data()
{
    QTest::addColumn<Json>("payments");
    QTest::addColumn<QString>("change");

    // A service of 50.00 and the product line of 23.75: the sale is 73.75.
    QTest::newRow("card") << Json::array({{{"amount", "73.75"}, {"payment_method_sefaz_id", "03"}}}) << "0.00";
    // 100.00 − 73.75 = 26.25.
    QTest::newRow("cash with change") << Json::array({{{"amount", "100.00"}, {"payment_method_sefaz_id", "1"}}})
                                      << "26.25";
    // 50.00 + 30.00 = 80.00, and 80.00 − 73.75 = 6.25.
    QTest::newRow("card and cash with change")
        << Json::array({{{"amount", "50.00"}, {"payment_method_sefaz_id", "03"}},
                        {{"amount", "30.00"}, {"payment_method_sefaz_id", "1"}}})
        << "6.25";
}

// A 50.00 service is prepended. The CF-e total stays at the product's 23.75, yet the change
// expected is the payments minus the whole sale's 73.75. For cash of 100.00 that gives 26.25, not
// 100.00 − 23.75 = 76.25.
void TestSatService::fiscalReceiptChangeIsTheRealCashChange()
{
    QFETCH(Json, payments);
    Sale sale = saleWithKey(Json());
    sale.saleItems.prepend(SaleItem::fromJson(
        {{"item_id", 7}, {"item_type", "Service"}, {"item_name", "Corte"}, {"qty", "1"}, {"price", "50.00"}}));
    sale.salePayments = salePaymentsFromJsonArray(payments);
    // Set by hand to the sum of both lines, 50.00 + 23.75.
    sale.total = 73.75;
    const Json cfe = authorisedCfe(sale);
    QVERIFY(!cfe.is_null());
    QCOMPARE(cfe["CFe"]["infCFe"]["total"]["vCFe"].get<std::string>(), std::string("23.75"));
    QTEST(QString::fromStdString(cfe["CFe"]["infCFe"]["pgto"]["vTroco"].get<std::string>()), "change");
}

void TestSatService::deviceComputesALineAsTheSale_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("value");

    // A binary product gives 58,57 and 4,07, and a 1-cent TROCO on a card receipt.
    QTest::newRow("0,750 × 78,10") << "0.750" << "78.10" << "58.58";
    // 0.815 × 5.00 = 4.075, which rounds to 4.08.
    QTest::newRow("0,815 × 5,00") << "0.815" << "5.00" << "4.08";
}

// The card pays exactly the expected value, so any cent the device computed differently would show
// as vProd ≠ value or as a non-zero vTroco.
void TestSatService::deviceComputesALineAsTheSale()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, value);
    Json map{{"id", 77},
             {"cashier", {{"id", 5}}},
             {"total", value.toStdString()},
             {"sale_items", Json::array({{{"item_id", 10}, {"item_type", "Product"}, {"item_name", "Queijo"},
                                          {"qty", qty.toStdString()}, {"price", price.toStdString()},
                                          {"subtotal", value.toStdString()}}})},
             {"sale_payments", Json::array({{{"amount", value.toStdString()}, {"payment_method_sefaz_id", "03"}}})}};
    Sale sale = Sale::fromJson(map);
    const Json cfe = authorisedCfe(sale);
    QVERIFY(!cfe.is_null());
    const Json &inf = cfe["CFe"]["infCFe"];
    QCOMPARE(QString::fromStdString(inf["det"]["prod"]["vProd"].get<std::string>()), value);
    QCOMPARE(QString::fromStdString(inf["total"]["vCFe"].get<std::string>()), value);
    QCOMPARE(QString::fromStdString(inf["pgto"]["vTroco"].get<std::string>()), QStringLiteral("0.00"));
}

void TestSatService::deviceComputesALineFromItsTexts_data()
{
    QTest::addColumn<QString>("prod");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("vProd");
    QTest::addColumn<QString>("vItem");
    QTest::addColumn<QString>("vCFe");

    // qCom at its four decimals, vUnCom at its two or three, the cent's half
    // away from zero.
    QTest::newRow("fourth decimal of the quantity")
        << "<qCom>2.5004</qCom><vUnCom>12.50</vUnCom><indRegra>A</indRegra><vDesc>1.25</vDesc>" << "30.01"
        << "31.26" << "30.01" << "30.01";
    // 1.0004 × 12.50 = 12.505 is a tie and rounds up to 12.51.
    QTest::newRow("a tie goes away from zero")
        << "<qCom>1.0004</qCom><vUnCom>12.50</vUnCom><indRegra>A</indRegra><vDesc>0.00</vDesc>" << "12.51"
        << "12.51" << "12.51" << "12.51";
    // 2 × 12.345 = 24.69.
    QTest::newRow("unit price of three decimals")
        << "<qCom>2.0000</qCom><vUnCom>12.345</vUnCom><indRegra>A</indRegra><vDesc>0.00</vDesc>" << "24.69"
        << "24.69" << "24.69" << "24.69";
    // 5.00 − 5.00 leaves vItem and vCFe at 0.00, while the 1.00 paid is still accepted.
    QTest::newRow("discount of the whole line")
        << "<qCom>1.0000</qCom><vUnCom>5.00</vUnCom><indRegra>A</indRegra><vDesc>5.00</vDesc>" << "1.00"
        << "5.00" << "0.00" << "0.00";
    // 5.00 − 1.00 + 0.50 = 4.50.
    QTest::newRow("other charges on the line")
        << "<qCom>1.0000</qCom><vUnCom>5.00</vUnCom><indRegra>A</indRegra><vDesc>1.00</vDesc><vOutro>0.50</vOutro>"
        << "4.50" << "5.00" << "4.50" << "4.50";
}

// Swaps the whole written block of product values for the row's block, adding vOutro 0.00 when the
// row lacks it, and pays the row's amount. The decoded CF-e and valorTotalCFe must show the row's
// results.
void TestSatService::deviceComputesALineFromItsTexts()
{
    QFETCH(QString, prod);
    QFETCH(QString, paid);
    QString document = saleDocument();
    const QString written = "<qCom>2.0000</qCom><vUnCom>12.50</vUnCom><indRegra>A</indRegra><vDesc>1.25</vDesc>"
                            "<vOutro>0.00</vOutro>";
    QVERIFY(document.contains(written));
    document.replace(written, prod.contains("<vOutro>") ? prod : prod + "<vOutro>0.00</vOutro>");
    document.replace("<vMP>30.00</vMP>", "<vMP>" + paid + "</vMP>");
    SatService sat(kModel);
    const Json reply = sat.enviarDados(kActivationCode, document);
    // On failure the message shows the device's refusal note instead of just the code.
    QVERIFY2(field(reply, "EEEEE") == QLatin1String("06000"), qPrintable(deviceCall("refusal")));
    const Json info = NfcService::getInfo(field(reply, "arquivoCFeBase64"));
    const Json inf = XmlToJson::convert(QString::fromStdString(info["xml"].get<std::string>()))["CFe"]["infCFe"];
    QTEST(QString::fromStdString(inf["det"]["prod"]["vProd"].get<std::string>()), "vProd");
    QTEST(QString::fromStdString(inf["det"]["prod"]["vItem"].get<std::string>()), "vItem");
    QTEST(QString::fromStdString(inf["total"]["vCFe"].get<std::string>()), "vCFe");
    QTEST(field(reply, "valorTotalCFe"), "vCFe");
}

// The components of a combo carry their catalogue price and their share of
// the combo as subtotal: two products of 40,00 in a combo of 50,00.
void TestSatService::issuesAComboSoldBelowItsComponentsPrices()
{
    // Each component carries the catalogue price 40.00 and its 25.00 share of the 50.00 combo.
    // Both use item_id 10, which deviceProducts covers.
    const auto component = [](qint64 id, const char *name) {
        return Json{{"item_id", id}, {"item_type", "Product"}, {"item_name", name}, {"qty", "1"},
                    {"price", "40.00"}, {"discount", "0"}, {"subtotal", "25.00"}, {"parent_id", 302}};
    };
    Json map{{"id", 78},
             {"cashier", {{"id", 5}}},
             {"total", "50.00"},
             {"sale_items", Json::array({component(10, "Shampoo"), component(10, "Shampoo refil")})},
             {"sale_payments", Json::array({{{"amount", "50.00"}, {"payment_method_sefaz_id", "1"}}})}};
    Sale sale = Sale::fromJson(map);
    const Json cfe = authorisedCfe(sale);
    QVERIFY2(!cfe.is_null(), qPrintable(deviceCall("refusal")));
    const Json &inf = cfe["CFe"]["infCFe"];
    QCOMPARE(inf["total"]["vCFe"].get<std::string>(), std::string("50.00"));
    QCOMPARE(inf["pgto"]["vTroco"].get<std::string>(), std::string("0.00"));
    // Every CF-e line must turn the gap into a discount: 40.00 − 25.00 = 15.00, leaving vItem at
    // 25.00 and the total at 2 × 25.00 = 50.00.
    for (const Json &det : inf["det"]) {
        QCOMPARE(det["prod"]["vProd"].get<std::string>(), std::string("40.00"));
        QCOMPARE(det["prod"]["vDesc"].get<std::string>(), std::string("15.00"));
        QCOMPARE(det["prod"]["vItem"].get<std::string>(), std::string("25.00"));
    }
    // The sale itself keeps its lines as recorded.
    for (const SaleItem &item : sale.saleItems) {
        QCOMPARE(item.price, 40.0);
        QCOMPARE(item.discount, 0.0);
        QCOMPARE(item.subtotal, 25.0);
    }
}

void TestSatService::cancellationReplies_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("cancelled");

    // The first three scripts yield a usable cancellation document, and the last three do not.
    QTest::newRow("plain") << "" << true;
    QTest::newRow("wrapped base64, reply ending in a line break") << "wrapped" << true;
    QTest::newRow("reply in Windows-1252") << "windows-1252" << true;
    QTest::newRow("code other than 07000") << "not-cancelled" << false;
    QTest::newRow("base64 of something else") << "undecodable" << false;
    QTest::newRow("not base64") << "not-base64" << false;
}

// Whatever the script, the message and the 344-character signature still parse. "xml" appears only
// for the rows marked cancelled, and SaleCancellation then succeeds or throws to match.
void TestSatService::cancellationReplies()
{
    QFETCH(QString, script);
    QFETCH(bool, cancelled);
    qputenv("PDV_SAT_TEST_SCRIPT", script.toUtf8());
    SatService sat(kModel);
    const Json reply = sat.CancelarUltimaVenda(saleWithKey(kKey.toStdString()));
    // The same text is expected from the Windows-1252 reply, so the reply is decoded before
    // parsing.
    QCOMPARE(field(reply, "mensagem"), QString::fromUtf8("Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado."));
    QCOMPARE(field(reply, "assinaturaQRCODE").size(), 344);
    QCOMPARE(reply.contains("xml"), cancelled);
    if (cancelled)
        QVERIFY(field(reply, "xml").startsWith("<CFeCanc>"));

    Sale sale = saleWithKey(kKey.toStdString());
    if (cancelled) {
        SaleCancellation::cancel(sale, "Motivo");
        QVERIFY(sale.cancelXml);
        // Polled, since the file may appear only after the event loop has run. 77 is saleWithKey's
        // sale id.
        QTRY_VERIFY(QFile::exists(m_files.path() + "/cancel_sale_77_cfe.xml"));
        // Removed so the next test starts without it; saleCancelFailures expects it to be absent.
        QFile::remove(m_files.path() + "/cancel_sale_77_cfe.xml");
    } else {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SaleCancellation::cancel(sale, "Motivo"));
    }
}

void TestSatService::deviceTextEncodings_data()
{
    // Rows cover valid UTF-8, the same text as single-byte Windows-1252, Windows-1252 bytes
    // outside Latin-1, and plain ASCII.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8") << QByteArray("S\xC3\xA3o Jo\xC3\xA3o") << QString::fromUtf8("São João");
    QTest::newRow("Windows-1252") << QByteArray("S\xE3o Jo\xE3o") << QString::fromUtf8("São João");
    QTest::newRow("Windows-1252 beyond Latin-1") << QByteArray("\x80 \x93x\x94 \x96") << QString::fromUtf8("€ “x” –");
    QTest::newRow("ASCII") << QByteArray("06000|0000") << "06000|0000";
}

void TestSatService::deviceTextEncodings()
{
    QFETCH(QByteArray, bytes);
    QTEST(FiscalText::fromDeviceBytes(bytes), "text");
}

// Writes a company without "state", then captures every message from construction, the
// cancellation and the destruction of the SatService. The inner scope ends before the handler is
// restored.
void TestSatService::cancellationLogsOnlyCodeAndMessage()
{
    Json company{{"id", 1}, {"env_id", 2}, {"sat_activation_code", kActivationCode.toStdString()},
                 {"sat_model", kModel.toStdString()}};
    LocalStore::instance().write("company", company);
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    Json reply;
    {
        SatService sat(kModel);
        reply = sat.CancelarUltimaVenda(saleWithKey(kKey.toStdString()));
    }
    qInstallMessageHandler(previous);
    const QString base64 = field(reply, "arquivoCFeBase64");
    QVERIFY(base64.size() > 100);
    QStringList satLines;
    for (const QString &message : std::as_const(messages)) {
        // No line may carry the start of the CF-e base64, the access key, or a '|', so the raw
        // reply never appears in the log.
        QVERIFY2(!message.contains(base64.left(40)), qPrintable(message));
        QVERIFY2(!message.contains(field(reply, "chaveConsulta")), qPrintable(message));
        QVERIFY2(!message.contains('|'), qPrintable(message));
        if (message.contains("SAT"))
            satLines << message;
    }
    // Exactly one line mentions SAT, and it holds the "07000" code and the reply's message.
    QCOMPARE(satLines.size(), 1);
    QVERIFY2(satLines.first().contains("07000") && satLines.first().contains(field(reply, "mensagem")),
             qPrintable(satLines.first()));
}

void TestSatService::saleCancelKeepsTheCancellationCfe()
{
    Sale sale = saleWithKey(kKey.toStdString());
    // Taken a millisecond early, so the check bounds canceledAt between this moment and the end of
    // the cancel.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    SaleCancellation::cancel(sale, "Cliente desistiu");

    QCOMPARE(sale.reasonForCancel, std::optional<QString>("Cliente desistiu"));
    QVERIFY(sale.canceledAt && *sale.canceledAt >= before && *sale.canceledAt <= QDateTime::currentDateTime());
    QVERIFY(sale.cancelXml && sale.cancelXml->startsWith("<CFeCanc>"));
    QCOMPARE(deviceCall("code"), kActivationCode);

    QFile file(m_files.path() + "/cancel_sale_77_cfe.xml");
    QTRY_VERIFY(file.exists());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The written file holds exactly the sale's cancellation XML.
    QCOMPARE(QString::fromUtf8(file.readAll()), *sale.cancelXml);
    file.remove();
}

void TestSatService::saleCancelFailures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<Json>("key");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("cause");

    // Each row gives the script, the access key, the stored model, and text the error must
    // contain.
    QTest::newRow("rejected") << "reject" << Json(kKey.toStdString()) << kModel << "Rejeitado";
    QTest::newRow("null reply") << "null" << Json(kKey.toStdString()) << kModel << "não devolveu resposta";
    QTest::newRow("no access key") << "" << Json() << kModel << "chave de acesso";
    QTest::newRow("no library") << "" << Json(kKey.toStdString()) << "OUTRO" << "SAT_OUTRO.so não foi encontrado";
}

// The model goes into the stored company rather than to a SatService, so the "no library" row
// shows that cancel loads the model named by the company.
void TestSatService::saleCancelFailures()
{
    QFETCH(QString, script);
    QFETCH(Json, key);
    QFETCH(QString, model);
    QFETCH(QString, cause);
    qputenv("PDV_SAT_TEST_SCRIPT", script.toUtf8());
    storeCompany(2, model);
    Sale sale = saleWithKey(key);
    try {
        SaleCancellation::cancel(sale, "Erro de digitação");
        QFAIL("no error");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        // The error is wrapped with a leading header line and a trailing newline around the cause.
        QVERIFY2(message.startsWith("Erro no cancelamento da ultima venda\n"), qPrintable(message));
        QVERIFY2(message.contains(cause), qPrintable(message));
        QVERIFY(message.endsWith("\n"));
    }
    // Even on failure the reason and canceledAt are set, while cancelXml stays absent or empty.
    QCOMPARE(sale.reasonForCancel, std::optional<QString>("Erro de digitação"));
    QVERIFY(sale.canceledAt);
    QVERIFY(!sale.cancelXml || sale.cancelXml->isEmpty());
    // Lets any queued write run before checking that no cancellation file was written.
    QCoreApplication::processEvents();
    QVERIFY(!QFile::exists(m_files.path() + "/cancel_sale_77_cfe.xml"));
}

// The first cancel succeeds with EMULADOR. After the store switches to "OUTRO" the second must
// throw, so nothing from the first call is reused.
void TestSatService::saleCancelReadsTheCompanyEachTime()
{
    Sale first = saleWithKey(kKey.toStdString());
    SaleCancellation::cancel(first, "Primeira");
    QVERIFY(first.cancelXml);

    storeCompany(2, "OUTRO");
    Sale second = saleWithKey(kKey.toStdString());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, SaleCancellation::cancel(second, "Segunda"));
    // The file comes from the first, successful cancel.
    QTRY_VERIFY(QFile::exists(m_files.path() + "/cancel_sale_77_cfe.xml"));
    QFile::remove(m_files.path() + "/cancel_sale_77_cfe.xml");
}

// Covers an emission, a successful cancel, and a cancel rejected by a script set midway. The log
// must not be empty, so the scan below really checks something.
void TestSatService::activationCodeNeverReachesTheConsole()
{
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    {
        SatService sat(kModel);
        sat.enviarDados(kActivationCode, saleDocument());
        Sale sale = saleWithKey(kKey.toStdString());
        SaleCancellation::cancel(sale, "Motivo");
        qputenv("PDV_SAT_TEST_SCRIPT", "reject");
        try {
            SaleCancellation::cancel(sale, "Motivo");
        } catch (const std::runtime_error &) {
        }
    }
    qInstallMessageHandler(previous);
    QVERIFY(!messages.isEmpty());
    for (const QString &message : std::as_const(messages))
        QVERIFY2(!message.contains(kActivationCode), qPrintable(message));
    QTRY_VERIFY(QFile::exists(m_files.path() + "/cancel_sale_77_cfe.xml"));
    QFile::remove(m_files.path() + "/cancel_sale_77_cfe.xml");
}

// TestSatService has Q_OBJECT and is declared in this .cpp, so its generated moc file is included
// right after.
PDV_TEST_GUILESS_MAIN(TestSatService)
#include "tst_sat_service.moc"
