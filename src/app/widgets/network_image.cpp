/*
 * Loads a picture from a Qt resource, a local file or the network, and paints it in one of three
 * states. Each constructor calls load. load resolves the address, using the look's fallback when
 * the address is empty. It delivers the outcome through a queued call or the image network's
 * callback, so showImage or fail run after the constructor returns. showImage decodes the bytes
 * and keeps the pixmap, and fail logs the address that was tried. Both go through setState, which
 * sets the accessible description and repaints; paintEvent then draws a grey block, the error icon
 * or the image.
 */
#include "app/widgets/network_image.h"

#include <QFile>
#include <QPainter>
#include <QStyle>

#include "app/widgets/icons.h"
#include "app/widgets/image_network.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {

const QColor kPlaceholderGrey(0xE0, 0xE0, 0xE0);
const QColor kErrorIconGrey(0x9E, 0x9E, 0x9E);
constexpr int kErrorIconSize = 24;
constexpr int kErrorIconMargin = 6;

// The file behind an asset or file address; empty for a network address.
QString localPath(const QString &address)
{
    // Three address forms map to a file. A bare resource path such as ":/img/logo.png" is returned
    // unchanged, "qrc:/img/logo.png" becomes ":/img/logo.png", and a file: URL becomes its local
    // path. Anything else, including http addresses, gives an empty string.
    if (address.startsWith(QLatin1String(":/")))
        return address;
    const QUrl url(address);
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.isLocalFile())
        return url.toLocalFile();
    return QString();
}

} // namespace

// The height is fixed before loading so the layout reserves the row, and sizeHint reports a square
// of that height until the image arrives.
NetworkImage::NetworkImage(const QUrl &url, int height, QWidget *parent)
    : QLabel(parent)
    , m_look{Fit::ToHeight, 1.0, QString()}
    , m_height(height)
{
    setFixedHeight(height);
    load(url);
}

// Nothing here fixes the height: the widget takes whatever size its layout gives it.
NetworkImage::NetworkImage(const QUrl &url, const Look &look, QWidget *parent)
    : QLabel(parent)
    , m_look(look)
{
    load(url);
}

NetworkImage::Look NetworkImage::cardPhoto()
{
    return Look{Fit::Fill, 0.6, Settings::instance().defaultProductImage, Qt::AlignHCenter | Qt::AlignBottom};
}

void NetworkImage::load(const QUrl &given)
{
    setObjectName(QStringLiteral("networkImage"));
    setAccessibleName(QStringLiteral("Imagem"));
    setState(State::Loading);

    // The resolved address ends up either as a local path or as a network URL, never both, so fail
    // and url() can tell which kind was tried.
    const QString address = given.isEmpty() ? m_look.fallback : given.toString();
    m_localPath = localPath(address);
    m_url = m_localPath.isEmpty() ? QUrl(address) : QUrl();
    // Every outcome arrives after the constructor, as a download would.
    if (address.isEmpty()) {
        // With nothing to load, fail runs on a later event loop pass; both m_url and m_localPath
        // are empty then, so nothing is logged.
        QMetaObject::invokeMethod(this, [this] { fail(); }, Qt::QueuedConnection);
        return;
    }
    if (!m_localPath.isEmpty()) {
        // A local file or resource is read whole inside the queued call. A file that cannot be
        // opened fails here; bytes that are not an image fail later in showImage.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QFile file(m_localPath);
                if (!file.open(QIODevice::ReadOnly)) {
                    fail();
                    return;
                }
                showImage(file.readAll());
            },
            Qt::QueuedConnection);
        return;
    }
    // Bytes already held by the image network's cache are shown without a request, still through a
    // queued call; kept is captured by value because the lambda runs after load returns.
    const QByteArray kept = ImageNetwork::cached(m_url);
    if (!kept.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, kept] { showImage(kept); }, Qt::QueuedConnection);
        return;
    }
    ImageNetwork::fetch(m_url, this, [this](const QByteArray &bytes, bool ok) {
        if (ok)
            showImage(bytes);
        else
            fail();
    });
}

