#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "services/io_error.h"
#include "services/io_service.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

QString contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool raisedIoError(const TaskOutcome<void> &outcome)
{
    if (!outcome.otherError)
        return false;
    try {
        std::rethrow_exception(outcome.otherError);
    } catch (const IoError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Writes beyond a size fail, as on a full disk, while the limit is in force.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

class TestIoService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase() { IoService::setFolder(QString()); }

    void writesTheWholeText();
    void refusesNamesThatAreNotPlain_data();
    void refusesNamesThatAreNotPlain();
    void failedWriteKeepsTheFormerFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIoService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    IoService::setFolder(m_dir->path() + "/suporte");
}

void TestIoService::writesTheWholeText()
{
    QVERIFY(runTask(IoService::write("sale_7_cfe.xml", "<CFe>antigo</CFe>")).succeeded());
    const QString text = QString::fromUtf8("<CFe><xNome>JOÃO</xNome></CFe>");
    QVERIFY(runTask(IoService::write("sale_7_cfe.xml", text)).succeeded());
    QCOMPARE(contentOf(m_dir->path() + "/suporte/sale_7_cfe.xml"), text);
    QCOMPARE(QDir(m_dir->path() + "/suporte").entryList(QDir::Files), QStringList({"sale_7_cfe.xml"}));
}

void TestIoService::refusesNamesThatAreNotPlain_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("slash") << "a/b";
    QTest::newRow("parent") << "..";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("parent in a path") << "../sale_1_cfe.xml";
    QTest::newRow("absolute") << QDir::tempPath() + "/x.xml";
    QTest::newRow("drive") << "C:x.xml";
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
}

void TestIoService::refusesNamesThatAreNotPlain()
{
    QFETCH(QString, name);
    const TaskOutcome<void> outcome = runTask(IoService::write(name, "texto"));
    QVERIFY(outcome.finished);
    QVERIFY(raisedIoError(outcome));
    QDirIterator files(m_dir->path(), QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
}

void TestIoService::failedWriteKeepsTheFormerFile()
{
    const QString former = "<CFe>completo</CFe>";
    QVERIFY(runTask(IoService::write("sale_8_cfe.xml", former)).succeeded());
    TaskOutcome<void> outcome;
    {
        FileSizeLimit limit(1024);
        outcome = runTask(IoService::write("sale_8_cfe.xml", QString(8192, 'x')));
    }
    QVERIFY(raisedIoError(outcome));
    QCOMPARE(contentOf(m_dir->path() + "/suporte/sale_8_cfe.xml"), former);
    QCOMPARE(QDir(m_dir->path() + "/suporte").entryList(QDir::Files), QStringList({"sale_8_cfe.xml"}));
}

PDV_TEST_GUILESS_MAIN(TestIoService)
#include "tst_io_service.moc"
