/*
 * Builds the products section and keeps three lists in step: every loaded product, its lower-cased
 * names at the same positions, and the filtered subset handed to the table model. A load replaces
 * the first two and refilters by the field's text, and each keystroke refilters. A row's Adjust
 * and photo actions both go through onAction, whether they come from the table's buttons or from a
 * click on the picture in the name column. Photos come from a ProductPhotos cache whose changed
 * signal repaints the name column.
 */
#include "app/views/inventory/products.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controllers/adjust_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator_of.h"
#include "app/views/inventory/product_photos.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/paged_table.h"
#include "app/widgets/record_table.h"
#include "platform/decimal_text.h"
#include "platform/money_text.h"
#include "platform/real_text.h"

namespace {

const QString kAdjustAction = QStringLiteral("Adjust");
const QString kPhotoAction = QStringLiteral("Photo");
constexpr int kNameColumn = 0;
constexpr int kAdjustColumn = 4;
constexpr int kProductRowHeight = 52;
// The picture and the margin before it, from the cell's left edge.
constexpr int kPictureReach = ProductPhotos::kSize + 8;

// A missing amount, or text DecimalText cannot parse, prices the product at 0.
double productPrice(const Product &product)
{
    if (!product.amount)
        return 0;
    return DecimalText::parse(product.amount->toStdString()).value_or(0);
}

bool hasFetchablePhoto(const Product &product)
{
    return ProductPhotos::isFetchable(product.photos.value_or(QString()));
}

QList<RowAction> productActions()
{
    return {
        RowAction::outlinedWord(kAdjustAction, QStringLiteral("AJUSTE"), kAdjustColumn, AppTheme::primary(), 84),
        // Painted as the picture itself; the bar's button is for the keyboard.
        RowAction::onBarOnly(kPhotoAction, QStringLiteral("Ver foto")),
    };
}

// Adjust is offered only for products with an id, and the photo only for those whose photos text
// passes isFetchable; onAction repeats both checks.
QStringList productRowActions(const Product &product)
{
    QStringList actions;
    if (product.id)
        actions << kAdjustAction;
    if (hasFetchablePhoto(product))
        actions << kPhotoAction;
    return actions;
}

} // namespace

Products::Products(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<AdjustController>(this))
{
    setObjectName(QStringLiteral("products"));
    m_photos = new ProductPhotos(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    auto *title = new QLabel(QStringLiteral("PRODUTOS"), this);
    title->setObjectName(QStringLiteral("productsTitle"));
    AppStyle::setRole(title, "title");
    layout->addWidget(title);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("productsSearchField"));
    m_search->setAccessibleName(QStringLiteral("Pesquisar produtos"));
    m_search->setPlaceholderText(QStringLiteral("Pesquisar"));
    m_search->addAction(Icons::icon(Icons::Glyph::Search, AppTheme::searchGrey()), QLineEdit::LeadingPosition);
    if (auto *icon = m_search->findChild<QToolButton *>()) {
        icon->setObjectName(QStringLiteral("productsSearchIcon"));
        icon->setAccessibleName(QStringLiteral("Pesquisar"));
    }
    m_search->setMinimumHeight(40);
    layout->addWidget(m_search);
    m_table = buildTable();
    layout->addWidget(m_table);
    layout->addStretch();
    connect(m_search, &QLineEdit::textChanged, this, &Products::filterProducts);
    // Any number of rows may share the arriving address, so the whole name column is marked
    // changed for its decoration. With 30 rows that is index (0, 0) to (29, 0). The check skips an
    // empty model, where the last index would be row -1.
    connect(m_photos, &ProductPhotos::changed, this, [this] {
        if (m_model->rowCount() > 0)
            emit m_model->dataChanged(m_model->index(0, kNameColumn), m_model->index(m_model->rowCount() - 1, kNameColumn),
                                      {Qt::DecorationRole});
    });
    // The first load starts as soon as the widgets exist, and the search field is read again when
    // its answer arrives.
    fetchProducts();
}

Products::~Products() = default;

QList<RecordColumn<Product>> Products::columns()
{
    using Column = RecordColumn<Product>;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        Column(QStringLiteral("Nome"), [](const Product &p) { return p.name.value_or(QString()); }, left,
               [this](const Product &p, int role) {
                   // Only the name column carries a picture. photo returns a placeholder square
                   // until the fetch ends, and the changed connection then repaints the cell.
                   return role == Qt::DecorationRole ? QVariant(m_photos->photo(p.photos.value_or(QString())))
                                                     : QVariant();
               }),
        Column(QStringLiteral("Qtd. Disponível"),
               [](const Product &p) { return p.available ? RealText::plain(*p.available) : QStringLiteral("-"); },
               left),
        // The record carries no minimum quantity.
        Column(QStringLiteral("Qtd. Mínima"), [](const Product &) { return QStringLiteral("-"); }, left),
        Column(QStringLiteral("Preço"),
               [](const Product &p) { return QStringLiteral("R$") + MoneyText::brl(productPrice(p)); }, left),
        Column(QString(), {}, Qt::AlignRight | Qt::AlignVCenter),
    };
}

