/*
 * Exercises NetworkImage and the shared ImageNetwork manager against a fake back-office server.
 * The tests cover caching of good fetches and no caching of failures, and the grey placeholder
 * while loading. They also cover the error icon, the default image used for an empty address, one
 * fetch for concurrent views, and the faded card-photo look. init gives every test a fresh scratch
 * directory and server, and cleanup resets the settings singleton. Served images are solid red
 * PNGs, so results are checked by sampling pixels.
 */
#include <QBuffer>
#include <QFile>
#include <QPalette>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/widgets/image_network.h"
#include "app/widgets/network_image.h"
#include "platform/settings.h"
#include "support/fake_back_office.h"
#include "support/test_registry.h"

namespace {

// Encodes a solid red image of the given size as PNG bytes for the fake server to serve.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

// The colour the loading placeholder is expected to fill with.
const QColor kPlaceholderGrey(0xE0, 0xE0, 0xE0);

// Samples the centre pixel, for example (15,15) in a 30x30 grab.
QColor centre(QWidget &widget)
{
    const QImage shot = widget.grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

// True when any pixel is within tolerance on every channel; a tolerance of 0 demands an exact
// match.
bool showsColour(QWidget &widget, const QColor &colour, int tolerance)
{
    const QImage shot = widget.grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
                && qAbs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

} // namespace

class TestNetworkImage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void imagesShareOneCachedManager();
    void failedImageIsNotCached();
    void greyWhileLoadingThenTheImage();
    void errorIconWhenNotFound();
    void emptyAddressShowsTheDefault_data();
    void emptyAddressShowsTheDefault();
    void twoViewsOfOneAddressFetchItOnce();
    void cardPhotoFillsItsBoxFaded();
    void cleanup();

private:
    // Recreated in init for every test; holds the file used by the default-image test.
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<FakeBackOffice> m_server;
};

void TestNetworkImage::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FakeBackOffice>();
}

void TestNetworkImage::imagesShareOneCachedManager()
{
    FakeBackOffice::Reply reply;
    reply.contentType = "image/png";
    reply.body = png(40, 20);
    m_server->on(QStringLiteral("GET"), QStringLiteral("/logo.png"), reply);
    const QUrl url(m_server->baseUrl() + QStringLiteral("/logo.png"));

    QNetworkAccessManager *manager = ImageNetwork::manager();
    // A cache must be attached, or the second image below would need a second request.
    QVERIFY(manager->cache());
    {
        // The scope destroys the first image before the second is built, so the second can't reuse
        // the first's pixmap.
        NetworkImage first(url, 10);
        QTRY_VERIFY(first.isLoaded());
        // The pixmap is scaled to the requested height: the 20-pixel PNG is shown at 10.
        QCOMPARE(first.pixmap().height(), 10);
    }
    // A screen built later (the next sale's home screen) shows it from the cache.
    NetworkImage second(url, 50);
    QTRY_VERIFY(second.isLoaded());
    QCOMPARE(second.pixmap().height(), 50);
    QCOMPARE(ImageNetwork::manager(), manager);

    const auto requests = m_server->requestsTo(QStringLiteral("GET"), QStringLiteral("/logo.png"));
    // One request for two images shows that the cache answered the second.
    QCOMPARE(requests.size(), 1);
    // Image requests must carry none of these headers.
    for (const char *header : {"Authorization", "X-Company-Id", "X-Origin", "Cookie"})
        QVERIFY2(!requests.first().hasHeader(header), header);
}

