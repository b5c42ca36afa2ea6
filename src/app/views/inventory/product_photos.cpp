/*
 * Keeps one entry per photo address for the products table. photo answers from that entry's state.
 * On the first request for an address, it records the address as loading and starts its fetch. The
 * fetch callback stores a centre-cropped square or a failure, then emits changed.
 */
#include "app/views/inventory/product_photos.h"

#include <QPainter>
#include <QUrl>

#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/image_network.h"

namespace {

// A picture scaled to cover the square, cropped at the centre.
QPixmap coverSquare(const QPixmap &source, int side)
{
    // An 80 by 40 picture for side 40 keeps its 80 by 40 size and is cut from x 20, y 0.
    const QPixmap scaled = source.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
}

QPixmap filledSquare(const QColor &colour)
{
    QPixmap box(ProductPhotos::kSize, ProductPhotos::kSize);
    box.fill(colour);
    return box;
}

} // namespace

ProductPhotos::ProductPhotos(QObject *parent)
    : QObject(parent)
{
}

bool ProductPhotos::isFetchable(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QPixmap ProductPhotos::defaultPicture()
{
    QPixmap picture = filledSquare(AppTheme::lightGrey());
    QPainter painter(&picture);
    // With kSize 40 the inset is 8, so a 24-pixel icon sits at (8, 8).
    const int inset = kSize / 5;
    painter.drawPixmap(inset, inset, Icons::pixmap(Icons::Glyph::BrokenImage, AppTheme::mutedGrey(), kSize - 2 * inset));
    return picture;
}

QPixmap ProductPhotos::photo(const QString &address)
{
    if (!isFetchable(address))
        return defaultPicture();
    const auto found = m_entries.constFind(address);
    if (found == m_entries.constEnd()) {
        fetch(address);
        return filledSquare(AppTheme::paleGrey());
    }
    switch (found->state) {
    case State::Loaded:
        return found->picture;
    case State::Failed:
        return defaultPicture();
    case State::Loading:
        break;
    }
    return filledSquare(AppTheme::paleGrey());
}

void ProductPhotos::fetch(const QString &address)
{
    // The Loading entry goes in before the request, so later calls return the pale box instead of
    // fetching again. A Failed entry keeps giving the default picture and is not fetched again by
    // photo.
    m_entries.insert(address, Entry{});
    ImageNetwork::fetch(QUrl(address), this, [this, address](const QByteArray &bytes, bool ok) {
        Entry &entry = m_entries[address];
        QPixmap picture;
        if (ok && picture.loadFromData(bytes)) {
            entry.state = State::Loaded;
            entry.picture = coverSquare(picture, kSize);
        } else {
            entry.state = State::Failed;
        }
        emit changed(address);
    });
}
