#include <QtTest>

#include <nlohmann/json.hpp>

#include "platform/local_store.h"
#include "services/store_policy.h"
#include "support/temp_store.h"

namespace {

Json fileObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

Json companyWithSecrets(int id)
{
    return Json{{"id", id}, {"name", "Loja"}, {"csc_id", 7}, {"csc_token", "CSC-SECRET"},
                {"sat_activation_code", "SAT-SECRET"}, {"sat_model", "dimep"}};
}

} // namespace

class TestLocalStore : public QObject
{
    Q_OBJECT
private slots:
    void neverWrittenReadsNull()
    {
        TempStore temp;
        QVERIFY(LocalStore::instance().read(QStringLiteral("companyId")).is_null());
    }

    void valuesSurviveAReloadWithTheirKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "42";
        QTest::newRow("whole real") << "150.0";
        QTest::newRow("real") << "12.5";
        QTest::newRow("text") << "\"Açaí & cia\"";
        QTest::newRow("boolean") << "false";
        QTest::newRow("list") << "[{\"id\":1},{\"id\":2}]";
        QTest::newRow("map keeps order") << "{\"z\":1,\"a\":null,\"m\":[1.0]}";
        QTest::newRow("null") << "null";
    }
    void valuesSurviveAReloadWithTheirKinds()
    {
        QFETCH(QString, text);
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        const Json value = Json::parse(text.toStdString());
        store.write(QStringLiteral("key"), value);
        QCOMPARE(store.read(QStringLiteral("key")).dump(), value.dump());
        store.reload();
        QCOMPARE(store.read(QStringLiteral("key")).dump(), value.dump());
        QCOMPARE(store.read(QStringLiteral("key")).type(), value.type());
    }

    void laterWriteReplacesEarlier()
    {
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        store.write(QStringLiteral("cashierID"), 12);
        store.write(QStringLiteral("cashierID"), -1);
        QCOMPARE(store.read(QStringLiteral("cashierID")), Json(-1));
        store.reload();
        QCOMPARE(store.read(QStringLiteral("cashierID")), Json(-1));
    }

    void foldersAreSeparate()
    {
        TempStore first;
        LocalStore::instance().write(QStringLiteral("operatorName"), "Ana");
        {
            TempStore second;
            QVERIFY(LocalStore::instance().read(QStringLiteral("operatorName")).is_null());
        }
        LocalStore::instance().setFolder(first.path());
        QCOMPARE(LocalStore::instance().read(QStringLiteral("operatorName")), Json("Ana"));
    }

    void damagedMainFileFallsBackToBackup_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("truncated") << QByteArray("{\"companyId\":3,\"operatorName\":\"A");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9);
        QTest::newRow("a list") << QByteArray("[1,2]");
    }
    void damagedMainFileFallsBackToBackup()
    {
        QFETCH(QByteArray, damage);
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        store.write(QStringLiteral("companyId"), 3);
        store.write(QStringLiteral("operatorName"), "Ana");
        overwrite(store.filePath(), damage);
        store.reload();
        QCOMPARE(store.read(QStringLiteral("companyId")), Json(3));
        QCOMPARE(store.read(QStringLiteral("operatorName")), Json("Ana"));
        // The next save repairs the main file.
        store.write(QStringLiteral("cashierID"), 5);
        QCOMPARE(fileObject(store.filePath()).value("companyId", Json()), Json(3));
    }

    void bothFilesDamagedStartsEmpty()
    {
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        store.write(QStringLiteral("companyId"), 3);
        overwrite(store.filePath(), "{");
        overwrite(store.backupPath(), "nope");
        store.reload();
        QVERIFY(store.read(QStringLiteral("companyId")).is_null());
        store.write(QStringLiteral("cashierID"), 1);
        QCOMPARE(store.read(QStringLiteral("cashierID")), Json(1));
    }

    void secretsStayInMemoryOnly()
    {
        TempStore temp;
        LocalStore &store = StorePolicy::store();
        store.write(QStringLiteral("authToken"), "TOKEN-SECRET");
        store.write(QStringLiteral("company"), companyWithSecrets(1));
        store.write(QStringLiteral("companies"), Json::array({companyWithSecrets(1), companyWithSecrets(2), "odd"}));

        QCOMPARE(store.read(QStringLiteral("authToken")), Json("TOKEN-SECRET"));
        QCOMPARE(store.read(QStringLiteral("company")), companyWithSecrets(1));
        QCOMPARE(store.read(QStringLiteral("companies"))[1], companyWithSecrets(2));

        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("SECRET"));
        QFile backup(store.backupPath());
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QVERIFY(!backup.readAll().contains("SECRET"));

        const Json saved = fileObject(store.filePath());
        QVERIFY(!saved.contains("authToken"));
        QCOMPARE(saved["company"]["csc_id"], Json(7));
        QCOMPARE(saved["companies"][1]["sat_model"], Json("dimep"));
        QCOMPARE(saved["companies"][2], Json("odd"));

        store.reload();
        QVERIFY(store.read(QStringLiteral("authToken")).is_null());
        QVERIFY(!store.read(QStringLiteral("company")).contains("csc_token"));
    }
};

QTEST_GUILESS_MAIN(TestLocalStore)
#include "tst_local_store.moc"
