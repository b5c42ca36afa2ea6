#pragma once

#include <QLabel>
#include <QUrl>

// An image fetched from an address and shown scaled to a fixed height. The
// request is a plain GET through the shared image network: it carries none of
// the back-office headers, and an image fetched before comes from the cache.
class NetworkImage : public QLabel
{
    Q_OBJECT
public:
    NetworkImage(const QUrl &url, int height, QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    bool isLoaded() const { return m_loaded; }

signals:
    void loaded();
    void failed();

private:
    void showImage(const QByteArray &bytes);
    void fail();

    QUrl m_url;
    int m_height;
    bool m_loaded = false;
};
