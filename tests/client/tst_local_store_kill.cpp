#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/local_store.h"
#include "store_round.h"
#include "support/test_registry.h"

namespace {

constexpr int kKills = 50;

// The last round that the saver reported as saved.
qint64 lastReported(const QByteArray &output)
{
    const QList<QByteArray> lines = output.split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        bool ok = false;
        const qint64 round = it->toLongLong(&ok);
        if (ok)
            return round;
    }
    return 0;
}

} // namespace

class TestLocalStoreKill : public QObject
{
    Q_OBJECT
private slots:
    void killedSaverLeavesTheLastOrPreviousState()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        LocalStore &store = LocalStore::instance();
        QRandomGenerator random(20240611);
        qint64 held = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            QProcess saver;
            saver.start(qEnvironmentVariable("PDV_STORE_SAVER"), {folder.path()});
            QVERIFY2(saver.waitForStarted(30000), qPrintable(saver.errorString()));
            // At least one round saved, then a kill at a random moment. A loaded
            // machine may take seconds to start a sanitized saver.
            QByteArray output;
            while (lastReported(output) <= held && saver.waitForReadyRead(30000))
                output += saver.readAllStandardOutput();
            QTest::qWait(int(random.bounded(25)));
            saver.kill();
            QVERIFY(saver.waitForFinished(5000));
            output += saver.readAllStandardOutput();
            const qint64 reported = lastReported(output);
            QVERIFY2(reported > held, "the saver reported no round");

            store.setFolder(folder.path());
            const qint64 round = StoreRound::roundHeld(store);
            // Reported rounds are complete; one more may have been saved unreported.
            QVERIFY2(round == reported || round == reported + 1,
                     qPrintable(QStringLiteral("kill %1: reported %2, store holds %3").arg(kill).arg(reported).arg(round)));
            held = round;
        }
        store.clearMemory();
    }
};

PDV_TEST_GUILESS_MAIN(TestLocalStoreKill)
#include "tst_local_store_kill.moc"
