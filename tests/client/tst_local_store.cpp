/*
 * Exercises the local store singleton through its public calls: JSON values written, read back and
 * reloaded from disk; a damaged main file falling back to its backup; some fields kept out of the
 * saved files; and how many times a save rewrites each file. Each test opens a TempStore first,
 * and the tests treat that as giving the store a new, empty folder. Helpers read or overwrite the
 * files directly to simulate damage. FileWrites watches the folder through inotify so tests can
 * count whole-file writes, and LocalStoreBatch scopes are checked to let many writes share one
 * save.
 */
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>
#include <nlohmann/json.hpp>

#include "platform/json_parse.h"
#include "platform/local_store.h"
#include "platform/local_store_batch.h"
#include "services/api_service.h"
#include "services/store_policy.h"
#include "support/back_office_fixture.h"
#include "support/file_size_limit.h"
#include "support/sign_in_answers.h"
#include "support/task_runner.h"
#include "support/temp_store.h"
#include "support/test_registry.h"

namespace {

Json fileObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    const QByteArray bytes = file.readAll();
    // The null callback and false turn exceptions off, so unparsable bytes give a discarded value
    // instead of throwing, and any comparison against it simply fails.
    return Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
}

// QVERIFY inside this void helper returns only from the helper on failure, so the calling test
// goes on running.
void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// csc_token and sat_activation_code carry the word SECRET, so the test can search the saved bytes
// for it; csc_id and sat_model are ordinary fields that must stay in the file.
Json companyWithSecrets(int id)
{
    return Json{{"id", id}, {"name", "Loja"}, {"csc_id", 7}, {"csc_token", "CSC-SECRET"},
                {"sat_activation_code", "SAT-SECRET"}, {"sat_model", "dimep"}};
}

