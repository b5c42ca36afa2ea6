#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>

// The professionals' pictures the calendar's tiles paint, fetched once per
// address through the shared image network. Only http and https addresses
// are fetched; any other, or one that fails, gives the default avatar.
class AvatarPixmaps : public QObject
{
    Q_OBJECT
public:
    static AvatarPixmaps &instance();

    static bool isFetchable(const QString &address);
    // The picture for address now: the default avatar until it has arrived.
    QPixmap pixmap(const QString &address);
    static QPixmap defaultAvatar();

signals:
    // A picture arrived; tiles showing it repaint.
    void arrived(const QString &address);

private:
    AvatarPixmaps() = default;

    QHash<QString, QPixmap> m_pictures;
    QPixmap m_default;
};
