#pragma once

#include <QLabel>
#include <QUrl>

class QNetworkAccessManager;

// An image fetched from an address and shown scaled to a fixed height. The
// request is a plain GET: it carries none of the back-office headers.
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
    QUrl m_url;
    int m_height;
    bool m_loaded = false;
    QNetworkAccessManager *m_network = nullptr;
};
