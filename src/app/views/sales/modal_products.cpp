/*
 * Builds the item picker: a search field placed above the scrolling results list, and a Fechar
 * button. Each text change rebuilds the list at once. From kMinimumSearch characters it also
 * starts a fetch, whose answer is shown only if no newer fetch has begun. Adding a tile hands its
 * item and quantity to addRow and closes the picker. A weighed item goes through askWeight first,
 * and the picker closes when that dialog is destroyed, while combo tiles open their detail route
 * over the picker.
 */
#include "app/views/sales/modal_products.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/counter_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/product_tile.h"
#include "app/views/sales/products_list_view.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"

using ItemPicker::ProductTile;
using ItemPicker::ProductsListView;

namespace {

const QString kItemSearchTitle = QStringLiteral("Pesquisar item");
constexpr int kResultsHeight = 550;

} // namespace

ModalProducts::ModalProducts(AddRow addRow, AskWeight askWeight, QWidget *parent)
    : ModalDialog(QStringLiteral("modalProducts"), QString(), parent)
    , m_controller(bindController<CounterController>(this))
    , m_addRow(std::move(addRow))
    , m_askWeight(std::move(askWeight))
{
    // The base gets an empty title; the window title and accessible name are set here instead.
    setWindowTitle(kItemSearchTitle);
    setAccessibleName(kItemSearchTitle);
    setMinimumWidth(900);
    layout()->setContentsMargins(24, 24, 24, 24);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("itemPickerSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar"));
    m_search->setAccessibleName(kItemSearchTitle);
    m_search->setClearButtonEnabled(true);
    // The clear button is a QToolButton child created by setClearButtonEnabled; it is only named
    // when one is found.
    if (auto *clear = m_search->findChild<QToolButton *>()) {
        clear->setObjectName(QStringLiteral("itemPickerSearchClearButton"));
        clear->setAccessibleName(QStringLiteral("Limpar pesquisa"));
    }
    m_search->setMinimumHeight(40);
    connect(m_search, &QLineEdit::textChanged, this, &ModalProducts::searchChanged);
    // Above the results, so that it stays in view while they scroll.
    qobject_cast<QVBoxLayout *>(layout())->insertWidget(0, m_search);

    // Created without a parent; adding it to body() gives it one.
    m_results = new ProductsListView;
    connect(m_results, &ProductsListView::addRequested, this, &ModalProducts::add);
    connect(m_results, &ProductsListView::comboDetailsRequested, this, &ModalProducts::openComboDetails);
    body()->addWidget(m_results, 1);
    // The results take up to this much before they scroll.
    scrollArea()->setMaximumHeight(kResultsHeight);

    m_close = addButton(QStringLiteral("itemPickerCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    AppStyle::setRole(m_close, QStringLiteral("closeButton"));
    connect(m_close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setFocusProxy(m_search);
}

ModalProducts::~ModalProducts() = default;

void ModalProducts::showEvent(QShowEvent *event)
{
    ModalDialog::showEvent(event);
    m_search->setFocus();
}

void ModalProducts::searchChanged(const QString &text)
{
    m_searchText = text;
    // The list is rebuilt with the new text over the items already fetched. Below kMinimumSearch
    // characters no fetch starts and those items stay.
    m_results->rebuild(m_searchText, m_filteredProducts);
    if (text.size() >= kMinimumSearch)
        fetchProducts(text);
}

// A failed search leaves the list as it was; the operator can type again.
void ModalProducts::fetchProducts(const QString &text)
{
    // The ticket is taken when the fetch starts, not when it answers. The coroutine holds the
    // controller and only a QPointer to the picker, so an answer arriving after the picker closed
    // is dropped.
    startWithoutWaiting(m_controller, this, QStringLiteral("Item search"),
                        [text, ticket = m_latest.next()](std::shared_ptr<CounterController> controller,
                                                         QPointer<ModalProducts> picker) -> QCoro::Task<> {
                            QList<Item> items = co_await controller->fetchItems(text);
                            if (picker)
                                picker->applyAnswer(std::move(items), ticket);
                        });
}

// Searches overlap: only the answer to the newest one is shown, so that a
// slow answer to an older text never replaces the newer results.
void ModalProducts::applyAnswer(QList<Item> items, LatestAnswer::Ticket ticket)
{
    if (!m_latest.isLatest(ticket))
        return;
    m_filteredProducts = std::move(items);
    m_results->rebuild(m_searchText, m_filteredProducts);
}

void ModalProducts::add(ProductTile *tile)
{
    // The tile decides whether it can be added; when it cannot, the press does nothing.
    if (!tile->canAdd())
        return;
    // An item whose weighed flag is unset counts as not weighed.
    if (tile->item().weighed.value_or(false)) {
        addWeighed(tile);
        return;
    }
    const Item item = tile->item();
    // The price and id are dereferenced unchecked, so this path expects both to be present on the
    // item.
    m_addRow(item.name.value_or(QString()), tile->quantity(), *ProductTile::priceOf(item), *item.id,
             item.type.value_or(QString()), ProductTile::availableOf(item), item.weighed,
             item.items.value_or(QList<ComboComponent>()));
    closeDialog();
}

void ModalProducts::addWeighed(ProductTile *tile)
{
    const Item item = tile->item();
    // The tile may be destroyed before the weight is confirmed; the QPointer skips updating it
    // then.
    QPointer<ProductTile> weighedTile(tile);
    // A copy of addRow lets the callback run even after the picker has closed.
    const AddRow addRow = m_addRow;
    // Without askWeight, no weight dialog opens and the picker closes without adding anything.
    QWidget *weightDialog = m_askWeight ? m_askWeight(tile->quantity(), [item, weighedTile, addRow](double weight) {
        if (weighedTile)
            weighedTile->setQuantity(weight);
        addRow(item.name.value_or(QString()), weight, *ProductTile::priceOf(item), *item.id,
               item.type.value_or(QString()), ProductTile::availableOf(item), item.weighed,
               item.items.value_or(QList<ComboComponent>()));
    }) : nullptr;
    if (!weightDialog) {
        closeDialog();
        return;
    }
    // Confirmed or cancelled, the picker closes when the weight dialog is destroyed.
    connect(weightDialog, &QObject::destroyed, this, &ModalDialog::closeDialog);
}

void ModalProducts::openComboDetails(const Item &item)
{
    // The combo detail opens over the picker, which stays open beneath it.
    openOver(this, Routes::comboDetail(item));
}
