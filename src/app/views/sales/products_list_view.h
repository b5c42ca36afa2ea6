#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "app/models/itens.h"

class QLabel;
class QVBoxLayout;

namespace ItemPicker {

class ProductTile;

// The results of the item picker: a hint while nothing is typed, "Nenhum
// resultado encontrado" for an empty answer, a placeholder during the first
// second, then one tile per item. The quantity chosen for an item id stays
// for the life of the view, also when the item leaves the results and comes back.
class ProductsListView : public QWidget
{
    Q_OBJECT
public:
    explicit ProductsListView(QWidget *parent = nullptr);

    static constexpr int kLoadingMs = 1000;
    static constexpr int kPlaceholderRows = 10;
    static constexpr int kPlaceholderColumns = 5;

    void rebuild(const QString &searchText, const QList<Item> &items);

    bool isLoading() const { return m_loading; }
    QList<ProductTile *> tiles() const { return m_tiles; }
    QLabel *message() const { return m_message; }
    // The grid of pulsing bars shown during the first second.
    QWidget *placeholder() const { return m_placeholder; }

signals:
    void addRequested(ItemPicker::ProductTile *tile);
    void comboDetailsRequested(const Item &item);

private:
    void finishLoading();
    void clearTiles();
    void showMessage(const QString &text, const char *look);
    ProductTile *tileFor(const Item &item);

    bool m_loading = true;
    QHash<qint64, double> m_quantities;
    QString m_searchText;
    QList<Item> m_items;
    QList<ProductTile *> m_tiles;
    QLabel *m_message = nullptr;
    QWidget *m_placeholder = nullptr;
    QWidget *m_tileBox = nullptr;
    QVBoxLayout *m_tileLayout = nullptr;
};

} // namespace ItemPicker