void TestNetworkImage::failedImageIsNotCached()
{
    FakeBackOffice::Reply missing;
    missing.status = 404;
    missing.contentType = "text/plain";
    missing.body = "no";
    m_server->on(QStringLiteral("GET"), QStringLiteral("/late.png"), missing);
    FakeBackOffice::Reply image;
    image.contentType = "image/png";
    image.body = png(8, 8);
    // Two replies are registered for one path; the test expects the first request to get the 404
    // and the second to get the image.
    m_server->on(QStringLiteral("GET"), QStringLiteral("/late.png"), image);
    const QUrl url(m_server->baseUrl() + QStringLiteral("/late.png"));

    NetworkImage first(url, 8);
    QSignalSpy failed(&first, &NetworkImage::failed);
    // The failure logs a warning, and declaring it keeps the warning from failing the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Image not loaded"));
    QVERIFY(failed.wait(5000));
    // Once the server has it, the image is fetched again, not answered by the failure.
    NetworkImage second(url, 8);
    QTRY_VERIFY(second.isLoaded());
    // Two requests show that the failure was not stored and replayed.
    QCOMPARE(m_server->requestsTo(QStringLiteral("GET"), QStringLiteral("/late.png")).size(), 2);
}

void TestNetworkImage::cleanup()
{
    // The default image set in emptyAddressShowsTheDefault must not carry into later tests.
    Settings::instance().reset();
}

void TestNetworkImage::greyWhileLoadingThenTheImage()
{
    FakeBackOffice::Reply reply;
    reply.contentType = "image/png";
    reply.body = png(30, 30);
    // The 300 ms delay keeps the image loading long enough to grab the placeholder.
    reply.delayMs = 300;
    m_server->on(QStringLiteral("GET"), QStringLiteral("/slow.png"), reply);

    NetworkImage image(QUrl(m_server->baseUrl() + QStringLiteral("/slow.png")), NetworkImage::Look{});
    image.resize(30, 30);
    // Checked right after construction, before the event loop runs, so the reply cannot have
    // arrived yet.
    QCOMPARE(image.state(), NetworkImage::State::Loading);
    QCOMPARE(centre(image), kPlaceholderGrey);
    QTRY_VERIFY(image.isLoaded());
    QCOMPARE(centre(image), QColor(Qt::red));
}

