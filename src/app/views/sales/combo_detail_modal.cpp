/*
 * A read-only dialog that shows a combo's components. The title is made from the item's name.
 * Below a heading comes one indented block per component, each with name, quantity and value,
 * separated by 8 pixels of space. A stretch pushes the blocks to the top, and the one Fechar
 * button closes the dialog.
 */
#include "app/views/sales/combo_detail_modal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/app_style.h"
#include "app/widgets/plain_text.h"

#include "platform/decimal_text.h"
#include "platform/money_text.h"

namespace {

QLabel *line(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

ComboDetailModal::ComboDetailModal(Item item, QWidget *parent)
    : ModalDialog(QStringLiteral("comboDetailModal"), QStringLiteral("Detalhes de ") + item.name.value_or(QString()),
                  parent)
    , m_item(std::move(item))
{
    setMinimumWidth(420);
    titleLabel()->setObjectName(QStringLiteral("comboDetailTitle"));
    layout()->setContentsMargins(24, 24, 16, 12);
    body()->setSpacing(0);

    auto *heading = line(QStringLiteral("Itens do Combo:"), QStringLiteral("comboDetailHeading"), this);
    AppStyle::setRole(heading, "strongText");
    body()->addWidget(heading);
    // A combo without an items list shows only the heading.
    const QList<ComboComponent> components = m_item.items.value_or(QList<ComboComponent>());
    for (int i = 0; i < components.size(); ++i) {
        // The index names each block, comboComponent0, comboComponent1 and so on, in list order.
        body()->addWidget(componentBlock(components.at(i), i));
        body()->addSpacing(8);
    }
    body()->addStretch();

    m_close = addButton(QStringLiteral("comboDetailCloseButton"), QStringLiteral("Fechar"), Qt::transparent);
    m_close->setFlat(true);
    AppStyle::setRole(m_close, QStringLiteral("plainTextButton"));
    connect(m_close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(m_close);
}

QWidget *ComboDetailModal::componentBlock(const ComboComponent &component, int index)
{
    // The block has no parent here; adding it to body() makes the dialog its parent.
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("comboComponent%1").arg(index));
    auto *layout = new QVBoxLayout(block);
    // The 16-pixel left margin indents each block under the heading.
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line(QStringLiteral("Nome: ") + component.itemName.value_or(QString()),
                           QStringLiteral("comboComponentName"), block));
    // The quantity is shown as stored, with no number formatting; a missing value shows as nothing
    // after the caption.
    layout->addWidget(line(QStringLiteral("Quantidade: ") + component.qty.value_or(QString()),
                           QStringLiteral("comboComponentQuantity"), block));
    // A subtotal that does not read as a number shows as zero.
    const double subtotal = DecimalText::read(component.subtotal).value_or(0.0);
    layout->addWidget(line(QStringLiteral("Valor: R$ ") + MoneyText::brl(subtotal),
                           QStringLiteral("comboComponentValue"), block));
    return block;
}