PagedTable *Products::buildTable()
{
    m_model = new RecordTableModel<Product>(columns(), this);
    m_model->setRowActions(productRowActions);
    auto *table = new PagedTable(productActions(), QStringLiteral("products"), this);
    table->setObjectName(QStringLiteral("productsTable"));
    table->setModel(m_model);
    table->setRowHeight(kProductRowHeight);
    QTableView *view = table->view();
    view->setObjectName(QStringLiteral("productsTableView"));
    view->setAccessibleName(QStringLiteral("Produtos"));
    view->setIconSize(QSize(ProductPhotos::kSize, ProductPhotos::kSize));
    view->setShowGrid(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kAdjustColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kAdjustColumn, 110);
    // Visible rows are mapped to model rows through sourceRow; a negative result gives an empty
    // name.
    const auto productName = [this](int row) {
        const int source = m_table->sourceRow(row);
        return source >= 0 ? m_model->record(source).name.value_or(QString()) : QString();
    };
    table->table()->setRowDescription(productName);
    table->table()->setRowName(productName);
    connect(table, &PagedTable::actionTriggered, this, &Products::onAction);
    // Releases on the viewport reach eventFilter, which turns a click on the picture into the
    // photo action.
    view->viewport()->installEventFilter(this);
    return table;
}

void Products::setProducts(QList<Product> products)
{
    // m_lowerNames is rebuilt alongside, so index i in both lists names the same product;
    // filterProducts relies on this.
    m_allProducts = std::move(products);
    m_lowerNames.clear();
    m_lowerNames.reserve(m_allProducts.size());
    for (const Product &product : std::as_const(m_allProducts))
        m_lowerNames.append(product.name.value_or(QString()).toLower());
}

// A failed load keeps the lists as they were.
void Products::fetchProducts()
{
    // Each load takes a new ticket. An answer whose ticket is no longer the latest, or that comes
    // after the screen is gone, is dropped, so a slow older load cannot overwrite a newer list.
    const LatestAnswer::Ticket ticket = m_loads.next();
    startWithoutWaiting(m_controller, this, QStringLiteral("Products"),
                        [ticket](std::shared_ptr<AdjustController> controller,
                                 QPointer<Products> screen) -> QCoro::Task<> {
                            QList<Product> products = co_await controller->products();
                            if (!screen || !screen->m_loads.isLatest(ticket))
                                co_return;
                            screen->setProducts(std::move(products));
                            // The current search text is reapplied, so the new list shows under
                            // the filter already typed.
                            screen->filterProducts(screen->m_search->text());
                        });
}

void Products::filterProducts(const QString &text)
{
    // An empty search matches every name, since every string contains the empty string.
    const QString wanted = text.toLower();
    m_filteredProducts.clear();
    for (qsizetype i = 0; i < m_allProducts.size(); ++i) {
        if (m_lowerNames.at(i).contains(wanted))
            m_filteredProducts.append(m_allProducts.at(i));
    }
    rebuild();
}

void Products::refreshTable()
{
    // The fetch runs kRefreshDelayMs, 3000 ms, later. If the screen is destroyed first the timer
    // does not fire, since the screen is its context.
    QTimer::singleShot(kRefreshDelayMs, this, &Products::fetchProducts);
}

void Products::rebuild()
{
    m_model->updateRecords(m_filteredProducts);
}

void Products::onAction(const QString &actionId, int row)
{
    // A row outside the model, such as -1, is ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const Product &product = m_model->record(row);
    if (actionId == kAdjustAction && product.id)
        openFit(*product.id);
    else if (actionId == kPhotoAction && hasFetchablePhoto(product))
        showImageDialog(*product.photos);
}

// A tap on the picture of a product that has one.
bool Products::eventFilter(QObject *watched, QEvent *event)
{
    // kPictureReach is 40 plus 8. With a cell starting at x 100, a release at x 140 opens the
    // photo and one at x 160 does not. onAction still checks that the product has a fetchable
    // photo. The event is always passed on, so the view handles the click as well.
    if (watched == m_table->view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_table->view()->indexAt(at);
        const QRect cell = m_table->view()->visualRect(index);
        if (index.isValid() && index.column() == kNameColumn && at.x() <= cell.left() + kPictureReach)
            onAction(kPhotoAction, m_table->sourceRow(index.row()));
    }
    return QWidget::eventFilter(watched, event);
}

void Products::showImageDialog(const QString &photos)
{
    openOver(this, Routes::productImageDialog(photos));
}

void Products::openFit(qint64 productId)
{
    // After an adjustment the callback schedules the delayed reload rather than fetching at once.
    openOver(this, Routes::fit(this, productId, [this] { refreshTable(); }));
}