void TestNetworkImage::errorIconWhenNotFound()
{
    FakeBackOffice::Reply missing;
    missing.status = 404;
    missing.contentType = "text/plain";
    m_server->on(QStringLiteral("GET"), QStringLiteral("/gone.png"), missing);

    NetworkImage image(QUrl(m_server->baseUrl() + QStringLiteral("/gone.png")), NetworkImage::cardPhoto());
    image.resize(60, 60);
    QSignalSpy failed(&image, &NetworkImage::failed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Image not loaded"));
    QVERIFY(failed.wait(5000));
    QCOMPARE(image.state(), NetworkImage::State::Failed);
    // An exact match of 0: no pixel may still show the placeholder grey once loading has failed.
    QVERIFY(!showsColour(image, kPlaceholderGrey, 0));
    // The icon's strokes, in its grey.
    QVERIFY(showsColour(image, QColor(0x9E, 0x9E, 0x9E), 8));
    // The failed state is also exposed through the accessible description.
    QCOMPARE(image.accessibleDescription(), QStringLiteral("Imagem indisponível"));
}

void TestNetworkImage::emptyAddressShowsTheDefault_data()
{
    QTest::addColumn<QString>("fallback"); // "@server" stands for the fake server's image, "@file" for a file
    QTest::addColumn<bool>("loads");
    // Columns: the fallback setting, whether the image loads, and how many requests must reach the
    // server.
    QTest::addColumn<int>("requests");
    QTest::newRow("default address") << QStringLiteral("@server") << true << 1;
    QTest::newRow("default file") << QStringLiteral("@file") << true << 0;
    // With no default set, an empty address fails without any request.
    QTest::newRow("no default") << QString() << false << 0;
}

void TestNetworkImage::emptyAddressShowsTheDefault()
{
    QFETCH(QString, fallback);
    QFETCH(bool, loads);
    QFETCH(int, requests);
    FakeBackOffice::Reply reply;
    reply.contentType = "image/png";
    reply.body = png(10, 10);
    m_server->on(QStringLiteral("GET"), QStringLiteral("/default.png"), reply);
    // The markers are replaced with values known only at run time: the server's address, or a file
    // URL in the scratch directory.
    if (fallback == QLatin1String("@server")) {
        fallback = m_server->baseUrl() + QStringLiteral("/default.png");
    } else if (fallback == QLatin1String("@file")) {
        QFile file(m_scratch->filePath(QStringLiteral("default.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(10, 10));
        file.close();
        // A local file URL lets the default load from disk, so that row expects no server request.
        fallback = QUrl::fromLocalFile(file.fileName()).toString();
    }
    Settings::instance().defaultProductImage = fallback;

    // An empty address, so only the default-image setting decides what is shown.
    NetworkImage image(QUrl(), NetworkImage::cardPhoto());
    QSignalSpy failed(&image, &NetworkImage::failed);
    if (loads) {
        QTRY_VERIFY(image.isLoaded());
    } else {
        QVERIFY(failed.wait(5000));
        QCOMPARE(image.state(), NetworkImage::State::Failed);
    }
    QCOMPARE(m_server->requestsTo(QStringLiteral("GET"), QStringLiteral("/default.png")).size(), requests);
    // The total count also shows that the empty address caused no request of its own.
    QCOMPARE(m_server->requests().size(), requests);
}

void TestNetworkImage::twoViewsOfOneAddressFetchItOnce()
{
    FakeBackOffice::Reply reply;
    reply.contentType = "image/png";
    reply.body = png(12, 12);
    // The 200 ms delay keeps the first fetch pending while the second view is built.
    reply.delayMs = 200;
    m_server->on(QStringLiteral("GET"), QStringLiteral("/card.png"), reply);
    const QUrl url(m_server->baseUrl() + QStringLiteral("/card.png"));

    // Two cards of one item built together, before the first answer arrives.
    NetworkImage first(url, NetworkImage::cardPhoto());
    NetworkImage second(url, NetworkImage::cardPhoto());
    QTRY_VERIFY(first.isLoaded() && second.isLoaded());
    // Both views are loaded by a single shared request.
    QCOMPARE(m_server->requestsTo(QStringLiteral("GET"), QStringLiteral("/card.png")).size(), 1);
}

void TestNetworkImage::cardPhotoFillsItsBoxFaded()
{
    FakeBackOffice::Reply reply;
    reply.contentType = "image/png";
    reply.body = png(40, 10); // much wider than the card
    m_server->on(QStringLiteral("GET"), QStringLiteral("/wide.png"), reply);

    QWidget card;
    // A blue Window background fills the card, so the photo's blend over it can be measured.
    card.setAutoFillBackground(true);
    QPalette palette = card.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    card.setPalette(palette);
    card.resize(60, 120);
    // The photo is a child of the card and covers the card's whole rect.
    auto *photo = new NetworkImage(QUrl(m_server->baseUrl() + QStringLiteral("/wide.png")), NetworkImage::cardPhoto(), &card);
    photo->setGeometry(card.rect());
    // The card-photo look draws the image at 0.6 opacity.
    QCOMPARE(photo->imageOpacity(), 0.6);
    QTRY_VERIFY(photo->isLoaded());

    const QImage shot = card.grab().toImage();
    // Red at 0.6 over the card's blue, in every corner and the middle.
    for (const QPoint &at : {QPoint(1, 1), QPoint(58, 1), QPoint(1, 118), QPoint(58, 118), QPoint(30, 60)}) {
        const QColor c = shot.pixelColor(at);
        // Red is 0.6*255=153 and blue is 0.4*255=102, with green near zero.
        QVERIFY2(qAbs(c.red() - 153) <= 3 && qAbs(c.blue() - 102) <= 3 && c.green() <= 3,
                 qPrintable(QStringLiteral("%1,%2: %3").arg(at.x()).arg(at.y()).arg(c.name())));
    }
}

PDV_TEST_MAIN(TestNetworkImage)
#include "tst_network_image.moc"
