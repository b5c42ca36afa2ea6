#include "app/widgets/calendar/avatar_pixmaps.h"

#include <QUrl>

#include "app/widgets/image_network.h"

AvatarPixmaps &AvatarPixmaps::instance()
{
    // Kept for the whole run: tiles of any screen may ask for it up to the end.
    static AvatarPixmaps *pictures = new AvatarPixmaps;
    return *pictures;
}

bool AvatarPixmaps::isFetchable(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QPixmap AvatarPixmaps::defaultAvatar()
{
    AvatarPixmaps &pictures = instance();
    if (pictures.m_default.isNull())
        pictures.m_default = QPixmap(QStringLiteral(":/assets/images/avatar-default.jpg"));
    return pictures.m_default;
}

QPixmap AvatarPixmaps::pixmap(const QString &address)
{
    if (!isFetchable(address))
        return defaultAvatar();
    const auto kept = m_pictures.constFind(address);
    if (kept != m_pictures.constEnd())
        return kept->isNull() ? defaultAvatar() : *kept;
    // An address another picture fetched before is not asked for again.
    QPixmap fetchedBefore;
    if (fetchedBefore.loadFromData(ImageNetwork::cached(QUrl(address)))) {
        m_pictures.insert(address, fetchedBefore);
        return fetchedBefore;
    }
    // A null picture marks the address as asked for; a failure keeps it so.
    m_pictures.insert(address, QPixmap());
    ImageNetwork::fetch(QUrl(address), this, [this, address](const QByteArray &bytes, bool ok) {
        QPixmap picture;
        if (!ok || !picture.loadFromData(bytes))
            return;
        m_pictures.insert(address, picture);
        emit arrived(address);
    });
    return defaultAvatar();
}
