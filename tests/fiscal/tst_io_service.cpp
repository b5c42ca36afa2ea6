/*
 * Checks IoService::write, which runs as a task through runTask and saves text under a plain file
 * name into the folder given to setFolder. Each test points the service at a "suporte" subfolder
 * of a fresh temporary directory. Failures come back as an IoError stored in the task outcome's
 * otherError. FileSizeLimit caps the size of written files while it is in scope, so tests can make
 * a write fail partway and check that no partial or temporary file remains.
 */
#include <QtTest>

#include <cerrno>

#include "services/io_error.h"
#include "services/io_service.h"
#include "support/file_size_limit.h"
#include "support/task_runner.h"
#include "support/test_registry.h"

namespace {

QString contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Rethrows the stored exception to learn its type; any exception other than IoError counts as
// false.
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

// The text of the IoError the write raised; empty for any other outcome.
QString ioErrorText(const TaskOutcome<void> &outcome)
{
    if (!outcome.otherError)
        return QString();
    try {
        std::rethrow_exception(outcome.otherError);
    } catch (const IoError &error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QString();
    }
}

} // namespace

class TestIoService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Clears the folder so nothing after the last test writes into a temporary directory that has
    // already been removed.
    void cleanupTestCase() { IoService::setFolder(QString()); }

    void writesTheWholeText();
    void refusesNamesThatAreNotPlain_data();
    void refusesNamesThatAreNotPlain();
    void failedWriteKeepsTheFormerFile();
    void fullDiskErrorNamesTheCause_data();
    void fullDiskErrorNamesTheCause();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before every test. The "suporte" subfolder is not created here, so the first write must
// create it.
void TestIoService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    IoService::setFolder(m_dir->path() + "/suporte");
}

// The second write replaces the first file's text in full, keeps the non-ASCII text intact, and
// leaves no other file behind.
void TestIoService::writesTheWholeText()
{
    QVERIFY(runTask(IoService::write("sale_7_cfe.xml", "<CFe>antigo</CFe>")).succeeded());
    const QString text = QString::fromUtf8("<CFe><xNome>JOÃO</xNome></CFe>");
    QVERIFY(runTask(IoService::write("sale_7_cfe.xml", text)).succeeded());
    QCOMPARE(contentOf(m_dir->path() + "/suporte/sale_7_cfe.xml"), text);
    QCOMPARE(QDir(m_dir->path() + "/suporte").entryList(QDir::Files), QStringList({"sale_7_cfe.xml"}));
}

// Rows cover separators of either kind, parent references, an absolute path, a drive prefix, and
// the empty and "." names.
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

// A refused name must create no file anywhere under the temporary directory, subfolders included.
void TestIoService::refusesNamesThatAreNotPlain()
{
    QFETCH(QString, name);
    const TaskOutcome<void> outcome = runTask(IoService::write(name, "texto"));
    QVERIFY(outcome.finished);
    QVERIFY(raisedIoError(outcome));
    QDirIterator files(m_dir->path(), QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
}

// 8192 characters cannot be written under a 1024-byte cap. The earlier text must survive
// unchanged, with no second file left beside it.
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

void TestIoService::fullDiskErrorNamesTheCause_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("refused at the first byte") << 0;
    QTest::newRow("cut short") << 1024;
}

// A limit of 0 fails at the first byte and 1024 fails partway. In both cases the message names the
// full path and the system's EFBIG text, and no file is left in the folder.
void TestIoService::fullDiskErrorNamesTheCause()
{
    QFETCH(int, limit);
    TaskOutcome<void> outcome;
    {
        FileSizeLimit sizeLimit{rlim_t(limit)};
        outcome = runTask(IoService::write("sale_9_cfe.xml", QString(8192, 'x')));
    }
    QCOMPARE(ioErrorText(outcome),
             QStringLiteral("cannot write %1/suporte/sale_9_cfe.xml: %2").arg(m_dir->path(), qt_error_string(EFBIG)));
    QVERIFY(QDir(m_dir->path() + "/suporte").entryList(QDir::Files).isEmpty());
}

PDV_TEST_GUILESS_MAIN(TestIoService)
#include "tst_io_service.moc"
