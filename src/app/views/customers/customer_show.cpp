/*
 * Lays out a title, a search field with a "Novo Cliente" button, and a CustomerResults list.
 * rebuild redraws the list from the current search text and the last customers found. Each text
 * change redraws at once; from two characters on it also starts a CostomerController search tagged
 * with a LatestAnswer ticket. An answer is stored only while the screen exists and its ticket is
 * still the newest. Choosing a result opens its details. Editing a result, or pressing "Novo
 * Cliente", opens the customer dialog with or without that customer.
 */
#include "app/views/customers/customer_show.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/costomer_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/customer_results.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"

namespace {

// Text shorter than two characters only redraws: "a" starts nothing, while "ab" also asks the
// server.
constexpr qsizetype kSearchFrom = 2;

} // namespace

CustomerShow::CustomerShow(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<CostomerController>(this))
{
    setObjectName(QStringLiteral("customerShow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);

    auto *title = new QLabel(QStringLiteral("CLIENTES"), this);
    title->setObjectName(QStringLiteral("customerShowTitle"));
    AppStyle::setRole(title, "title");
    layout->addWidget(title);

    auto *bar = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("customerShowSearchField"));
    m_search->setAccessibleName(QStringLiteral("Pesquisar clientes"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar"));
    m_search->addAction(Icons::icon(Icons::Glyph::Search, AppTheme::searchGrey()), QLineEdit::LeadingPosition);
    // findChild takes the first QToolButton child, which is the one addAction creates for the
    // search icon, and names it for accessibility.
    if (auto *icon = m_search->findChild<QToolButton *>()) {
        icon->setObjectName(QStringLiteral("customerShowSearchIcon"));
        icon->setAccessibleName(QStringLiteral("Pesquisar"));
    }
    m_search->setMinimumHeight(40);
    auto *create = new QPushButton(QStringLiteral("Novo Cliente"), this);
    create->setObjectName(QStringLiteral("customerShowNewButton"));
    create->setAccessibleName(QStringLiteral("Novo Cliente"));
    AppStyle::setRole(create, "outlined");
    bar->addWidget(m_search, 1);
    bar->addWidget(create);
    layout->addLayout(bar);

    m_results = new CustomerResults(QStringLiteral("customerShow"), this);
    layout->addWidget(m_results, 1);

    connect(m_search, &QLineEdit::textChanged, this, &CustomerShow::search);
    connect(create, &QPushButton::clicked, this, [this] { openCustomerDialog(std::nullopt); });
    connect(m_results, &CustomerResults::chosen, this, &CustomerShow::openDetails);
    connect(m_results, &CustomerResults::editRequested, this,
            [this](const Customer &customer) { openCustomerDialog(customer); });
    // The first draw has an empty text and no customers.
    rebuild();
}

CustomerShow::~CustomerShow() = default;

void CustomerShow::search(const QString &text)
{
    // The text is stored before the redraw, so even a one-character text reaches showResults. The
    // customers from the last answer stay in m_customers when no request follows.
    m_searchText = text;
    rebuild();
    if (text.size() < kSearchFrom)
        return;
    // next() issues a fresh ticket, so the answers of earlier searches are ignored when they
    // arrive.
    const LatestAnswer::Ticket ticket = m_searches.next();
    // A failed search leaves the list as it was.
    startWithoutWaiting(m_controller, this, QStringLiteral("Customer search"),
                        [text, ticket](std::shared_ptr<CostomerController> controller,
                                       QPointer<CustomerShow> screen) -> QCoro::Task<> {
                            QList<Customer> found = co_await controller->search(text);
                            // Answers can arrive out of order. Typing "ab" then "abc", an answer
                            // for "ab" that comes last no longer holds the newest ticket and is
                            // dropped.
                            if (!screen || !screen->m_searches.isLatest(ticket))
                                co_return;
                            screen->m_customers = std::move(found);
                            screen->rebuild();
                        });
}

void CustomerShow::rebuild()
{
    m_results->showResults(m_searchText, m_customers, m_search);
}

// A customer without id has no details to open.
void CustomerShow::openDetails(const Customer &customer)
{
    if (customer.id)
        openOver(this, Routes::customerInfo(*customer.id));
}

void CustomerShow::openCustomerDialog(std::optional<Customer> customer)
{
    openOver(this, Routes::customerDialog(std::move(customer)));
}
