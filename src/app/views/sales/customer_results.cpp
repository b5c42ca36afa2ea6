#include "app/views/sales/customer_results.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/views/sales/customer_card.h"
#include "app/widgets/app_style.h"

CustomerResults::CustomerResults(const QString &namePrefix, QWidget *parent)
    : QWidget(parent)
    , m_namePrefix(namePrefix)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(namePrefix + QStringLiteral("Results"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
}

void CustomerResults::showResults(const QString &searchText, const QList<Customer> &customers, QWidget *tabStart)
{
    clear();
    if (searchText.isEmpty()) {
        addText(QStringLiteral("Hint"),
                QStringLiteral("Digite o Nome Completo, email, telefone ou CPF (sem pontuação) do(a) cliente para "
                               "pesquisar"),
                25);
        return;
    }
    if (customers.isEmpty()) {
        addText(QStringLiteral("NoResults"), QStringLiteral("Nenhum resultado encontrado"), 16);
        return;
    }
    QWidget *previous = tabStart;
    for (int i = 0; i < customers.size(); ++i) {
        const Customer customer = customers.at(i);
        auto *card = new CustomerCard(customer, i, this);
        setTabOrder(previous, card);
        setTabOrder(card, card->editButton());
        previous = card->editButton();
        connect(card, &CustomerCard::chosen, this, [this, customer] { emit chosen(customer); });
        connect(card, &CustomerCard::editRequested, this, [this, customer] { emit editRequested(customer); });
        m_layout->addWidget(card);
        m_cards.append(card);
    }
    m_layout->addStretch();
}

void CustomerResults::clear()
{
    m_cards.clear();
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void CustomerResults::addText(const QString &nameSuffix, const QString &text, int pixels)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(m_namePrefix + nameSuffix);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppStyle::setText(label, pixels);
    m_layout->addWidget(label);
}
