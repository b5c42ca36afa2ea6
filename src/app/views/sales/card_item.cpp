/*
 * A catalogue card built as a push button. The photo fills the card behind three text labels: the
 * name, the price and the availability. Every label ignores the mouse except the name, so a press
 * reaches the button and calls the tap callback with the card's quantity. The name is first cut to
 * kNameLimit characters and "...", then shortened further on each resize until it fits the card's
 * inner width.
 */
#include "app/views/sales/card_item.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/accessible_decoration.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/network_image.h"
#include "app/widgets/plain_text.h"
#include "platform/money_text.h"

namespace {

// Three seconds.
constexpr int kNameToolTipMs = 3000;

} // namespace

CardItem::CardItem(const QString &name, const QString &availabilityText, const QString &photo, double quantity,
                   double amount, std::function<void(double)> onTap, QWidget *parent)
    : QPushButton(parent)
    , m_quantity(quantity)
    , m_onTap(std::move(onTap))
    , m_nameText(shortName(name))
{
    setObjectName(QStringLiteral("cardItem"));
    setAccessibleName(name);
    // Screen readers get the price and the availability as the card's description, for example
    // "R$12,50, Qtd. 3".
    setAccessibleDescription(QStringLiteral("R$") + MoneyText::brl(amount) + QStringLiteral(", ") + availabilityText);
    AppStyle::setRole(this, "catalogueCard");
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);

    // The photo is not placed in the layout: it is lowered beneath the labels, and resizeEvent
    // stretches it over the whole card.
    m_photo = new NetworkImage(QUrl(photo), NetworkImage::cardPhoto(), this);
    m_photo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_photo->lower();
    // The card is named after its item; the picture, or its placeholder, adds nothing to read.
    AccessibleDecoration::hide(m_photo);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    // addText adds to layout(), so the layout must exist before the first label is added.
    m_name = addText(QStringLiteral("cardItemName"), m_nameText, 14, true);
    // The card's width decides how much of the name shows; the name never widens it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setToolTip(PlainText::toolTip(name));
    m_name->setToolTipDuration(kNameToolTipMs);
    // The tooltip needs the label to see the mouse; a click still reaches the card.
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_price = addText(QStringLiteral("cardItemPrice"), QStringLiteral("R$") + MoneyText::brl(amount), 13, false);
    AccessibleLabel::nameAfterCaption(m_price, QStringLiteral("Preço"));
    m_availability = addText(QStringLiteral("cardItemAvailability"), availabilityText, 12, false);
    layout->addStretch();

    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap(m_quantity);
    });
}

QString CardItem::shortName(const QString &name)
{
    // Names of any length get the dots: "Gel" becomes "Gel...", and a 20-character name keeps its
    // first 15 characters before the dots.
    return name.left(kNameLimit) + QStringLiteral("...");
}

QString CardItem::shownNameText() const
{
    return m_name->text();
}

// Fewer characters of the name, always followed by "...", until they fit.
void CardItem::fitName()
{
    const QMargins margins = layout()->contentsMargins();
    // The name may use the card's width minus the layout's 8-pixel side margins.
    const int room = width() - margins.left() - margins.right();
    const QFontMetrics metrics(m_name->font());
    const QString dots = QStringLiteral("...");
    QString shown = m_nameText;
    // kept starts at the count of characters before the dots and drops by one per pass while the
    // text is too wide. For "Shampoo Anticas...", the next try is "Shampoo Antica...", and at
    // worst only "..." is left.
    for (qsizetype kept = m_nameText.size() - dots.size(); kept > 0 && metrics.horizontalAdvance(shown) > room;)
        shown = m_nameText.left(--kept) + dots;
    m_name->setText(shown);
}

QString CardItem::priceText() const
{
    return m_price->text();
}

QString CardItem::availabilityText() const
{
    return m_availability->text();
}

void CardItem::setDimmed(bool dimmed)
{
    m_dimmed = dimmed;
    if (!dimmed) {
        // Removing the effect deletes the one installed before.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.5);
    // A new effect replaces, and deletes, any effect already on the card, so repeated calls do not
    // stack.
    setGraphicsEffect(effect);
}

void CardItem::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_photo->setGeometry(rect());
    // The room for the name changes with the width, so the name is fitted again after each resize.
    fitName();
}

QLabel *CardItem::addText(const QString &objectName, const QString &text, int pixelSize, bool bold)
{
    auto *label = PlainText::label(text, this);
    label->setObjectName(objectName);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppStyle::setText(label, pixelSize, AppStyle::boldIf(bold));
    layout()->addWidget(label);
    return label;
}
