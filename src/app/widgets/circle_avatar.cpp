/*
 * Shows a round picture that starts as a grey disc and then settles on a picture from the image
 * cache, a fetch, or the default asset. Each path ends in showPicture, which records the state and
 * emits settled.
 */
#include "app/widgets/circle_avatar.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/widgets/image_network.h"
#include "platform/log.h"

namespace {

const QColor kAvatarLoadingGrey(0xE0, 0xE0, 0xE0);

} // namespace

CircleAvatar::CircleAvatar(const QUrl &url, int diameter, QWidget *parent)
    : QLabel(parent)
    , m_url(url)
    , m_diameter(diameter)
{
    setAccessibleName(QStringLiteral("Foto"));
    setFixedSize(diameter, diameter);
    QPixmap grey(diameter, diameter);
    grey.fill(kAvatarLoadingGrey);
    setPixmap(round(grey));
    if (!url.isValid() || url.isEmpty()) {
        // Queued so that settled arrives after the constructor returns, and signal connections
        // made just after construction still receive it.
        QMetaObject::invokeMethod(this, [this] { showDefault(); }, Qt::QueuedConnection);
        return;
    }
    const QByteArray kept = ImageNetwork::cached(url);
    if (!kept.isEmpty()) {
        // The cached bytes are captured by value for the queued call.
        QMetaObject::invokeMethod(this, [this, kept] { showBytes(kept); }, Qt::QueuedConnection);
        return;
    }
    // One fetch per address, shared with every other picture of it on its way.
    ImageNetwork::fetch(url, this, [this](const QByteArray &bytes, bool ok) {
        if (!ok) {
            Log::warning(QStringLiteral("Avatar not loaded: %1").arg(m_url.toString(QUrl::RemoveQuery)));
            showDefault();
            return;
        }
        showBytes(bytes);
    });
}

void CircleAvatar::showBytes(const QByteArray &bytes)
{
    QPixmap picture;
    // Bytes that do not decode as an image also fall back to the default picture.
    if (!picture.loadFromData(bytes)) {
        showDefault();
        return;
    }
    showPicture(picture, State::Loaded);
}

void CircleAvatar::showDefault()
{
    showPicture(QPixmap(QStringLiteral(":/assets/images/avatar-default.jpg")), State::Default);
}

void CircleAvatar::showPicture(const QPixmap &picture, State state)
{
    setPixmap(round(picture));
    m_state = state;
    emit settled();
}

QPixmap CircleAvatar::round(const QPixmap &picture) const
{
    QPixmap target(m_diameter, m_diameter);
    target.fill(Qt::transparent);
    // A null picture leaves a fully transparent square.
    if (picture.isNull())
        return target;
    // Covers the square, then centres and clips to the circle. Worked: an 80×60 picture at
    // diameter 40 scales to 53×40 and is drawn at x = −6.
    const QPixmap filled = picture.scaled(m_diameter, m_diameter, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, m_diameter, m_diameter);
    painter.setClipPath(circle);
    painter.drawPixmap((m_diameter - filled.width()) / 2, (m_diameter - filled.height()) / 2, filled);
    return target;
}
