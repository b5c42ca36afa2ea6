/*
 * Drives a real Updater against a local FeedServer while UpdateOfferDialog follows it, then checks
 * what the navigator shows and what the updater does with each answer. init gives every test
 * freshly reset Settings and a shown NavigatorHost whose navigator holds only the page. cleanup
 * destroys that shell before resetting Settings again. offerAndAnswer covers feeds that are newer,
 * equal or older than the build, and both buttons. oneOfferAtATime checks that repeated checks
 * keep a single offer on the navigator and that one dismissed with "Depois" comes back on the next
 * check.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/routes/navigator.h"
#include "app/routes/snack_bar_host.h"
#include "app/views/update_offer_dialog.h"
#include "platform/settings.h"
#include "platform/updater.h"
#include "support/navigator_host.h"
#include "updater_fixtures.h"
#include "support/test_registry.h"

class TestUpdateOffer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void offerAndAnswer_data();
    void offerAndAnswer();
    void oneOfferAtATime();

private:
    QTemporaryDir m_downloads;
    std::unique_ptr<NavigatorHost> m_shell;
};

void TestUpdateOffer::init()
{
    Settings::instance().reset();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    // With the page as its only entry, the navigator's count of 1 is the baseline the tests
    // compare against to tell that no offer is left open.
    m_shell = std::make_unique<NavigatorHost>(QSize(800, 600), page);
    QVERIFY(m_shell->show());
}

void TestUpdateOffer::cleanup()
{
    m_shell.reset();
    Settings::instance().reset();
}

void TestUpdateOffer::offerAndAnswer_data()
{
    QTest::addColumn<QString>("feedVersion");
    QTest::addColumn<bool>("validSignature");
    QTest::addColumn<QString>("answer"); // button pressed, empty when nothing is offered
    QTest::addColumn<bool>("installed");

    QTest::newRow("newer, Atualizar") << "2.1" << true << "Atualizar" << true;
    QTest::newRow("newer, Depois") << "2.1" << true << "Depois" << false;
    QTest::newRow("newer, bad signature, Atualizar") << "2.1" << false << "Atualizar" << false;
    // The version the footer shows is the build's: it is never offered again.
    QTest::newRow("the build's own version") << "2.0" << true << "" << false;
    QTest::newRow("older") << "1.9.9" << true << "" << false;
}

void TestUpdateOffer::offerAndAnswer()
{
    QFETCH(QString, feedVersion);
    QFETCH(bool, validSignature);
    QFETCH(QString, answer);
    QFETCH(bool, installed);

    // The explicit length keeps the embedded zero bytes, which a constructor reading up to the
    // first zero would drop.
    const QByteArray package("MZ package bytes \x00\x01 end", 24);
    const KeyPair keys;
    // The updater verifies the download against this key, so a row with validSignature false must
    // fail at verification and not earlier.
    Settings::instance().updatePublicKey = keys.publicBase64();
    FeedServer server;
    // Each row's version goes into the package path, so hits() counts only this row's download.
    const QString packagePath = QStringLiteral("/pdv-setup-%1.exe").arg(feedVersion);
    server.answer(packagePath, package);
    // The invalid case uses the right key over different bytes, so only the data fails to match.
    const QString signature = keys.sign(validSignature ? package : package + "tampered");
    server.answer("/appcast.xml", appcast(enclosureItem(feedVersion, server.url(packagePath), signature)));

    Updater updater;
    updater.setLoopbackHttpAllowed(true);
    updater.setDownloadFolder(m_downloads.path());
    QStringList handedOver;
    QByteArray handedBytes;
    // The installer records the path and reads the file back, then reports success, so
    // installFinished depends only on what the updater did before handing the file over.
    updater.setInstaller([&](const QString &path) {
        handedOver << path;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            handedBytes = file.readAll();
        return true;
    });
    // From here on, offers from this updater appear on the shell's navigator, which the rest of
    // the test inspects.
    UpdateOfferDialog::follow(updater);
    QSignalSpy checked(&updater, &Updater::checkFinished);
    QSignalSpy finished(&updater, &Updater::installFinished);
    updater.setFeedURL(server.url("/appcast.xml"));
    updater.checkForUpdates(true);
    QVERIFY(checked.wait(5000));

    // qobject_cast yields null while the page is still on top, which is how the rows with an empty
    // answer are recognized.
    auto *offer = qobject_cast<UpdateOfferDialog *>(m_shell->navigator->top());
    if (answer.isEmpty()) {
        QVERIFY(!offer);
        QCOMPARE(m_shell->navigator->count(), 1);
        return;
    }
    QVERIFY(offer);
    QVERIFY(offer->findChild<QLabel *>(QStringLiteral("updateOfferText"))->text().contains(feedVersion));
    QCOMPARE(offer->acceptButton()->text(), QStringLiteral("Atualizar"));
    QCOMPARE(offer->laterButton()->text(), QStringLiteral("Depois"));
    // Only an answer closes the offer.
    QTest::mouseClick(m_shell->window.get(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(m_shell->navigator->top(), offer);

    // ignoreMessage has to be called before the warning is emitted, and it fails the test if the
    // warning never arrives, so it is set only on the failing install path.
    if (!installed && answer == "Atualizar")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed signature verification; deleted"));
    QTest::mouseClick(answer == "Atualizar" ? offer->acceptButton() : offer->laterButton(), Qt::LeftButton);
    // Both buttons close the offer at once, before any download has finished.
    QCOMPARE(m_shell->navigator->count(), 1);

    if (answer == "Depois") {
        // The short wait gives a download the time to start had "Depois" started one, so zero hits
        // means none was requested.
        QTest::qWait(100);
        QCOMPARE(server.hits(packagePath), 0);
        QVERIFY(handedOver.isEmpty());
        return;
    }
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toBool(), installed);
    // The package is fetched once in both outcomes; verification happens after the download.
    QCOMPARE(server.hits(packagePath), 1);
    if (installed) {
        QCOMPARE(handedOver.size(), 1);
        QCOMPARE(handedBytes, package);
    } else {
        QVERIFY(handedOver.isEmpty());
        // A failed install shows this message on the navigator's snack bar while the offer is
        // already closed.
        QCOMPARE(m_shell->navigator->snackBars()->currentText(), QStringLiteral("Não foi possível instalar a atualização."));
    }
}

void TestUpdateOffer::oneOfferAtATime()
{
    FeedServer server;
    // No key is set and the package is never fetched: this test only counts offers.
    server.answer("/appcast.xml", appcast(enclosureItem("2.1", "https://example.com/pdv-2.1.exe")));
    Updater updater;
    updater.setLoopbackHttpAllowed(true);
    UpdateOfferDialog::follow(updater);
    QSignalSpy checked(&updater, &Updater::checkFinished);
    updater.setFeedURL(server.url("/appcast.xml"));
    // Each check is awaited before the next starts, so the second one runs while the first offer
    // is still open.
    for (int i = 0; i < 2; ++i) {
        updater.checkForUpdates(true);
        QTRY_COMPARE(checked.count(), i + 1);
    }
    // The page plus a single offer: the second check did not stack another one.
    QCOMPARE(m_shell->navigator->count(), 2);
    // Once answered "Depois", the next check offers it again.
    QTest::mouseClick(qobject_cast<UpdateOfferDialog *>(m_shell->navigator->top())->laterButton(), Qt::LeftButton);
    QCOMPARE(m_shell->navigator->count(), 1);
    updater.checkForUpdates(true);
    QTRY_COMPARE(checked.count(), 3);
    QVERIFY(qobject_cast<UpdateOfferDialog *>(m_shell->navigator->top()));
}

// Registered as "tst_update_offer" and run with a QApplication, since the dialog needs widgets.
PDV_TEST_MAIN(TestUpdateOffer)
#include "tst_update_offer.moc"
