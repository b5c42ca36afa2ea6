#include "app/views/sales/combo_detail_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/decimal_text.h"
#include "platform/money_text.h"

namespace {

QLabel *line(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A subtotal that does not read as a number shows as zero.
double readAmount(const std::optional<QString> &text)
{
    return DecimalText::parse(text.value_or(QString()).toStdString()).value_or(0.0);
}

} // namespace

ComboDetailModal::ComboDetailModal(Item item, QWidget *parent)
    : QDialog(parent)
    , m_item(std::move(item))
{
    const QString titleText = QStringLiteral("Detalhes de ") + m_item.name.value_or(QString());
    setObjectName(QStringLiteral("comboDetailModal"));
    setWindowTitle(titleText);
    setAccessibleName(titleText);
    setMinimumWidth(420);

    auto *title = line(titleText, QStringLiteral("comboDetailTitle"), this);
    title->setProperty("role", "title");

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto *heading = line(QStringLiteral("Itens do Combo:"), QStringLiteral("comboDetailHeading"), content);
    heading->setProperty("role", "strongText");
    contentLayout->addWidget(heading);
    const QList<ComboComponent> components = m_item.items.value_or(QList<ComboComponent>());
    for (int i = 0; i < components.size(); ++i) {
        contentLayout->addWidget(componentBlock(components.at(i), i));
        contentLayout->addSpacing(8);
    }
    contentLayout->addStretch();

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("comboDetailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    m_close = new QPushButton(QStringLiteral("Fechar"), this);
    m_close->setObjectName(QStringLiteral("comboDetailCloseButton"));
    m_close->setAccessibleName(QStringLiteral("Fechar"));
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setProperty("role", "plainTextButton");
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
}

QWidget *ComboDetailModal::componentBlock(const ComboComponent &component, int index)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("comboComponent%1").arg(index));
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line(QStringLiteral("Nome: ") + component.itemName.value_or(QString()),
                           QStringLiteral("comboComponentName"), block));
    layout->addWidget(line(QStringLiteral("Quantidade: ") + component.qty.value_or(QString()),
                           QStringLiteral("comboComponentQuantity"), block));
    layout->addWidget(line(QStringLiteral("Valor: R$ ") + MoneyText::brl(readAmount(component.subtotal)),
                           QStringLiteral("comboComponentValue"), block));
    return block;
}
