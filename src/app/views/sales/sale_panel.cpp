/*
 * Lays out the sale card as a column: three headed entries (operator, professional, customer),
 * then three total lines. Each entry's host widget holds a picture and a name label in a row. A
 * name label is found later by its object name "name" through nameLabel. Pictures are swapped by
 * setPicture, which deletes the direct children marked panelPicture before inserting the new one
 * at the front. The setters restate text, accessible description and picture on each call. The
 * constructor calls only setCustomer and setTotals, so operator and professional have no picture
 * until their setters run.
 */
#include "app/views/sales/sale_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/circle_avatar.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"
#include "platform/money_text.h"

namespace {

// Every entry's name label shares this object name, so lookups start from a single entry.
const QString kName = QStringLiteral("name");

QLabel *nameLabel(QWidget *entry)
{
    // Searches the entry's descendants for the first QLabel with that name.
    return entry->findChild<QLabel *>(kName);
}

} // namespace

SalePanel::SalePanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("salePanel"));
    AppStyle::setRole(this, "card");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    // The operator entry is a plain widget, not a button, so it sends no click and gets neither
    // the panelEntry look nor the hand cursor.
    m_operator = entry(layout, QStringLiteral("panelOperator"), QStringLiteral("OPERADOR"), new QWidget(this));
    m_professional = new QPushButton(this);
    // The returned host is ignored here because the button is already stored.
    entry(layout, QStringLiteral("panelProfessional"), QStringLiteral("PROFISSIONAL"), m_professional);
    m_customer = new QPushButton(this);
    entry(layout, QStringLiteral("panelCustomer"), QStringLiteral("CLIENTE"), m_customer);
    connect(m_professional, &QPushButton::clicked, this, &SalePanel::professionalRequested);
    connect(m_customer, &QPushButton::clicked, this, &SalePanel::customerRequested);

    layout->addStretch();
    m_subtotal = totalLine(layout, QStringLiteral("panelSubtotal"), QStringLiteral("SUBTOTAL"), false);
    m_discount = totalLine(layout, QStringLiteral("panelDiscount"), QStringLiteral("DESCONTO"), false);
    m_total = totalLine(layout, QStringLiteral("panelTotal"), QStringLiteral("TOTAL A PAGAR"), true);

    setCustomer(std::nullopt, QString());
    setTotals(0, 0, 0);
}

void SalePanel::setOperator(const QString &name, const QString &photo)
{
    // An empty name shows a prompt in its place, in both the label and the accessible description.
    const QString shown = name.isEmpty() ? QStringLiteral("SELECIONAR OPERADOR") : name;
    nameLabel(m_operator)->setText(shown);
    m_operator->setAccessibleName(QStringLiteral("OPERADOR"));
    m_operator->setAccessibleDescription(shown);
    // A fresh avatar is made on every call; setPicture deletes the previous one.
    setPicture(m_operator, new CircleAvatar(QUrl(photo), kAvatarSize));
}

void SalePanel::setProfessional(const QString &name, const QString &photo)
{
    const QString shown = name.isEmpty() ? QStringLiteral("SELECIONAR PROFISSIONAL") : name;
    nameLabel(m_professional)->setText(shown);
    m_professional->setAccessibleName(QStringLiteral("PROFISSIONAL"));
    m_professional->setAccessibleDescription(shown);
    setPicture(m_professional, new CircleAvatar(QUrl(photo), kAvatarSize));
}

// With a customer the default avatar stands for them; without one the
// computer stands for a counter sale.
void SalePanel::setCustomer(std::optional<qint64> id, const QString &name)
{
    // Only the id decides a counter sale. For example, setCustomer(5, "") leaves m_counterSale
    // false and shows the text "VENDA BALCÃO" with the avatar rather than the computer icon.
    m_counterSale = !id.has_value();
    const QString shown = m_counterSale || name.isEmpty() ? QStringLiteral("VENDA BALCÃO") : name;
    QLabel *label = nameLabel(m_customer);
    label->setText(shown);
    AppStyle::setWeight(label, AppStyle::Weight::Bold);
    m_customer->setAccessibleName(QStringLiteral("CLIENTE"));
    m_customer->setAccessibleDescription(shown);
    if (m_counterSale) {
        // Created without a parent; setPicture gives it the entry as parent.
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("panelCustomerComputer"));
        icon->setAccessibleName(QStringLiteral("Venda balcão"));
        icon->setPixmap(Icons::pixmap(Icons::Glyph::Computer, AppTheme::headingGrey(), kAvatarSize));
        icon->setFixedSize(kAvatarSize, kAvatarSize);
        setPicture(m_customer, icon);
    } else {
        // An empty URL is passed, so the customer's avatar has no photo to load.
        setPicture(m_customer, new CircleAvatar(QUrl(), kAvatarSize));
    }
}

