#pragma once

#include <QList>
#include <QWidget>

#include "app/models/itens.h"
#include "app/models/sale_rows.h"

class CardItem;
class QPushButton;

// The counter's catalogue: a card for each of the first items, and a
// "Pesquisar Item" card once there are more than a few. Hidden while there
// is no item.
class CatalogueCards : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShownCards = 11;
    static constexpr int kCardsBeforeSearch = 6;

    explicit CatalogueCards(QWidget *parent = nullptr);

    // Whether the item may be sold at all: a combo, or a product in stock.
    static bool inStock(const Item &item);

    // The combo's catalogue entry, or, when the catalogue does not hold it, an
    // entry of the row's own name and components.
    static Item comboItemFor(const SaleRow &row, const QList<Item> &items);

    void setItems(const QList<Item> &items);
    // Every card a tenth of the window's width, at least 80.
    void fitTo(int windowWidth);

    QList<CardItem *> cards() const { return m_cards; }
    QPushButton *searchCard() const { return m_searchCard; }

signals:
    void tapped(const Item &item, double quantity);
    void searchRequested();

private:
    void clear();
    CardItem *card(int index, const Item &item);
    void addSearchCard();

    QList<CardItem *> m_cards;
    QPushButton *m_searchCard = nullptr;
};
