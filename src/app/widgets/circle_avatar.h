#pragma once

#include <QLabel>
#include <QUrl>

class QPixmap;

// A round picture of a person, fetched through the shared image network: a
// grey disc while it loads, and the default avatar when there is no address
// or the image cannot be loaded. The picture is cropped to fill the circle.
class CircleAvatar : public QLabel
{
    Q_OBJECT
public:
    enum class State { Loading, Loaded, Default };

    CircleAvatar(const QUrl &url, int diameter, QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    State state() const { return m_state; }

signals:
    void settled();

private:
    void showBytes(const QByteArray &bytes);
    void showDefault();
    void showPicture(const QPixmap &picture, State state);
    QPixmap round(const QPixmap &picture) const;

    QUrl m_url;
    int m_diameter;
    State m_state = State::Loading;
};
