/*
 * Builds the item picker's result area from three stacked parts: a message label, a grid of
 * pulsing bars and a box of tiles. It shows only the part that fits the current search text and
 * item list. rebuild is the single entry point. The constructor calls it with nothing typed, a
 * one-shot timer calls it again through finishLoading when the loading delay ends, and callers
 * call it for each search. Quantities chosen on tiles live in a hash keyed by item id that
 * outlasts rebuilds, and tile signals are re-emitted as the view's own.
 */
#include "app/views/sales/products_list_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "app/views/sales/product_tile.h"
#include "app/widgets/app_style.h"
#include "app/widgets/pulsing_placeholder.h"

namespace ItemPicker {

ProductsListView::ProductsListView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("itemPickerResults"));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("itemPickerMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("itemPickerPlaceholder"));
    m_placeholder->setAccessibleName(QStringLiteral("Carregando"));
    auto *bars = new QGridLayout(m_placeholder);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(12);
    // 10 rows by 5 columns gives 50 bars.
    for (int row = 0; row < kPlaceholderRows; ++row) {
        for (int column = 0; column < kPlaceholderColumns; ++column)
            bars->addWidget(new PulsingPlaceholder(m_placeholder), row, column);
    }

    m_tileBox = new QWidget(this);
    m_tileBox->setObjectName(QStringLiteral("itemPickerTiles"));
    m_tileLayout = new QVBoxLayout(m_tileBox);
    m_tileLayout->setContentsMargins(0, 0, 0, 0);
    m_tileLayout->setSpacing(4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_message);
    layout->addWidget(m_placeholder);
    layout->addWidget(m_tileBox);
    layout->addStretch();

    // Until this fires, m_loading stays true and a search with results shows the bars instead of
    // tiles. The timer uses the view as its context, so the call is dropped if the view is
    // destroyed first.
    QTimer::singleShot(kLoadingMs, this, &ProductsListView::finishLoading);
    // Starts the view on the "type a name" hint.
    rebuild(QString(), {});
}

void ProductsListView::rebuild(const QString &searchText, const QList<Item> &items)
{
    // The arguments are stored before any early return, so finishLoading can replay the latest
    // request.
    m_searchText = searchText;
    m_items = items;
    // Old tiles go on every call, including when a message or the bars are shown instead.
    clearTiles();
    m_placeholder->hide();
    m_message->hide();
    // The checks run in this order: empty text, then empty items, then loading. The bars therefore
    // appear only for a search that has results; for example, rebuild("x", {}) during loading
    // shows "Nenhum resultado encontrado".
    if (searchText.isEmpty()) {
        showMessage(QStringLiteral("Digite o nome de um produto para pesquisar."), "largeHint");
        return;
    }
    if (items.isEmpty()) {
        showMessage(QStringLiteral("Nenhum resultado encontrado"), "hint");
        return;
    }
    if (m_loading) {
        m_placeholder->show();
        return;
    }
    // Tiles added to a shown box are each shown later, one layout pass apiece;
    // added to a hidden box, they show together with it in one pass.
    m_tileBox->hide();
    for (const Item &item : items) {
        ProductTile *tile = tileFor(item);
        m_tileLayout->addWidget(tile);
        m_tiles.append(tile);
    }
    m_tileBox->show();
}

void ProductsListView::finishLoading()
{
    // The flag is cleared before the rebuild; otherwise the rebuild would show the bars again.
    m_loading = false;
    rebuild(m_searchText, m_items);
}

void ProductsListView::clearTiles()
{
    // Deleting a widget also takes it out of m_tileLayout, so only the list needs clearing.
    for (ProductTile *tile : std::as_const(m_tiles))
        delete tile;
    m_tiles.clear();
}

void ProductsListView::showMessage(const QString &text, const char *look)
{
    m_message->setText(text);
    AppStyle::setRole(m_message, QString::fromLatin1(look));
    m_message->show();
}

ProductTile *ProductsListView::tileFor(const Item &item)
{
    // An item without an id uses key 0, so all such items share one stored quantity.
    const qint64 id = item.id.value_or(0);
    // startingQuantity is used only the first time an id is seen. After that, the tile takes
    // whatever value was last stored.
    if (!m_quantities.contains(id))
        m_quantities.insert(id, ProductTile::startingQuantity(item));
    auto *tile = new ProductTile(item, m_quantities.value(id), m_tileBox);
    // Every change is written back, so a tile recreated by a later rebuild starts from it.
    connect(tile, &ProductTile::quantityChanged, this, [this, id](double quantity) { m_quantities.insert(id, quantity); });
    // The emitted tile lives only until the next rebuild deletes it.
    connect(tile, &ProductTile::addRequested, this, [this, tile] { emit addRequested(tile); });
    connect(tile, &ProductTile::comboDetailsRequested, this, [this, item] { emit comboDetailsRequested(item); });
    return tile;
}

} // namespace ItemPicker
