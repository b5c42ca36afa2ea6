#include <QtTest>

#include <nlohmann/json.hpp>

#include "app/controllers/application_controller.h"
#include "platform/local_store.h"
#include "services/io_error.h"
#include "services/io_service.h"
#include "support/task_runner.h"
#include "support/temp_store.h"

namespace {

LocalStore &store()
{
    return LocalStore::instance();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs IoService::write and tells whether it failed.
bool writeFails(const QString &name, const QString &text)
{
    auto task = []( QString n, QString t) -> QCoro::Task<bool> {
        try {
            co_await IoService::write(n, t);
            co_return false;
        } catch (const IoError &) {
            co_return true;
        }
    }(name, text);
    const auto outcome = runTask(std::move(task));
    return !outcome.succeeded() || *outcome.value;
}

} // namespace

class TestApplicationController : public QObject
{
    Q_OBJECT
private slots:
    void neverWrittenKeysGiveNoValue()
    {
        TempStore temp;
        ApplicationController controller;
        QCOMPARE(controller.getCompanyId(), std::nullopt);
        QCOMPARE(controller.getOperatorId(), std::nullopt);
        QCOMPARE(controller.getOperators(), std::nullopt);
        QVERIFY(controller.getCompanies().isEmpty());
    }

    void valuesAreCachedPerController()
    {
        TempStore temp;
        store().write("companyId", 10);
        store().write("operatorId", 7);
        store().write("professionals", Json::array({{{"id", 7}, {"name", "Ana"}}}));
        store().write("companies", Json::array({{{"id", 10}, {"name", "Centro"}}, {{"id", 11}, {"name", "Sul"}}}));

        ApplicationController early;
        QCOMPARE(early.getCompanyId(), std::optional<qint64>(10));
        QCOMPARE(early.getOperatorId(), std::optional<qint64>(7));
        QCOMPARE(early.getOperators()->first().name, std::optional<QString>("Ana"));
        const QList<Company> companies = early.getCompanies();
        QCOMPARE(companies.size(), 2);
        QCOMPARE(companies[1].name, std::optional<QString>("Sul"));

        // Another controller changes the company: a new one sees it, the early one keeps its cache.
        ApplicationController chooser;
        chooser.setCompanyId(11);
        QCOMPARE(chooser.getCompanyId(), std::optional<qint64>(11));
        QCOMPARE(store().read("companyId"), Json(11));
        store().write("operatorId", 8);
        store().write("companies", Json::array());
        store().write("professionals", Json::array());

        ApplicationController late;
        QCOMPARE(late.getCompanyId(), std::optional<qint64>(11));
        QCOMPARE(late.getOperatorId(), std::optional<qint64>(8));
        QVERIFY(late.getCompanies().isEmpty());
        QCOMPARE(early.getCompanyId(), std::optional<qint64>(10));
        QCOMPARE(early.getOperatorId(), std::optional<qint64>(7));
        QCOMPARE(early.getCompanies().size(), 2);
        QCOMPARE(early.getOperators()->size(), 1);
    }

    void noValueIsCachedToo()
    {
        TempStore temp;
        ApplicationController controller;
        QCOMPARE(controller.getCompanyId(), std::nullopt);
        store().write("companyId", 4);
        QCOMPARE(controller.getCompanyId(), std::nullopt);
    }

    void unreadableStoredValues_data()
    {
        QTest::addColumn<QString>("companies");
        QTest::addColumn<QString>("companyId");
        QTest::newRow("not a list") << R"({"id":1})" << R"("10")";
        QTest::newRow("bad element") << R"([{"id":"x"}])" << "10.5";
        QTest::newRow("text elements") << R"(["a"])" << "true";
    }
    void unreadableStoredValues()
    {
        QFETCH(QString, companies);
        QFETCH(QString, companyId);
        TempStore temp;
        store().write("companies", Json::parse(companies.toStdString()));
        store().write("companyId", Json::parse(companyId.toStdString()));
        ApplicationController controller;
        QVERIFY(controller.getCompanies().isEmpty());
        QCOMPARE(controller.getCompanyId(), std::nullopt);
    }

    void fileWritesReplaceTheText()
    {
        QTemporaryDir dir;
        IoService::setFolder(dir.path() + "/support");
        QVERIFY(!writeFails("sale_12_cfe.xml", "<CFe>primeiro texto mais longo</CFe>"));
        QVERIFY(!writeFails("sale_12_cfe.xml", "<CFe>ção</CFe>"));
        QCOMPARE(fileBytes(dir.path() + "/support/sale_12_cfe.xml"), QStringLiteral("<CFe>ção</CFe>").toUtf8());
        QVERIFY(!writeFails("cancel_sale_12_cfe.xml", ""));
        QVERIFY(QFile::exists(dir.path() + "/support/cancel_sale_12_cfe.xml"));
        IoService::setFolder(QString());
    }

    void failedFileWriteFails()
    {
        QTemporaryDir dir;
        QFile blocker(dir.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        IoService::setFolder(dir.path() + "/blocker");
        QVERIFY(writeFails("sale_1_cfe.xml", "x"));
        IoService::setFolder(QString());
    }
};

QTEST_GUILESS_MAIN(TestApplicationController)
#include "tst_application_controller.moc"
