#include "app/views/sales/modal_sales_type.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/customer_card.h"
#include "app/widgets/app_style.h"
#include "app/widgets/icons.h"
#include "services/api_service.h"

namespace {

// Not shown; the window title and accessible name of the dialog.
const QString kCustomerSearchTitle = QStringLiteral("Pesquisar cliente");
const QString kCounterSale = QStringLiteral("VENDA BALCÃO");
constexpr int kMinimumSearch = 2;

QPushButton *makeButton(QWidget *parent, const QString &objectName, const QString &text, const QColor &fill,
                        const QColor &textColour)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    AppStyle::setFilledButton(button, fill, textColour);
    return button;
}

QLabel *centredText(QWidget *parent, const QString &objectName, const QString &text, int pixels)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppStyle::setText(label, pixels);
    return label;
}

} // namespace

ModalSalesType::ModalSalesType(OnSelected onSelected, QWidget *parent)
    : QDialog(parent)
    , m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("modalSalesType"));
    setWindowTitle(kCustomerSearchTitle);
    setAccessibleName(kCustomerSearchTitle);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("customerSearchField"));
    m_search->setAccessibleName(QStringLiteral("Pesquisar"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar"));
    m_search->setMinimumHeight(44);
    m_search->addAction(Icons::icon(Icons::Glyph::Search, QColor(0x61, 0x61, 0x61)), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &ModalSalesType::searchChanged);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("customerResults"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(8);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("customerResultsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_content);

    auto *close = makeButton(this, QStringLiteral("customerPickerCloseButton"), QStringLiteral("Fechar"),
                             Qt::transparent, Qt::black);
    auto *remove = makeButton(this, QStringLiteral("customerPickerRemoveButton"), QStringLiteral("Remover Cliente"),
                              QColor(0xd3, 0x2f, 0x2f), Qt::white);
    auto *create = makeButton(this, QStringLiteral("customerPickerNewButton"), QStringLiteral("Novo Cliente"),
                              QColor(0x38, 0x8e, 0x3c), Qt::white);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, [this] { report(std::nullopt, kCounterSale); });
    connect(create, &QPushButton::clicked, this, [this] { openCustomerDialog(std::nullopt); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->setSpacing(8);
    buttons->addWidget(close);
    buttons->addWidget(remove);
    buttons->addWidget(create);

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("customerPickerArea"));
    area->setFixedSize(800, 600);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_search);
    column->addWidget(scroll, 1);
    column->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(area);

    setFocusProxy(m_search);
    buildContent();
}

void ModalSalesType::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(); });
}

void ModalSalesType::searchChanged(const QString &text)
{
    m_searchText = text;
    buildContent();
    if (text.size() >= kMinimumSearch)
        fetchCustomers(text);
}

// Overlapping searches: only the answer to the newest one is shown; a failed
// one leaves the list as it was.
void ModalSalesType::fetchCustomers(const QString &text)
{
    searchCustomers(text, m_searches.next(), QPointer<ModalSalesType>(this));
}

// Overlapping searches: only the answer to the newest one is shown; a failed
// one leaves the list as it was.
QCoro::Task<> ModalSalesType::searchCustomers(QString text, LatestAnswer::Ticket ticket,
                                              QPointer<ModalSalesType> picker)
{
    try {
        QList<Customer> found = co_await ApiService::getCustomers(text);
        if (picker && picker->m_searches.isLatest(ticket)) {
            picker->m_customers = std::move(found);
            picker->buildContent();
        }
    } catch (...) {
        ControllerAction::logFailure(QStringLiteral("Customer search"), std::current_exception());
    }
}

void ModalSalesType::buildContent()
{
    m_cards.clear();
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
    if (m_searchText.isEmpty()) {
        m_contentLayout->addWidget(centredText(m_content, QStringLiteral("customerSearchHint"),
                                               QStringLiteral("Digite o Nome Completo, email, telefone ou CPF (sem "
                                                              "pontuação) do(a) cliente para pesquisar"),
                                               25));
        return;
    }
    if (m_customers.isEmpty()) {
        m_contentLayout->addWidget(centredText(m_content, QStringLiteral("customerNoResults"),
                                               QStringLiteral("Nenhum resultado encontrado"), 16));
        return;
    }
    // Tab goes from the search field through the cards, each before its edit
    // button, and on to the buttons below.
    QWidget *previous = m_search;
    for (int i = 0; i < m_customers.size(); ++i) {
        auto *card = new CustomerCard(m_customers.at(i), i, m_content);
        setTabOrder(previous, card);
        setTabOrder(card, card->editButton());
        previous = card->editButton();
        const Customer customer = m_customers.at(i);
        connect(card, &CustomerCard::chosen, this,
                [this, customer] { report(customer.id, customer.shortName.value_or(QString())); });
        connect(card, &CustomerCard::editRequested, this, [this, customer] { openCustomerDialog(customer); });
        m_contentLayout->addWidget(card);
        m_cards.append(card);
    }
    m_contentLayout->addStretch();
}

void ModalSalesType::report(std::optional<qint64> id, const QString &name)
{
    QPointer<ModalSalesType> self(this);
    if (m_onSelected)
        m_onSelected(id, name);
    if (self)
        accept();
}

void ModalSalesType::openCustomerDialog(std::optional<Customer> customer)
{
    Navigator *navigator = navigatorOf(this);
    if (navigator && isOnScreen(this))
        navigator->showDialog(Routes::customerDialog(std::move(customer)), true);
}
