/*
 * A clickable card widget for one customer. The constructor builds a name label above a row of
 * icon-and-text parts, with the edit button to the right. A press on the edit button is forwarded
 * as editRequested. Any other click on the card goes through QAbstractButton's clicked signal and
 * becomes chosen. paintEvent lets the style sheet draw the card, and keyPressEvent adds Return and
 * Enter to the keys that click it.
 */
#include "app/views/sales/customer_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/accessible_decoration.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"

namespace {

// An icon and its text, left out when the text is empty.
void addPart(QWidget *card, QLayout *line, Icons::Glyph glyph, const QString &objectName, const QString &text)
{
    // With no text, neither the icon nor the label is made, so the parts after it move left into
    // its place.
    if (text.isEmpty())
        return;
    auto *icon = new QLabel(card);
    // The icon's name comes from the label's, so "customerCardEmail" gives
    // "customerCardEmailIcon".
    icon->setObjectName(objectName + QStringLiteral("Icon"));
    icon->setPixmap(Icons::pixmap(glyph, AppTheme::iconGrey(), 18));
    // The text says what it is; the icon only decorates it.
    AccessibleDecoration::hide(icon);
    auto *label = PlainText::label(text, card);
    label->setObjectName(objectName);
    label->setFont(AppStyle::font(label->font(), 16));
    line->addWidget(icon);
    line->addWidget(label);
}

} // namespace

CustomerCard::CustomerCard(const Customer &customer, int index, QWidget *parent)
    : QAbstractButton(parent)
    , m_customer(customer)
{
    // A customer with no short name gets an empty name label and an empty accessible name.
    const QString name = customer.shortName.value_or(QString());
    // The index keeps the names of cards apart: index 2 gives "customerCard2".
    setObjectName(QStringLiteral("customerCard%1").arg(index));
    setAccessibleName(name);
    AppStyle::setRole(this, "customerCard");
    setCursor(Qt::PointingHandCursor);
    // The card takes focus by Tab and by click, so the keys in keyPressEvent can reach it.
    setFocusPolicy(Qt::StrongFocus);
    // The edit button is a child widget and takes its own presses, so clicks on it end in
    // editRequested rather than here.
    connect(this, &QAbstractButton::clicked, this, &CustomerCard::chosen);

    auto *nameLabel = PlainText::label(name, this);
    nameLabel->setObjectName(QStringLiteral("customerCardName"));
    nameLabel->setFont(AppStyle::font(nameLabel->font(), 20));

    auto *details = new QHBoxLayout;
    details->setSpacing(6);
    addPart(this, details, Icons::Glyph::Badge, QStringLiteral("customerCardTaxId"),
            customer.federalTaxId.value_or(QString()));
    addPart(this, details, Icons::Glyph::Email, QStringLiteral("customerCardEmail"), customer.email.value_or(QString()));
    addPart(this, details, Icons::Glyph::Phone, QStringLiteral("customerCardPhone"), customer.phone.value_or(QString()));
    details->addStretch();

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(nameLabel);
    texts->addLayout(details);

    // The fixed 140 by 38 is the same size the list's delegate gives its painted edit button.
    m_edit = new QPushButton(QStringLiteral("Editar Cliente"), this);
    m_edit->setObjectName(QStringLiteral("customerCardEditButton"));
    m_edit->setAccessibleName(QStringLiteral("Editar Cliente"));
    // This keeps the button from becoming a dialog's default button, so Return stays with the
    // card.
    m_edit->setAutoDefault(false);
    m_edit->setFixedSize(140, 38);
    AppStyle::setRole(m_edit, QStringLiteral("outlinedCardButton"));
    connect(m_edit, &QPushButton::clicked, this, &CustomerCard::editRequested);

    // The text column gets stretch 1, so all spare width goes to it and the fixed button stays at
    // the right edge.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(texts, 1);
    layout->addWidget(m_edit, 0, Qt::AlignVCenter);
}

// The card's look is the style sheet's, drawn as for any styled widget.
void CustomerCard::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CustomerCard::keyPressEvent(QKeyEvent *event)
{
    // Return, and Enter on the keypad, click the card just as a mouse click does, which emits
    // chosen.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    // Other keys go to the base class, which already clicks on Space.
    QAbstractButton::keyPressEvent(event);
}
