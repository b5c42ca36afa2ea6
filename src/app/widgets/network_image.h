#pragma once

#include <QLabel>
#include <QPixmap>
#include <QUrl>

// An image fetched from an address. The request is a plain GET through the
// shared image network: it carries none of the back-office headers, and an
// image fetched before comes from the cache. While it loads the view is a grey
// block; when it cannot be loaded it shows an error icon.
class NetworkImage : public QLabel
{
    Q_OBJECT
public:
    enum class State { Loading, Loaded, Failed };
    enum class Fit {
        ToHeight, // scaled to the fixed height, as wide as it comes
        Fill,     // covers the whole box, cropped to keep its proportions
    };

    struct Look {
        Fit fit = Fit::Fill;
        qreal opacity = 1.0;
        // Shown when the address is empty: an address, or an asset (":/...").
        QString fallback;
        // Where the error icon sits in the box.
        Qt::Alignment iconAlignment = Qt::AlignCenter;
    };

    // Scaled to a fixed height (the app bar's logo).
    NetworkImage(const QUrl &url, int height, QWidget *parent = nullptr);
    NetworkImage(const QUrl &url, const Look &look, QWidget *parent = nullptr);

    // A catalogue card's photo: fills the card at opacity 0.6, the default
    // product image for items without a photo; the error icon sits at the
    // bottom, clear of the card's texts.
    static Look cardPhoto();

    // The address shown: the one given, or the fallback when that was empty.
    QUrl url() const { return m_url; }
    State state() const { return m_state; }
    bool isLoaded() const { return m_state == State::Loaded; }
    // The place of the error icon, drawn there once loading has failed.
    QRect errorIconRect() const;
    qreal imageOpacity() const { return m_look.opacity; }

    QSize sizeHint() const override;

signals:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load(const QUrl &given);
    void showImage(const QByteArray &bytes);
    void fail();
    void setState(State state);
    void paintImage(QPainter &painter);

    Look m_look;
    int m_height = 0;
    QUrl m_url;
    QString m_localPath;
    State m_state = State::Loading;
    QPixmap m_image;
};