void NetworkImage::showImage(const QByteArray &bytes)
{
    QPixmap pixmap;
    // Bytes that do not decode as an image count as a failure, whatever their source.
    if (!pixmap.loadFromData(bytes)) {
        fail();
        return;
    }
    // The full-size pixmap is kept for Fill, which scales it at each paint. Only ToHeight stores a
    // pre-scaled copy as the label's pixmap: a 400×200 logo at height 40 becomes 80×40.
    m_image = pixmap;
    if (m_look.fit == Fit::ToHeight)
        setPixmap(pixmap.scaledToHeight(m_height, Qt::SmoothTransformation));
    setState(State::Loaded);
    // The layout re-reads sizeHint, which for ToHeight now follows the label's pixmap instead of
    // the square placeholder.
    updateGeometry();
    emit loaded();
}

void NetworkImage::fail()
{
    // An empty address logs nothing; a network address is logged without its query part.
    if (!m_url.isEmpty() || !m_localPath.isEmpty()) {
        const QString shown = m_localPath.isEmpty() ? m_url.toString(QUrl::RemoveQuery) : m_localPath;
        Log::warning(QStringLiteral("Image not loaded: %1").arg(shown));
    }
    setState(State::Failed);
    emit failed();
}

void NetworkImage::setState(State state)
{
    m_state = state;
    switch (state) {
    case State::Loading:
        setAccessibleDescription(QStringLiteral("Carregando"));
        break;
    case State::Loaded:
        setAccessibleDescription(QString());
        break;
    case State::Failed:
        setAccessibleDescription(QStringLiteral("Imagem indisponível"));
        break;
    }
    // Every state change repaints, because paintEvent chooses what to draw from m_state alone.
    update();
}

QSize NetworkImage::sizeHint() const
{
    // A ToHeight image that has not loaded asks for a square of its height, e.g. 40×40 for height
    // 40. Otherwise QLabel's hint applies, which follows the label's pixmap.
    if (m_look.fit == Fit::ToHeight && m_state != State::Loaded)
        return QSize(m_height, m_height);
    return QLabel::sizeHint();
}

// QLabel's own painting is replaced entirely; the label's pixmap is read back only by paintImage.
void NetworkImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (m_state) {
    case State::Loading:
        painter.fillRect(rect(), kPlaceholderGrey);
        break;
    case State::Failed: {
        const QPixmap icon = Icons::pixmap(Icons::Glyph::BrokenImage, kErrorIconGrey, kErrorIconSize);
        painter.drawPixmap(errorIconRect(), icon);
        break;
    }
    case State::Loaded:
        paintImage(painter);
        break;
    }
}

QRect NetworkImage::errorIconRect() const
{
    // The 24-pixel icon is placed by the look's alignment inside the widget shrunk by 6 pixels per
    // side. In a 200×150 card with bottom-centre alignment the inside is 188×138 at (6,6), so the
    // icon sits at x 88, y 120.
    const QRect inside = rect().marginsRemoved(QMargins(kErrorIconMargin, kErrorIconMargin, kErrorIconMargin,
                                                        kErrorIconMargin));
    return QStyle::alignedRect(layoutDirection(), m_look.iconAlignment, QSize(kErrorIconSize, kErrorIconSize),
                               inside);
}

void NetworkImage::paintImage(QPainter &painter)
{
    // Opacity applies only to the loaded image, not to the placeholder or the error icon.
    painter.setOpacity(m_look.opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_look.fit == Fit::ToHeight) {
        const QPixmap shown = pixmap();
        // ToHeight draws the pre-scaled pixmap at its own size, placed by the label's alignment
        // inside the contents rect.
        const QRect box = QStyle::alignedRect(layoutDirection(), alignment(), shown.size(), contentsRect());
        painter.drawPixmap(box.topLeft(), shown);
        return;
    }
    // Fill scales the image until it covers the whole widget, then centres it so the overflow is
    // cropped equally on both sides. An 800×600 photo in a 300×300 card is drawn 400×300 at x −50.
    const QSize covering = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, covering, rect());
    painter.drawPixmap(target, m_image);
}
