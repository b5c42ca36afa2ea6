/*
 * Shows one product picture in a modal label. The constructor starts a single fetch, and the
 * finished handler decodes the bytes into m_picture. showPicture then scales that stored original
 * to the label's size, both when the picture arrives and each time fittedToWindow resizes the
 * label.
 */
#include "app/views/inventory/product_image_dialog.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QVBoxLayout>

#include "app/views/inventory/product_photos.h"
#include "app/widgets/image_network.h"

namespace {

// A 1000 by 700 window gives an 800 by 560 box.
constexpr double kWindowShare = 0.8;

} // namespace

ProductImageDialog::ProductImageDialog(const QString &address, QWidget *parent)
    : ModalDialog(QStringLiteral("productImageDialog"), QString(), parent)
    , m_address(address)
{
    m_box = new QLabel(this);
    m_box->setObjectName(QStringLiteral("productImage"));
    m_box->setAccessibleName(QStringLiteral("Foto do produto"));
    m_box->setAlignment(Qt::AlignCenter);
    body()->addWidget(m_box);
    load();
}

ProductImageDialog::~ProductImageDialog()
{
    // The QPointer is null once the reply has been deleted, so only a request still open is
    // aborted.
    if (m_reply)
        m_reply->abort();
}

void ProductImageDialog::load()
{
    if (!ProductPhotos::isFetchable(m_address))
        return;
    QNetworkRequest request = ImageNetwork::request(QUrl(m_address));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = ImageNetwork::manager()->get(request);
    // A network error, or bytes QPixmap cannot decode, leaves m_picture null, so nothing is shown.
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply.data()] {
        reply->deleteLater();
        QPixmap picture;
        if (reply->error() == QNetworkReply::NoError && picture.loadFromData(reply->readAll())) {
            m_picture = picture;
            showPicture();
        }
    });
}

void ProductImageDialog::fittedToWindow(const QSize &window)
{
    m_box->setFixedSize(int(window.width() * kWindowShare), int(window.height() * kWindowShare));
    showPicture();
}

void ProductImageDialog::showPicture()
{
    // Scaling from the kept original, not from the label's current pixmap, keeps the quality
    // across repeated resizes.
    if (!m_picture.isNull())
        m_box->setPixmap(m_picture.scaled(m_box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