// A JSON object holding lists nested depth levels deep.
QByteArray deepObject(int depth)
{
    // Example: depth 2 gives {"companyId":[[]]}. The brackets balance, so the text is valid JSON
    // and its only problem is depth.
    return "{\"companyId\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

// Counts the times each file of a folder is written whole (created, or
// replaced by a rename), as seen by the system's file events.
class FileWrites
{
public:
    // Every matching event adds one to the named file's count. A file created and then closed
    // after writing therefore counts twice, while a file renamed into place counts once under its
    // final name.
    explicit FileWrites(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    // Closing the descriptor also drops its watch; copying is deleted so that two objects never
    // close the same descriptor.
    ~FileWrites() { close(m_fd); }
    FileWrites(const FileWrites &) = delete;
    FileWrites &operator=(const FileWrites &) = delete;

    // All queued events are read before the lookup. A name never seen gives 0 from QHash::value.
    int of(const QString &path)
    {
        drain();
        return m_counts.value(QFileInfo(path).fileName());
    }

private:
    void drain()
    {
        // inotify records vary in length (a header plus a padded name), so the buffer is aligned
        // for the header type.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            // On the non-blocking descriptor an empty queue makes read return -1, which ends the
            // loop.
            const ssize_t size = read(m_fd, buffer, sizeof buffer);
            if (size <= 0)
                return;
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Events without a name concern the watched folder itself and are not counted.
                if (event->len > 0)
                    ++m_counts[QFile::decodeName(event->name)];
                // len includes the name's terminating null and padding, so this lands on the next
                // header.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    int m_fd;
    QHash<QString, int> m_counts;
};

// A missing file reads as empty bytes, so before and after snapshots compare without a special
// case.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes key0 to key(count-1) with values 0 to count-1. A count of 0 writes nothing, which gives
// the empty-batch case.
void writeKeys(LocalStore &store, int count)
{
    for (int i = 0; i < count; ++i)
        store.write(QStringLiteral("key%1").arg(i), i);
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

    // Comparing dumps catches any change in number format or key order. Comparing types separates
    // the whole real 150.0 from an integer.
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
        // The same checks after reload prove the value read from the file matches the value held
        // in memory.
        store.reload();
        QCOMPARE(store.read(QStringLiteral("key")).dump(), value.dump());
        QCOMPARE(store.read(QStringLiteral("key")).type(), value.type());
    }

    // The last write wins in memory and also after the file is read back.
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

    // The inner TempStore starts the store empty. Back in the outer scope, setFolder switches to
    // the first folder explicitly, and the value reappears, so each folder keeps its own files.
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
        // The length is given as 9 because the leading zero byte would otherwise end the literal.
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
        // Only the main file is damaged. Both values come back after reload, so the backup held
        // the state of the latest save.
        overwrite(store.filePath(), damage);
        store.reload();
        QCOMPARE(store.read(QStringLiteral("companyId")), Json(3));
        QCOMPARE(store.read(QStringLiteral("operatorName")), Json("Ana"));
        // The next save repairs the main file.
        store.write(QStringLiteral("cashierID"), 5);
        // Reading the main file directly shows companyId again, so a save writes the whole state
        // held in memory, not just the changed key.
        QCOMPARE(fileObject(store.filePath()).value("companyId", Json()), Json(3));
    }

    // When neither file parses, reload starts from an empty store, and later writes still work.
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
        // Writes go through the store StorePolicy returns. The checks below show what it keeps out
        // of the files: the whole authToken key and the secret fields of company objects, inside
        // lists too.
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
        // The raw bytes of both files are searched, so the secret text is absent from the backup
        // as well as the main file.
        QVERIFY(!text.contains("SECRET"));
        QFile backup(store.backupPath());
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QVERIFY(!backup.readAll().contains("SECRET"));

        const Json saved = fileObject(store.filePath());
        QVERIFY(!saved.contains("authToken"));
        QCOMPARE(saved["company"]["csc_id"], Json(7));
        QCOMPARE(saved["companies"][1]["sat_model"], Json("dimep"));
        // A list item that is not an object is saved unchanged.
        QCOMPARE(saved["companies"][2], Json("odd"));

        // After reload the token and secret fields are gone, so they were only ever held in
        // memory.
        store.reload();
        QVERIFY(store.read(QStringLiteral("authToken")).is_null());
        QVERIFY(!store.read(QStringLiteral("company")).contains("csc_token"));
    }

    void deeplyNestedFileIsDamaged()
    {
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        store.write(QStringLiteral("companyId"), 3);
        // A main file nested 100000 levels deep is rejected and the backup supplies companyId.
        // Nesting 600 levels deep in the backup is rejected too, leaving the store empty.
        overwrite(store.filePath(), deepObject(100000));
        store.reload();
        QCOMPARE(store.read(QStringLiteral("companyId")), Json(3));

        overwrite(store.backupPath(), deepObject(600));
        store.reload();
        QVERIFY(store.read(QStringLiteral("companyId")).is_null());
    }

    // Saving is linear in the number of keys: this store saves in a fraction of
    // a second, where looking each key up again would take many minutes.
    void storeOfManyKeysSavesWhole()
    {
        // The file is built as k0 to k249999 in order. After one key is changed and one is added,
        // the saved object must hold 250001 keys, with the original ones still in their original
        // order.
        constexpr int kKeys = 250000;
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        QByteArray text = "{";
        for (int i = 0; i < kKeys; ++i)
            text += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":" + QByteArray::number(i);
        overwrite(store.filePath(), text + "}");
        store.reload();
        store.write(QStringLiteral("k7"), "seven");
        store.write(QStringLiteral("last"), true);

        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const Json saved = JsonParse::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        QVERIFY(saved.is_object());
        QCOMPARE(saved.size(), std::size_t(kKeys + 1));
        int expected = 0;
        // The loop stops after kKeys entries, so the appended key "last" is checked only by value
        // below.
        for (auto it = saved.begin(); expected < kKeys; ++it, ++expected) {
            if (it.key() != QStringLiteral("k%1").arg(expected).toStdString())
                QFAIL(qPrintable(QStringLiteral("key %1 out of place").arg(expected)));
        }
        QCOMPARE(saved["k7"], Json("seven"));
        QCOMPARE(saved["k249999"], Json(249999));
        QCOMPARE(saved["last"], Json(true));
    }

    // batches of 0 means plain writes with no batch. writes is the expected number of whole writes
    // of each file. For example, two batches of five keys give 2, not 10, and an empty batch gives
    // 0.
    void eachChangeWritesBothFilesOnce_data()
    {
        QTest::addColumn<int>("batches");
        QTest::addColumn<int>("keysPerBatch");
        QTest::addColumn<int>("writes");
        QTest::newRow("one key, no batch") << 0 << 1 << 1;
        QTest::newRow("a dozen keys in one batch") << 1 << 12 << 1;
        QTest::newRow("two batches") << 2 << 5 << 2;
        QTest::newRow("a batch writing nothing") << 1 << 0 << 0;
    }
    void eachChangeWritesBothFilesOnce()
    {
        QFETCH(int, batches);
        QFETCH(int, keysPerBatch);
        QFETCH(int, writes);
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        // The watch starts after TempStore, so only the writes this test makes are counted.
        FileWrites files(temp.path());
        if (batches == 0)
            writeKeys(store, keysPerBatch);
        for (int i = 0; i < batches; ++i) {
            LocalStoreBatch batch(store);
            writeKeys(store, keysPerBatch);
            // Memory sees every write at once.
            if (keysPerBatch)
                QCOMPARE(store.read(QStringLiteral("key%1").arg(keysPerBatch - 1)), Json(keysPerBatch - 1));
        }
        QCOMPARE(files.of(store.filePath()), writes);
        QCOMPARE(files.of(store.backupPath()), writes);
        store.reload();
        if (keysPerBatch)
            QCOMPARE(store.read(QStringLiteral("key%1").arg(keysPerBatch - 1)), Json(keysPerBatch - 1));
    }

    // Closing the inner batch must not save while the outer one is open. Unwinding the outer batch
    // through an exception saves once. A later plain write saves again, and reload shows the
    // batched value was kept.
    void nestedAndUnwoundBatchesSaveOnce()
    {
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        FileWrites files(temp.path());
        try {
            LocalStoreBatch outer(store);
            store.write(QStringLiteral("a"), 1);
            {
                LocalStoreBatch inner(store);
                store.write(QStringLiteral("b"), 2);
            }
            QCOMPARE(files.of(store.filePath()), 0);
            throw std::runtime_error("stop");
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(files.of(store.filePath()), 1);
        QCOMPARE(files.of(store.backupPath()), 1);
        store.write(QStringLiteral("c"), 3);
        QCOMPARE(files.of(store.filePath()), 2);
        store.reload();
        QCOMPARE(store.read(QStringLiteral("b")), Json(2));
    }

    // A save that does not fit on the disk leaves both files as they were,
    // so the next start still finds the signed-in state.
    void fullDiskKeepsTheFormerFiles_data()
    {
        QTest::addColumn<bool>("mainDamaged");
        QTest::newRow("both files whole") << false;
        QTest::newRow("only the backup whole") << true;
    }
    void fullDiskKeepsTheFormerFiles()
    {
        QFETCH(bool, mainDamaged);
        TempStore temp;
        LocalStore &store = LocalStore::instance();
        store.write(QStringLiteral("companyId"), 3);
        store.write(QStringLiteral("operatorName"), "Ana");
        if (mainDamaged) {
            overwrite(store.filePath(), "{\"companyId\":3,");
            store.reload();
        }
        // Snapshots are taken before the failing save, so the bytes can be compared exactly
        // afterwards.
        const QByteArray mainBefore = bytesOf(store.filePath());
        const QByteArray backupBefore = bytesOf(store.backupPath());

        const QString said = QStringLiteral("Local store file cannot be saved in %1: ").arg(temp.path());
        // The pattern is anchored at the start and escapes the folder path, so only this prefix
        // must match; the error text after it may be anything.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(said)));
        {
            FileSizeLimit limit(1024);
            // The 8192-character value makes the file larger than the 1024-byte limit set in this
            // scope, so the save fails.
            store.write(QStringLiteral("professionals"), Json::array({std::string(8192, 'x')}));
        }
        QCOMPARE(bytesOf(store.filePath()), mainBefore);
        QCOMPARE(bytesOf(store.backupPath()), backupBefore);
        // Exactly two files remain, so the failed save left no partial file behind.
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // The earlier values come back and the unsaved key is absent, even in the row where only
        // the backup was whole.
        store.reload();
        QCOMPARE(store.read(QStringLiteral("companyId")), Json(3));
        QCOMPARE(store.read(QStringLiteral("operatorName")), Json("Ana"));
        QVERIFY(store.read(QStringLiteral("professionals")).is_null());
    }

    void signInSavesOnceBeforeAndOnceAfterTheUsers()
    {
        BackOfficeFixture fixture;
        fixture.server().onJson("POST", "/auth/v1/signin", 201, SignInAnswers::signIn());
        fixture.server().onJson("GET", "/private/v1/users/list", 200, SignInAnswers::users());
        LocalStore &store = LocalStore::instance();
        FileWrites files(fixture.store().path());
        // With the server stubs above, the sign-in task must succeed, and it must replace each
        // file exactly twice.
        QVERIFY(runTask(ApiService::signin(QStringLiteral("a"), QStringLiteral("b"))).succeeded());
        QCOMPARE(files.of(store.filePath()), 2);
        QCOMPARE(files.of(store.backupPath()), 2);
    }
};

PDV_TEST_GUILESS_MAIN(TestLocalStore)
#include "tst_local_store.moc"
