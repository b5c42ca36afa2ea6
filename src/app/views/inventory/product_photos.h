#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>

// The pictures of the products table, each fetched once through the shared
// image network: while one loads it is a light grey box, and a product
// without a photo, or whose photo cannot be had, shows the default picture.
// Only http and https addresses are fetched.
class ProductPhotos : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSize = 40;

    explicit ProductPhotos(QObject *parent = nullptr);

    // Whether address is one the application fetches (http or https).
    static bool isFetchable(const QString &address);
    // The picture for a product's photos text, starting its fetch if needed.
    QPixmap photo(const QString &address);
    static QPixmap defaultPicture();

signals:
    // A picture arrived or failed; its rows show it now.
    void changed(const QString &address);

private:
    enum class State { Loading, Loaded, Failed };
    struct Entry {
        State state = State::Loading;
        QPixmap picture;
    };
    void fetch(const QString &address);

    QHash<QString, Entry> m_entries;
};
