/*
 * Builds a product tile for the item picker. The first line holds the name and code. The second
 * holds the price, the quantity controls and, for a combo, a details button, with "Adicionar" on
 * the right. The tile keeps its own copy of the item and a quantity. decrease and increase move
 * the quantity by one within 0 and the item's available amount. setQuantity refreshes the label
 * and the enabled look and emits quantityChanged. Adding is requested by the button or by a left
 * click released inside the tile, while canAdd holds.
 */
#include "app/views/sales/product_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/plain_text.h"
#include "platform/decimal_text.h"
#include "platform/money_text.h"

namespace ItemPicker {

namespace {

// Names longer than this are cut by shortName and end in "...".
constexpr int kNameLimit = 50;

bool isCombo(const Item &item)
{
    // An item without a type is never a combo.
    return item.type.value_or(QString()) == QLatin1String("Combo");
}

} // namespace

ProductTile::ProductTile(Item item, double quantity, QWidget *parent)
    : QFrame(parent)
    , m_item(std::move(item))
    , m_quantity(quantity)
{
    // A missing id shows as 0 in the object name and the code, as in "COD: 0". canAdd still
    // refuses such an item.
    const qint64 id = m_item.id.value_or(0);
    const QString name = m_item.name.value_or(QString());
    setObjectName(QStringLiteral("productTile%1").arg(id));
    setAccessibleName(name);
    AppStyle::setRole(this, "itemTile");
    setCursor(Qt::PointingHandCursor);

    auto *title = PlainText::label(shortName(name), this);
    title->setObjectName(QStringLiteral("productTileName"));
    auto *code = new QLabel(QStringLiteral("COD: %1").arg(id), this);
    code->setObjectName(QStringLiteral("productTileCode"));
    AppStyle::setRole(code, "mutedText");
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(title);
    titleLine->addWidget(code);
    titleLine->addStretch();

    // A missing price shows as zero, but canAdd refuses the item.
    auto *price = new QLabel(QStringLiteral("R$") + MoneyText::brl(priceOf(m_item).value_or(0.0)), this);
    price->setObjectName(QStringLiteral("productTilePrice"));
    AccessibleLabel::nameAfterCaption(price, QStringLiteral("Preço"));
    auto *secondLine = new QHBoxLayout;
    secondLine->setSpacing(8);
    secondLine->addWidget(price);
    const bool weighed = m_item.weighed.value_or(false);
    // Weighed items get no minus or plus buttons, so their quantity changes only through
    // setQuantity.
    if (!weighed) {
        m_minus = iconButton(QStringLiteral("−"), QStringLiteral("productTileMinus"), QStringLiteral("Diminuir quantidade"));
        connect(m_minus, &QPushButton::clicked, this, &ProductTile::decrease);
        secondLine->addWidget(m_minus);
    }
    m_quantityLabel = new QLabel(this);
    m_quantityLabel->setObjectName(QStringLiteral("productTileQuantity"));
    AccessibleLabel::nameAfterCaption(m_quantityLabel, QStringLiteral("Quantidade"));
    secondLine->addWidget(m_quantityLabel);
    if (!weighed) {
        m_plus = iconButton(QStringLiteral("+"), QStringLiteral("productTilePlus"), QStringLiteral("Aumentar quantidade"));
        connect(m_plus, &QPushButton::clicked, this, &ProductTile::increase);
        secondLine->addWidget(m_plus);
    }
    if (isCombo(m_item)) {
        m_combo = iconButton(QStringLiteral("☰"), QStringLiteral("productTileComboDetails"), QStringLiteral("Itens do combo"));
        connect(m_combo, &QPushButton::clicked, this, &ProductTile::comboDetailsRequested);
        secondLine->addWidget(m_combo);
    }
    secondLine->addStretch();

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    text->addLayout(titleLine);
    text->addLayout(secondLine);

    m_add = new QPushButton(QStringLiteral("Adicionar"), this);
    m_add->setObjectName(QStringLiteral("productTileAddButton"));
    m_add->setAccessibleName(QStringLiteral("Adicionar ") + name);
    m_add->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(m_add, "outlinedAction");
    // The button emits addRequested directly. refresh enables it only while canAdd holds.
    connect(m_add, &QPushButton::clicked, this, &ProductTile::addRequested);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addLayout(text, 1);
    layout->addWidget(m_add, 0, Qt::AlignVCenter);
    // The first refresh fills the quantity label and the enabled state from the quantity given.
    refresh();
}

double ProductTile::availableOf(const Item &item)
{
    // An item without an available amount gets kUnknownAvailable, which then also bounds
    // increase().
    return item.available.value_or(kUnknownAvailable);
}

double ProductTile::startingQuantity(const Item &item)
{
    // Combos start at 1 whatever their availability. Other items start at 1 only if some are
    // available, and at 0 otherwise, which makes canAdd false.
    if (isCombo(item))
        return 1.0;
    return availableOf(item) > 0 ? 1.0 : 0.0;
}

std::optional<double> ProductTile::priceOf(const Item &item)
{
    if (!item.price)
        return std::nullopt;
    // The price text is parsed again on every call, and canAdd and refresh both call this.
    return DecimalText::parse(item.price->toStdString());
}

QString ProductTile::shortName(const QString &name)
{
    if (name.size() <= kNameLimit)
        return name;
    // Example: a 60-character name gives its first 50 characters and "...", 53 in all.
    return name.left(kNameLimit) + QStringLiteral("...");
}

// An item that could not be priced or named in the sale cannot be added.
bool ProductTile::canAdd() const
{
    return m_quantity != 0 && m_item.id.has_value() && priceOf(m_item).has_value();
}

QString ProductTile::quantityText() const
{
    // Reads back the text refresh wrote, so it follows the last setQuantity.
    return m_quantityLabel->text();
}

void ProductTile::decrease()
{
    // Never steps down from 0 or below.
    if (m_quantity > 0)
        setQuantity(m_quantity - 1);
}

void ProductTile::increase()
{
    // Steps up only while under the available amount. With 3 available, 2 becomes 3 and 3 stays 3.
    if (m_quantity < availableOf(m_item))
        setQuantity(m_quantity + 1);
}

void ProductTile::setQuantity(double quantity)
{
    // An unchanged value neither refreshes nor emits, so listeners get no repeated
    // quantityChanged.
    if (quantity == m_quantity)
        return;
    m_quantity = quantity;
    refresh();
    emit quantityChanged(m_quantity);
}

// A press on the tile is the tile's, never a tap outside the dialog.
void ProductTile::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ProductTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Only a left release still inside the tile adds, so dragging off the tile cancels. Presses on
    // the child buttons are handled by those buttons.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && canAdd())
        emit addRequested();
}

QPushButton *ProductTile::iconButton(const QString &text, const QString &name, const QString &accessibleName)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    // 32 by 32 keeps the minus, plus and combo buttons the same size whatever their glyph.
    button->setFixedSize(32, 32);
    AppStyle::setRole(button, "iconButton");
    return button;
}

void ProductTile::refresh()
{
    m_quantityLabel->setText(MoneyText::plainNumber(m_quantity));
    m_add->setEnabled(canAdd());
    // The button and the tile's look both follow canAdd, so they always agree.
    AppStyle::setLook(this, "enabledTile", canAdd());
}

} // namespace ItemPicker
