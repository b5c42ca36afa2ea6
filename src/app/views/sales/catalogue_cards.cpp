/*
 * The counter's catalogue as a flow of cards. setItems rebuilds everything: it shows at most
 * kShownCards items and adds a search card when the list is longer than kCardsBeforeSearch.
 * Tapping a card that is enabled emits tapped with its item and a quantity of 1. fitTo sets one
 * width for every card, and setItems must be followed by fitTo for new cards to get that width.
 */
#include "app/views/sales/catalogue_cards.h"

#include <QPointer>
#include <QPushButton>

#include <algorithm>

#include "app/views/sales/card_item.h"
#include "app/views/sales/product_tile.h"
#include "app/widgets/app_style.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/icons.h"
#include "platform/money_text.h"

using ItemPicker::ProductTile;

namespace {

constexpr double kCardWidthShare = 0.1;

bool isComboItem(const Item &item)
{
    // Only a type of exactly "Combo" counts; an item without a type is never a combo.
    return item.type.value_or(QString()) == QLatin1String("Combo");
}

QString availabilityText(const Item &item)
{
    // A combo reads as available however much stock its components have.
    if (isComboItem(item))
        return QStringLiteral("Dísponivel");
    if (CatalogueCards::inStock(item))
        return QStringLiteral("Qtd. ") + MoneyText::plainNumber(ProductTile::availableOf(item));
    return QStringLiteral("Indisponível");
}

} // namespace

CatalogueCards::CatalogueCards(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("catalogueCards"));
    setAccessibleName(QStringLiteral("Catálogo"));
    new FlowLayout(this, 8);
}

bool CatalogueCards::inStock(const Item &item)
{
    return isComboItem(item) || ProductTile::availableOf(item) > 0;
}

Item CatalogueCards::comboItemFor(const SaleRow &row, const QList<Item> &items)
{
    for (const Item &item : items) {
        // Both id and type must match, so a product and a combo that share an id stay apart.
        if (item.id == row.itemId && item.type == row.itemType)
            return item;
    }
    // When nothing matches, the entry is built from the row; it has no price or photo.
    Item item;
    item.id = row.itemId;
    item.name = row.name;
    item.type = row.itemType;
    item.items = row.items.value_or(QList<ComboComponent>());
    return item;
}

void CatalogueCards::setItems(const QList<Item> &items)
{
    clear();
    // An empty list hides the whole catalogue.
    setVisible(!items.isEmpty());
    const int shown = std::min(int(items.size()), kShownCards);
    for (int i = 0; i < shown; ++i) {
        CardItem *added = card(i, items.at(i));
        layout()->addWidget(added);
        m_cards.append(added);
    }
    // Examples: 5 items give 5 cards and no search card; 8 give 8 cards and a search card; 20 give
    // 11 cards and a search card.
    if (items.size() > kCardsBeforeSearch)
        addSearchCard();
}

void CatalogueCards::fitTo(int windowWidth)
{
    // For example, a 1280-pixel window gives 128-pixel cards, and a 600-pixel window gives 60,
    // which is raised to 80.
    const int cardWidth = std::max(80, int(windowWidth * kCardWidthShare));
    for (CardItem *shown : std::as_const(m_cards))
        shown->setFixedWidth(cardWidth);
    if (m_searchCard)
        m_searchCard->setFixedWidth(cardWidth);
}

void CatalogueCards::clear()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    delete m_searchCard;
    m_searchCard = nullptr;
}

CardItem *CatalogueCards::card(int index, const Item &item)
{
    // The card's callback may outlive this widget; the QPointer keeps a late tap from emitting on
    // a destroyed object.
    QPointer<CatalogueCards> self(this);
    auto *added = new CardItem(item.name.value_or(QString()), availabilityText(item), item.photos.value_or(QString()),
                               1.0, ProductTile::priceOf(item).value_or(0.0),
                               [self, item](double quantity) {
                                   if (self)
                                       emit self->tapped(item, quantity);
                               },
                               this);
    added->setObjectName(QStringLiteral("cardItem%1").arg(index));
    // An out-of-stock product is dimmed but still takes taps; only a missing id or price disables
    // the card.
    added->setDimmed(!inStock(item));
    added->setEnabled(item.id.has_value() && ProductTile::priceOf(item).has_value());
    return added;
}

void CatalogueCards::addSearchCard()
{
    m_searchCard = new QPushButton(Icons::icon(Icons::Glyph::Search, Qt::white, 32), QStringLiteral("Pesquisar\nItem"),
                                   this);
    m_searchCard->setObjectName(QStringLiteral("searchCard"));
    m_searchCard->setAccessibleName(QStringLiteral("Pesquisar Item"));
    AppStyle::setRole(m_searchCard, "catalogueCard");
    m_searchCard->setCursor(Qt::PointingHandCursor);
    m_searchCard->setFixedHeight(CardItem::kHeight);
    connect(m_searchCard, &QPushButton::clicked, this, &CatalogueCards::searchRequested);
    layout()->addWidget(m_searchCard);
}
