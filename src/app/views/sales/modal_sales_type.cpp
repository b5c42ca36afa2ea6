/*
 * Implements the customer picker: a search field above a CustomerResults list, with three buttons
 * below. Each edit of the field stores the text and redraws the results at once. From two
 * characters on, it also starts a search on the controller. m_searches hands each search a ticket,
 * so only the newest answer replaces m_customers. A chosen card or "Remover Cliente" goes through
 * report, which calls the callback and closes the dialog. "Novo Cliente" and a card's edit request
 * open the customer dialog over this one.
 */
#include "app/views/sales/modal_sales_type.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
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

// Not shown; the window title and accessible name of the dialog.
const QString kCustomerSearchTitle = QStringLiteral("Pesquisar cliente");
const QString kCounterSale = QStringLiteral("VENDA BALCÃO");
// Shorter text still redraws the results but fetches nothing.
constexpr int kMinimumSearch = 2;

} // namespace

ModalSalesType::ModalSalesType(OnSelected onSelected, QWidget *parent)
    : ModalDialog(QStringLiteral("modalSalesType"), QString(), parent)
    , m_onSelected(std::move(onSelected))
    , m_controller(bindController<CostomerController>(this))
{
    setWindowTitle(kCustomerSearchTitle);
    setAccessibleName(kCustomerSearchTitle);
    // The search field, the results and the buttons take 800 by 600 where the window has room.
    setPreferredSize(QSize(800 + 2 * 24, 600 + 2 * 24));
    // These margins are the 2 * 24 added to the preferred size above, so the content gets 800 by
    // 600 out of 848 by 648.
    layout()->setContentsMargins(24, 24, 24, 24);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("customerSearchField"));
    m_search->setAccessibleName(QStringLiteral("Pesquisar"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar"));
    m_search->setMinimumHeight(44);
    m_search->addAction(Icons::icon(Icons::Glyph::Search, AppTheme::iconGrey()), QLineEdit::LeadingPosition);
    // The leading action shows up as a QToolButton child of the field, and it is named here so it
    // can be found and read by name. If there is no such child, the naming is skipped.
    if (auto *icon = m_search->findChild<QToolButton *>()) {
        icon->setObjectName(QStringLiteral("customerSearchIcon"));
        icon->setAccessibleName(QStringLiteral("Pesquisar"));
    }
    // Every change of the text goes through searchChanged, including clearing the field.
    connect(m_search, &QLineEdit::textChanged, this, &ModalSalesType::searchChanged);
    // Above the results, so that it stays in view while they scroll.
    qobject_cast<QVBoxLayout *>(layout())->insertWidget(0, m_search);

    m_results = new CustomerResults(QStringLiteral("customerSearch"));
    body()->addWidget(m_results, 1);
    connect(m_results, &CustomerResults::chosen, this,
            [this](const Customer &customer) { report(customer.id, customer.shortName.value_or(QString())); });
    connect(m_results, &CustomerResults::editRequested, this,
            [this](const Customer &customer) { openCustomerDialog(customer); });

    auto *close = addButton(QStringLiteral("customerPickerCloseButton"), QStringLiteral("Fechar"), Qt::transparent);
    AppStyle::setFilledButton(close, Qt::transparent, Qt::black);
    auto *remove = addButton(QStringLiteral("customerPickerRemoveButton"), QStringLiteral("Remover Cliente"),
                             AppTheme::errorRed());
    auto *create = addButton(QStringLiteral("customerPickerNewButton"), QStringLiteral("Novo Cliente"),
                             AppTheme::createGreen());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    // Removing the customer reports no id together with the counter-sale name.
    connect(remove, &QPushButton::clicked, this, [this] { report(std::nullopt, kCounterSale); });
    // Passes no customer, where the edit request passes the card's customer.
    connect(create, &QPushButton::clicked, this, [this] { openCustomerDialog(std::nullopt); });

    // Focus given to the dialog goes on to the search field.
    setFocusProxy(m_search);
    // Draws the results once before any search, with an empty text and no customers.
    buildContent();
}

void ModalSalesType::showEvent(QShowEvent *event)
{
    ModalDialog::showEvent(event);
    // Deferred to the event loop so that focus is set once showing has finished. The timer is
    // bound to m_search, so it is dropped if the field is gone.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(); });
}

void ModalSalesType::searchChanged(const QString &text)
{
    m_searchText = text;
    // The results are redrawn with the new text before any answer arrives, still using the
    // customers of the previous search.
    buildContent();
    // With kMinimumSearch at 2, typing "a" only redraws, while "ab" also searches.
    if (text.size() >= kMinimumSearch)
        fetchCustomers(text);
}

// Overlapping searches: only the answer to the newest one is shown; a failed
// one leaves the list as it was.
void ModalSalesType::fetchCustomers(const QString &text)
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Customer search"),
                        [text, ticket = m_searches.next()](std::shared_ptr<CostomerController> controller,
                                                           QPointer<ModalSalesType> picker) -> QCoro::Task<> {
                            QList<Customer> found = co_await controller->search(text);
                            // A destroyed picker or a stale ticket drops the answer. For example,
                            // if the search for "ab" answers after the one for "abc", its list is
                            // ignored.
                            if (picker && picker->m_searches.isLatest(ticket)) {
                                picker->m_customers = std::move(found);
                                picker->buildContent();
                            }
                        });
}

// Tab goes from the search field to the cards and on to the buttons below.
void ModalSalesType::buildContent()
{
    m_results->showResults(m_searchText, m_customers, m_search);
}

void ModalSalesType::report(std::optional<qint64> id, const QString &name)
{
    // The callback may destroy the dialog. The QPointer catches that, so closeDialog is called
    // only on a live dialog.
    QPointer<ModalSalesType> self(this);
    if (m_onSelected)
        m_onSelected(id, name);
    if (self)
        closeDialog();
}

void ModalSalesType::openCustomerDialog(std::optional<Customer> customer)
{
    // The optional customer is moved into the route, so the customer dialog opens empty or with
    // that customer's data.
    openOver(this, Routes::customerDialog(std::move(customer)));
}
