#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/widgets/image_network.h"
#include "app/widgets/network_image.h"
#include "support/fake_back_office.h"

namespace {

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestNetworkImage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void imagesShareOneCachedManager();
    void failedImageIsNotCached();

private:
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<FakeBackOffice> m_server;
};

void TestNetworkImage::init()
{
    m_cache = std::make_unique<QTemporaryDir>();
    ImageNetwork::setCacheDirectory(m_cache->path());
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
    QVERIFY(manager->cache());
    {
        NetworkImage first(url, 10);
        QTRY_VERIFY(first.isLoaded());
        QCOMPARE(first.pixmap().height(), 10);
    }
    // A screen built later (the next sale's home screen) shows it from the cache.
    NetworkImage second(url, 50);
    QTRY_VERIFY(second.isLoaded());
    QCOMPARE(second.pixmap().height(), 50);
    QCOMPARE(ImageNetwork::manager(), manager);

    const auto requests = m_server->requestsTo(QStringLiteral("GET"), QStringLiteral("/logo.png"));
    QCOMPARE(requests.size(), 1);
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
    m_server->on(QStringLiteral("GET"), QStringLiteral("/late.png"), image);
    const QUrl url(m_server->baseUrl() + QStringLiteral("/late.png"));

    NetworkImage first(url, 8);
    QSignalSpy failed(&first, &NetworkImage::failed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Image not loaded"));
    QVERIFY(failed.wait(5000));
    // Once the server has it, the image is fetched again, not answered by the failure.
    NetworkImage second(url, 8);
    QTRY_VERIFY(second.isLoaded());
    QCOMPARE(m_server->requestsTo(QStringLiteral("GET"), QStringLiteral("/late.png")).size(), 2);
}

QTEST_MAIN(TestNetworkImage)
#include "tst_network_image.moc"
