#include <QtTest>

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <sodium.h>

#include "platform/settings.h"
#include "platform/updater.h"
#include "platform/updater_feed.h"
#include "platform/updater_version.h"
#include "updater_fixtures.h"
#include "support/test_registry.h"

class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Settings::instance().reset();
        Settings::instance().version = QStringLiteral("1.0.0");
        // The folder is created once with the test object, so its validity is checked before every
        // test that may download into it.
        QVERIFY(m_downloads.isValid());
    }
    void cleanup() { Settings::instance().reset(); }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch") << "1.0.1" << "1.0.0" << true;
        // Compared as numbers, 10 beats 9. Compared as text, "1.0.10" would sort before "1.0.9".
        QTest::newRow("numeric, not text order") << "1.0.10" << "1.0.9" << true;
        QTest::newRow("same") << "1.0.0" << "1.0.0" << false;
        // Missing parts count as zero, so 1.0 and 1.0.0 are equal and neither is newer.
        QTest::newRow("trailing zero is the same") << "1.0" << "1.0.0" << false;
        QTest::newRow("trailing zero, other side") << "1.0.0.0" << "1.0" << false;
        QTest::newRow("older") << "0.9.9" << "1.0.0" << false;
        QTest::newRow("major beats minor") << "2.0" << "1.99.99" << true;
        // The "-beta" suffix is dropped, leaving 1.1.0 against 1.0.0, which is newer.
        QTest::newRow("suffix ignored") << "1.1.0-beta" << "1.0.0" << true;
        // A candidate that does not read as a version is not taken as newer.
        QTest::newRow("not a version") << "latest" << "1.0.0" << false;
        QTest::newRow("empty") << "" << "1.0.0" << false;
    }
    void versionOrder()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(UpdaterVersion::isNewer(candidate, current), newer);
    }

    void feedForms_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QString>("signature");
        // The signature text is passed through exactly as the feed writes it; the parser does not
        // decode it.
        QTest::newRow("namespaced enclosure attributes")
            << appcast(enclosureItem("1.2.0", "https://example.com/a.exe", "U0lH")) << QStringList{"1.2.0"} << "U0lH";
        QTest::newRow("version as an element")
            << appcast("<item><sparkle:version>1.3.0</sparkle:version>"
                       "<enclosure url=\"https://example.com/b.exe\" sparkle:edSignature=\"U0lH\"/></item>")
            << QStringList{"1.3.0"} << "U0lH";
        // Attributes without a namespace prefix are read too, so this feed works without the
        // prefixed names.
        QTest::newRow("plain attribute names")
            << QByteArray("<rss><channel><item><enclosure url=\"https://example.com/c.exe\" version=\"2.0\""
                          " signature=\"U0lH\"/></item></channel></rss>")
            << QStringList{"2.0"} << "U0lH";
        // The item with only a title and the one with an address but no version are both dropped.
        // Only the third remains, and its signature is empty because enclosureItem was given none.
        QTest::newRow("items without address or version skipped")
            << appcast("<item><title>notes only</title></item>"
                       "<item><enclosure url=\"https://example.com/d.exe\"/></item>"
                       + enclosureItem("1.1.0", "https://example.com/e.exe"))
            << QStringList{"1.1.0"} << "";
        // An empty channel parses to an empty list, not a failure. The bad feeds below yield no
        // result at all.
        QTest::newRow("empty channel") << appcast("") << QStringList{} << "";
    }
    void feedForms()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, versions);
        QFETCH(QString, signature);
        const auto items = UpdaterFeed::parse(xml);
        // parse returns an empty result only for text that could not be read as a feed. A feed
        // with no items is still a result.
        QVERIFY(items);
        QStringList read;
        for (const UpdaterItem &item : *items)
            read << item.version;
        QCOMPARE(read, versions);
        if (!items->isEmpty())
            QCOMPARE(items->first().signature, signature);
    }

    void badFeedTexts_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("{\"version\": \"9.9\"}");
        QTest::newRow("html page") << QByteArray("<html><body>Not found</body></html>");
        // Cut off after 120 bytes, well before the closing tags, so the document is not well
        // formed.
        QTest::newRow("truncated") << appcast(enclosureItem("9.0", "https://example.com/x.exe")).left(120);
    }
    void badFeedTexts()
    {
        QFETCH(QByteArray, xml);
        QVERIFY(!UpdaterFeed::parse(xml));
    }

    void offersOnlyNewerVersion_data()
    {
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QStringList>("feedVersions");
        QTest::addColumn<QString>("offered"); // empty: nothing offered
        QTest::newRow("newer") << "1.0.0" << QStringList{"1.1.0"} << "1.1.0";
        QTest::newRow("same") << "1.0.0" << QStringList{"1.0.0"} << "";
        QTest::newRow("older") << "1.0.0" << QStringList{"0.9.0"} << "";
        // The newest item wins wherever it sits, here the middle one of three.
        QTest::newRow("newest wins, not the first") << "1.0.0" << QStringList{"1.0.5", "1.2.0", "1.1.0"} << "1.2.0";
        // 1.0.9 equals the app version and is skipped; 1.0.10 is numerically newer and is offered.
        QTest::newRow("numeric order") << "1.0.9" << QStringList{"1.0.9", "1.0.10"} << "1.0.10";
        QTest::newRow("empty feed") << "1.0.0" << QStringList{} << "";
    }
    void offersOnlyNewerVersion()
    {
        QFETCH(QString, appVersion);
        QFETCH(QStringList, feedVersions);
        QFETCH(QString, offered);
        Settings::instance().version = appVersion;
        QByteArray items;
        for (const QString &v : feedVersions)
            items += enclosureItem(v, QStringLiteral("https://example.com/pdv-%1.exe").arg(v));
        FeedServer server;
        server.answer("/appcast.xml", appcast(items));

        Updater updater;
        updater.setLoopbackHttpAllowed(true);
        QSignalSpy available(&updater, &Updater::updateAvailable);
        QSignalSpy finished(&updater, &Updater::checkFinished);
        updater.setFeedURL(server.url("/appcast.xml"));
        updater.checkForUpdates(true);
        QVERIFY(finished.wait(5000));
        // One check makes exactly one feed request, whether or not something is offered.
        QCOMPARE(server.hits("/appcast.xml"), 1);
        if (offered.isEmpty()) {
            QCOMPARE(available.count(), 0);
        } else {
            QCOMPARE(available.count(), 1);
            const auto item = available.first().at(0).value<UpdaterItem>();
            QCOMPARE(item.version, offered);
            QCOMPARE(item.url, QUrl(QStringLiteral("https://example.com/pdv-%1.exe").arg(offered)));
            QCOMPARE(available.first().at(1).toBool(), true);
        }
    }

    // Every failing check is logged, offers nothing and still ends.
    void failingCheckIsHarmless_data()
    {
        QTest::addColumn<QString>("feed"); // "%1" stands for the server's base address
        QTest::addColumn<bool>("loopbackAllowed");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("level");
        QTest::newRow("no feed address") << "" << true << "no feed address" << int(QtInfoMsg);
        QTest::newRow("missing feed") << "%1/missing.xml" << true << "Update check failed" << int(QtWarningMsg);
        QTest::newRow("bad feed") << "%1/broken.xml" << true << "not a valid appcast" << int(QtWarningMsg);
        QTest::newRow("server error") << "%1/error.xml" << true << "Update check failed" << int(QtWarningMsg);
        // %2 becomes a port that was free a moment earlier, so the connection is refused instead
        // of answered.
        QTest::newRow("no network") << "http://127.0.0.1:%2/appcast.xml" << true << "Update check failed" << int(QtWarningMsg);
        // Without the loopback allowance the http feed address is refused before any request; the
        // hits check below confirms nothing reached the server.
        QTest::newRow("plain http refused") << "%1/appcast.xml" << false << "not https" << int(QtWarningMsg);
        QTest::newRow("not an address") << "::not a url::" << true << "not https" << int(QtWarningMsg);
    }
    void failingCheckIsHarmless()
    {
        QFETCH(QString, feed);
        QFETCH(bool, loopbackAllowed);
        QFETCH(QString, logged);
        QFETCH(int, level);
        FeedServer server;
        server.answer("/appcast.xml", appcast(enclosureItem("9.0.0", "https://example.com/x.exe")));
        server.answer("/broken.xml", "<rss><channel><item>");
        server.answer("/error.xml", "oops", QHttpServerResponse::StatusCode::InternalServerError);
        feed.replace("%1", server.url(""));
        feed.replace("%2", QString::number(closedPort()));

        Updater updater;
        updater.setLoopbackHttpAllowed(loopbackAllowed);
        QSignalSpy available(&updater, &Updater::updateAvailable);
        QSignalSpy finished(&updater, &Updater::checkFinished);
        // The logged text is escaped so it is matched literally. A missing message fails the test.
        QTest::ignoreMessage(QtMsgType(level), QRegularExpression(QRegularExpression::escape(logged)));
        updater.setFeedURL(feed);
        updater.checkForUpdates(true);
        // Polling the count also passes when checkFinished was emitted before this line, which a
        // wait() call started afterwards would miss.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(available.count(), 0);
        if (!loopbackAllowed)
            QCOMPARE(server.hits("/appcast.xml"), 0);
    }

    void installsOnlyVerifiedPackage_data()
    {
        QTest::addColumn<QString>("signatureKind");
        QTest::addColumn<bool>("keyConfigured");
        QTest::addColumn<bool>("installed");
        QTest::newRow("valid signature") << "valid" << true << true;
        QTest::newRow("signed by another key") << "otherKey" << true << false;
        QTest::newRow("signature of other bytes") << "otherData" << true << false;
        QTest::newRow("no signature") << "none" << true << false;
        QTest::newRow("signature not base64") << "garbage" << true << false;
        QTest::newRow("no key configured") << "valid" << false << false;
    }
    void installsOnlyVerifiedPackage()
    {
        QFETCH(QString, signatureKind);
        QFETCH(bool, keyConfigured);
        QFETCH(bool, installed);
        // sizeof minus one drops the literal's terminating zero but keeps the embedded ones.
        static constexpr char kPackage[] = "MZ installer bytes \x00\x01\x02 end";
        const QByteArray package(kPackage, sizeof(kPackage) - 1);
        const KeyPair keys;
        const KeyPair otherKeys;
        QString signature;
        // The kind "none" matches no branch and leaves the signature empty.
        if (signatureKind == "valid")
            signature = keys.sign(package);
        else if (signatureKind == "otherKey")
            signature = otherKeys.sign(package);
        else if (signatureKind == "otherData")
            signature = keys.sign(package + "tampered");
        else if (signatureKind == "garbage")
            signature = QStringLiteral("@@not*base64@@");
        // The "no key configured" row signs correctly, so only the missing key can make it fail.
        Settings::instance().updatePublicKey = keyConfigured ? keys.publicBase64() : QString();

        FeedServer server;
        server.answer("/pdv-setup-1.1.0.exe", package);
        server.answer("/appcast.xml", appcast(enclosureItem("1.1.0", server.url("/pdv-setup-1.1.0.exe"), signature)));

        Updater updater;
        updater.setLoopbackHttpAllowed(true);
        updater.setDownloadFolder(m_downloads.path());
        QStringList handedOver;
        updater.setInstaller([&handedOver](const QString &path) {
            handedOver << path;
            return true;
        });
        QSignalSpy available(&updater, &Updater::updateAvailable);
        QSignalSpy checked(&updater, &Updater::checkFinished);
        // Installing straight from updateAvailable makes one check run all the way to
        // installFinished. The updater as context ends the connection when it is destroyed.
        connect(&updater, &Updater::updateAvailable, &updater,
                [&updater](const UpdaterItem &item) { updater.installUpdate(item); });
        QSignalSpy finished(&updater, &Updater::installFinished);
        // Every failing row, the one without a key included, is expected to log the same
        // verification warning.
        if (!installed)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed signature verification; deleted"));
        updater.setFeedURL(server.url("/appcast.xml"));
        updater.checkForUpdates(false);
        QVERIFY(finished.wait(5000));
        QCOMPARE(available.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), installed);
        // The package is downloaded once in every row, so the refusals happen after the download,
        // at verification.
        QCOMPARE(server.hits("/pdv-setup-1.1.0.exe"), 1);

        // The file is saved under the last segment of the package address, inside the download
        // folder.
        const QString expectedPath = QDir(m_downloads.path()).filePath("pdv-setup-1.1.0.exe");
        if (installed) {
            QCOMPARE(handedOver, QStringList{expectedPath});
            QFile file(expectedPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), package);
        } else {
            QVERIFY(handedOver.isEmpty());
            // A package that fails verification does not stay on disk.
            QVERIFY(!QFile::exists(expectedPath));
        }
    }

    void refusedDownloads_data()
    {
        QTest::addColumn<QString>("packageUrl"); // "%1" stands for the server's base address
        QTest::addColumn<bool>("loopbackAllowed");
        QTest::addColumn<QString>("logged");
        // The package address alone is refused here; the check runs before any request is made.
        QTest::newRow("plain http package") << "%1/pkg.exe" << false << "not https";
        QTest::newRow("missing package") << "%1/gone.exe" << true << "Update download failed";
        QTest::newRow("other scheme") << "file:///etc/passwd" << true << "not https";
    }
    void refusedDownloads()
    {
        QFETCH(QString, packageUrl);
        QFETCH(bool, loopbackAllowed);
        QFETCH(QString, logged);
        const KeyPair keys;
        Settings::instance().updatePublicKey = keys.publicBase64();
        FeedServer server;
        // The body and the signature both cover "bytes", so only the address decides each row's
        // outcome.
        server.answer("/pkg.exe", "bytes");
        packageUrl.replace("%1", server.url(""));

        Updater updater;
        updater.setLoopbackHttpAllowed(loopbackAllowed);
        updater.setDownloadFolder(m_downloads.path());
        bool ran = false;
        updater.setInstaller([&ran](const QString &) { return ran = true; });
        QSignalSpy finished(&updater, &Updater::installFinished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
        UpdaterItem item;
        item.version = "1.1.0";
        item.url = QUrl(packageUrl);
        item.signature = keys.sign("bytes");
        updater.installUpdate(item);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(!ran);
        // A refused download leaves no file in the folder, partial or whole.
        QVERIFY(QDir(m_downloads.path()).entryList(QDir::Files).isEmpty());
    }

    void namesPackageInsideDownloadFolder()
    {
        const QByteArray package("payload");
        const KeyPair keys;
        Settings::instance().updatePublicKey = keys.publicBase64();
        FeedServer server;
        // "*" makes the server answer the encoded name below, whatever it decodes to.
        server.answer("*", package);
        Updater updater;
        updater.setLoopbackHttpAllowed(true);
        updater.setDownloadFolder(m_downloads.path());
        QString handedOver;
        updater.setInstaller([&handedOver](const QString &path) {
            handedOver = path;
            return true;
        });
        QSignalSpy finished(&updater, &Updater::installFinished);
        UpdaterItem item;
        // Decoded, the last segment reads "pdv setup; rm -rf ..exe". The saved name is
        // "pdvsetuprm-rf..exe": the spaces and ";" are dropped and the rest is kept, and the file
        // stays directly in the download folder.
        item.url = QUrl(server.url("/pdv%20setup%3B%20rm%20-rf%20..exe"));
        item.signature = keys.sign(package);
        updater.installUpdate(item);
        QVERIFY(finished.wait(5000));
        QVERIFY(!handedOver.isEmpty());
        QCOMPARE(handedOver, QDir(m_downloads.path()).filePath("pdvsetuprm-rf..exe"));
    }

    void schedulesChecks()
    {
        FeedServer server;
        server.answer("/appcast.xml", appcast(""));
        Updater updater;
        updater.setLoopbackHttpAllowed(true);
        QCOMPARE(updater.isScheduled(), false);
        updater.setFeedURL(server.url("/appcast.xml"));

        // The interval is given in seconds. The timer holds milliseconds, so 3600 becomes 3600000
        // below.
        updater.setScheduledCheckInterval(3600);
        QCOMPARE(updater.scheduledCheckInterval(), 3600);
        QVERIFY(updater.isScheduled());
        // The timer is found by object name, so it has to be a child of the updater named
        // "updaterSchedule".
        auto *timer = updater.findChild<QTimer *>("updaterSchedule");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 3600 * 1000);
        QCOMPARE(timer->isSingleShot(), false);

        // A short schedule checks again and again without being asked.
        updater.setScheduledCheckInterval(1);
        // With one second between checks, two feed requests arrive well within the 10 s allowed,
        // with no call to checkForUpdates.
        QTRY_VERIFY_WITH_TIMEOUT(server.hits("/appcast.xml") >= 2, 10000);

        // An interval of 0 turns the schedule off.
        updater.setScheduledCheckInterval(0);
        QCOMPARE(updater.isScheduled(), false);
    }

private:
    // Port 0 lets the system pick a free port. Closing the probe frees it again, so a connection
    // to that port is refused.
    static quint16 closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

    // One folder for the whole test object: created with it and removed when it is destroyed.
    QTemporaryDir m_downloads;
};

// Registered as "tst_updater" with a QCoreApplication, since these tests show no widgets.
PDV_TEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
