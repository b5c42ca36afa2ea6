/*
 * Switches one area between a centred text and the list of customer cards. showResults shows a
 * hint when the search is empty, a no-results text when nothing was found, and otherwise loads the
 * model and shows the list. Each text replaces the last label, and showing the list deletes the
 * label, so at most one label exists. Row signals from the view are turned into Customer signals
 * by looking the row up in the model.
 */
#include "app/views/sales/customer_results.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include "app/views/sales/customer_results_model.h"
#include "app/views/sales/customer_results_view.h"
#include "app/widgets/app_style.h"

CustomerResults::CustomerResults(const QString &namePrefix, QWidget *parent)
    : QWidget(parent)
    , m_namePrefix(namePrefix)
    , m_layout(new QVBoxLayout(this))
    , m_model(new CustomerResultsModel(this))
{
    setObjectName(namePrefix + QStringLiteral("Results"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_view = new CustomerResultsView(m_model, this);
    m_view->setObjectName(namePrefix + QStringLiteral("List"));
    m_view->setAccessibleName(QStringLiteral("Clientes"));
    m_view->editAction()->setObjectName(namePrefix + QStringLiteral("EditAction"));
    AppStyle::setRole(m_view, QStringLiteral("customerCards"));
    // The list stays hidden until the first results arrive, so cardCount starts at 0.
    m_view->hide();
    m_layout->addWidget(m_view, 1);
    // The row is looked up at the moment the signal arrives, so it names a customer from the
    // current results.
    connect(m_view, &CustomerResultsView::chosen, this, [this](int row) { emit chosen(m_model->customer(row)); });
    connect(m_view, &CustomerResultsView::editRequested, this,
            [this](int row) { emit editRequested(m_model->customer(row)); });
}

void CustomerResults::showResults(const QString &searchText, const QList<Customer> &customers, QWidget *tabStart)
{
    // An empty search shows the hint even when a customer list is passed in.
    if (searchText.isEmpty()) {
        showText(QStringLiteral("Hint"),
                 QStringLiteral("Digite o Nome Completo, email, telefone ou CPF (sem pontuação) do(a) cliente para "
                                "pesquisar"),
                 25);
        return;
    }
    if (customers.isEmpty()) {
        showText(QStringLiteral("NoResults"), QStringLiteral("Nenhum resultado encontrado"), 16);
        return;
    }
    // Deleting a null pointer does nothing, so this also works when no text was being shown.
    delete m_text;
    m_text = nullptr;
    m_model->setCustomers(customers);
    // New results always start at the first card, not at the last scroll position.
    m_view->scrollToTop();
    // A null tabStart leaves the tab order as it was.
    if (tabStart)
        setTabOrder(tabStart, m_view);
    m_view->show();
}

int CustomerResults::cardCount() const
{
    // While the list is hidden a text is shown instead, so there are no cards to count.
    return m_view->isHidden() ? 0 : m_model->rowCount();
}

void CustomerResults::showText(const QString &nameSuffix, const QString &text, int pixels)
{
    m_view->hide();
    // Emptying the model resets it, and the view then drops the accessible entries of the old
    // rows.
    m_model->setCustomers({});
    delete m_text;
    m_text = new QLabel(text, this);
    m_text->setObjectName(m_namePrefix + nameSuffix);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    AppStyle::setText(m_text, pixels);
    m_layout->addWidget(m_text);
}