void SalePanel::setTotals(double subtotal, double discount, double total)
{
    // The three values are formatted independently; nothing here checks that the total follows
    // from the others.
    m_subtotal->setText(MoneyText::currency(subtotal));
    m_discount->setText(MoneyText::currency(discount));
    m_total->setText(MoneyText::currency(total));
}

QString SalePanel::operatorText() const
{
    return nameLabel(m_operator)->text();
}

QString SalePanel::professionalText() const
{
    return nameLabel(m_professional)->text();
}

QString SalePanel::customerText() const
{
    return nameLabel(m_customer)->text();
}

QString SalePanel::totalText() const
{
    return m_total->text();
}

// A heading, then the entry's picture and name side by side in host.
QWidget *SalePanel::entry(QVBoxLayout *layout, const QString &objectName, const QString &heading, QWidget *host)
{
    auto *title = new QLabel(heading, this);
    title->setObjectName(objectName + QStringLiteral("Heading"));
    AppStyle::setRole(title, "mutedText");
    layout->addWidget(title);

    host->setObjectName(objectName);
    // 48 for the picture plus 4 pixels of row margin above and below, 56 in all.
    host->setMinimumHeight(kAvatarSize + 8);
    // Only button hosts get the panelEntry role and the hand cursor.
    if (qobject_cast<QPushButton *>(host)) {
        AppStyle::setRole(host, "panelEntry");
        host->setCursor(Qt::PointingHandCursor);
    }
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(12);
    // Stretch factor 1 lets the name take the spare width; the picture is inserted in front of it
    // later.
    auto *name = PlainText::label(host);
    name->setObjectName(kName);
    name->setWordWrap(true);
    // Mouse-transparent, so a click on the text reaches the button host.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name, 1);
    layout->addWidget(host);
    return host;
}

void SalePanel::setPicture(QWidget *entry, QWidget *picture)
{
    // Both the name and the picture are direct children of the host. The panelPicture property
    // tells them apart, so only pictures are deleted.
    const auto children = entry->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->property("panelPicture").toBool())
            delete child;
    }
    // A name the caller already set is kept, for example panelCustomerComputer; otherwise it
    // becomes, say, panelProfessionalPicture.
    if (picture->objectName().isEmpty())
        picture->setObjectName(entry->objectName() + QStringLiteral("Picture"));
    picture->setProperty("panelPicture", true);
    picture->setParent(entry);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cast relies on entry() having given every host a QHBoxLayout. Index 0 puts the picture
    // left of the name.
    static_cast<QHBoxLayout *>(entry->layout())->insertWidget(0, picture);
}

QLabel *SalePanel::totalLine(QVBoxLayout *layout, const QString &objectName, const QString &heading, bool large)
{
    auto *title = new QLabel(heading, this);
    title->setObjectName(objectName + QStringLiteral("Heading"));
    auto *value = new QLabel(this);
    value->setObjectName(objectName);
    AccessibleLabel::nameAfterCaption(value, heading);
    // Only TOTAL A PAGAR passes large, giving its heading and value the totalText role.
    if (large) {
        AppStyle::setRole(title, "totalText");
        AppStyle::setRole(value, "totalText");
    } else {
        AppStyle::setRole(title, "mutedText");
        AppStyle::setRole(value, "mutedText");
    }
    // The heading sits at the left and the stretch pushes the value to the right edge.
    auto *row = new QHBoxLayout;
    row->addWidget(title);
    row->addStretch();
    row->addWidget(value);
    layout->addLayout(row);
    return value;
}
