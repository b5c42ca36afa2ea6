/*
 * The counter screen for a new sale. It builds a catalogue of cards and a sale table on the left,
 * a sale panel and pay button on the right, and a bottom bar that shows codes as they come.
 * Products reach the sale rows by card taps, the item picker, typed codes and scanned codes, and
 * every path ends in addRow, which refuses rows while the payment dialog is open or once the sale
 * is recorded. Barcode lookups and the register check share one CounterController, and the pay
 * button stays disabled while any lookup is in flight. Each change to the rows, professional or
 * customer is followed by refresh, which redraws the table, panel and totals.
 */
#include "app/views/sales/sales_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/counter_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/barcode_lookup.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/catalogue_cards.h"
#include "app/views/sales/counter_bottom_bar.h"
#include "app/views/sales/product_tile.h"
#include "app/views/sales/register_check.h"
#include "app/views/sales/sale_panel.h"
#include "app/views/sales/sale_table.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/app_style.h"
#include "app/widgets/barcode_listener.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/visibility_detector.h"
#include "platform/decimal_text.h"
#include "platform/log.h"
#include "platform/money_text.h"
#include "services/session.h"

using ItemPicker::ProductTile;

namespace {

// The left column takes six of the nine stretch shares of the content row and the right column
// three, so the catalogue and table get about two thirds of the width.
constexpr int kLeftShares = 6;
constexpr int kRightShares = 3;
// The table is capped at this share of the window height: a 900 px tall window gives the table at
// most 540 px (see sizeToWindow).
constexpr double kTableHeightShare = 0.6;
constexpr int kBarcodeBufferMs = 200;
// Item type given to every row added from a barcode answer, whatever the product is.
const QString kProduct = QStringLiteral("Product");
const QString kRegisterNotChecked =
    QStringLiteral("Não foi possível verificar o caixa aberto. Tente novamente em instantes.");
const QString kRowBeyondSaleBounds =
    QStringLiteral("Item fora dos limites da venda: quantidade ou preço acima do permitido.");

// A product without amount text has no price. Otherwise the price is whatever DecimalText::parse
// makes of that text. applyBarcodeAnswer checks this before addProduct dereferences it.
std::optional<double> priceOf(const Product &product)
{
    if (!product.amount)
        return std::nullopt;
    return DecimalText::parse(product.amount->toStdString());
}

} // namespace

// The order matters: the panes must be built before the listener is made, because it reads
// m_bottomBar's code area and the table's row keys consult m_listener.
SalesPage::SalesPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<CounterController>(this))
{
    setObjectName(QStringLiteral("salesPage"));
    setAccessibleName(QStringLiteral("Nova Venda"));
    m_lookup = new BarcodeLookup(m_controller, this);
    connect(m_lookup, &BarcodeLookup::inFlightChanged, this, &SalesPage::refreshPayButton);
    connect(m_lookup, &BarcodeLookup::answered, this, &SalesPage::applyBarcodeAnswer);
    connect(m_lookup, &BarcodeLookup::failed, this, &SalesPage::showBarcodeError);
    m_registerCheck = new RegisterCheck(m_controller, this);
    connect(m_registerCheck, &RegisterCheck::noOpenRegister, this, &SalesPage::showModal);

    Session &session = Session::instance();
    m_operatorName = session.operatorName();
    m_operatorId = session.operatorId();
    m_operatorPhoto = session.operatorPhoto();
    // The professional starts as the logged-in operator, name, id and photo alike, until
    // handleSelectedProfessional replaces it.
    m_professionalName = m_operatorName;
    m_professionalId = m_operatorId;
    m_professionalPhoto = m_operatorPhoto;

    auto *content = new QHBoxLayout;
    content->setContentsMargins(16, 16, 16, 8);
    content->setSpacing(16);
    content->addWidget(buildLeft(), kLeftShares);
    content->addWidget(buildRight(), kRightShares);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content, 1);
    layout->addWidget(buildBottomBar());

    // Needs buildBottomBar to have run; m_table, used on the next lines, comes from buildLeft.
    m_listener = new BarcodeListener(m_bottomBar->codeArea(), kBarcodeBufferMs, this);
    m_listener->setAccepting([this] { return acceptsScannerKeys(); });
    connect(m_listener, &BarcodeListener::scanned, this, &SalesPage::onScanned);
    // A "-" or "+" inside a scanned label is the scanner's, not the operator's.
    m_table->setRowKeysAllowed([this] { return !m_listener->followsPreviousKey(); });
    // m_visible stays empty until the detector first reports. onScanned treats empty as hidden, so
    // scans are dropped until then and while the bar is wholly out of view.
    connect(m_bottomBar->visibilityDetector(), &VisibilityDetector::visibilityChanged, this, [this](double fraction) {
        m_visible = fraction > 0;
    });

    m_panel->setOperator(m_operatorName, m_operatorPhoto);
    // Draws the operator's defaults at once. The cards are drawn again when fetchProducts has its
    // answer.
    refresh();
    refreshCards();
    refreshCodeArea();
}

SalesPage::~SalesPage() = default;

// The adder holds a QPointer, so a picker that outlives the page calls nothing once the page is
// gone. Rows it adds still pass through addRow and its lock.
Routes::AddRow SalesPage::rowAdder()
{
    return [self = QPointer<SalesPage>(this)](const QString &name, double quantity, double amount, qint64 itemId,
                                              const QString &itemType, double available,
                                              std::optional<bool> weightScale,
                                              std::optional<QList<ComboComponent>> items) {
        if (self)
            self->addRow(name, quantity, amount, itemId, itemType, available, weightScale, std::move(items));
    };
}

// Every show refits the panes to the window. The catalogue fetch and the register check run only
// on the first show, guarded by m_started.
void SalesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sizeToWindow();
    if (m_started)
        return;
    m_started = true;
    fetchProducts();
    m_registerCheck->ask();
}

void SalesPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeToWindow();
}

// The open-register dialog ignores taps beside it, but a back request
// (Escape) closes it and leaves the counter usable.
bool SalesPage::eventFilter(QObject *watched, QEvent *event)
{
    // This filter is installed only on the open-register dialog, in showModal. Returning true
    // consumes the Escape, so the dialog never sees the key itself.
    if (watched == m_openCash && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (Navigator *navigator = navigatorOf(this))
            navigator->close(m_openCash);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *SalesPage::buildLeft()
{
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("counterLeft"));
    m_catalogue = new CatalogueCards(left);
    connect(m_catalogue, &CatalogueCards::tapped, this, &SalesPage::tapCard);
    connect(m_catalogue, &CatalogueCards::searchRequested, this, &SalesPage::openItemPicker);

    m_table = new SaleTable(left);
    connect(m_table, &SaleTable::decreaseRequested, this, &SalesPage::decreaseQuantity);
    connect(m_table, &SaleTable::increaseRequested, this, &SalesPage::increaseQuantity);
    connect(m_table, &SaleTable::discountRequested, this, &SalesPage::openDiscount);
    connect(m_table, &SaleTable::removeRequested, this, &SalesPage::confirmRemove);
    connect(m_table, &SaleTable::comboDetailsRequested, this, &SalesPage::openComboDetails);

    // The catalogue keeps its own height and the table, with stretch 1, takes the spare height, up
    // to the cap that sizeToWindow sets.
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_catalogue);
    layout->addWidget(m_table, 1);
    return left;
}

QWidget *SalesPage::buildRight()
{
    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("counterRight"));
    m_panel = new SalePanel(right);
    connect(m_panel, &SalePanel::professionalRequested, this, &SalesPage::openProfessionalPicker);
    connect(m_panel, &SalePanel::customerRequested, this, &SalesPage::openCustomerPicker);

    m_pay = new QPushButton(QStringLiteral("Realizar Pagamento"), right);
    m_pay->setObjectName(QStringLiteral("payButton"));
    m_pay->setAccessibleName(QStringLiteral("Realizar Pagamento"));
    AppStyle::setRole(m_pay, "payButton");
    m_pay->setCursor(Qt::PointingHandCursor);
    connect(m_pay, &QPushButton::clicked, this, &SalesPage::pay);

    // The panel takes the spare height, and the pay button sits below it.
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_panel, 1);
    layout->addWidget(m_pay);
    return right;
}

// The bar's professional and customer requests open the same pickers as the sale panel's.
QWidget *SalesPage::buildBottomBar()
{
    m_bottomBar = new CounterBottomBar(this);
    connect(m_bottomBar, &CounterBottomBar::professionalRequested, this, &SalesPage::openProfessionalPicker);
    connect(m_bottomBar, &CounterBottomBar::customerRequested, this, &SalesPage::openCustomerPicker);
    connect(m_bottomBar, &CounterBottomBar::positionRequested, this, &SalesPage::showPosition);
    connect(m_bottomBar, &CounterBottomBar::insertCodeRequested, this, &SalesPage::openCodeDialog);
    return m_bottomBar;
}

// ---- the catalogue and the register check ----

void SalesPage::fetchProducts()
{
    // The coroutine gets the controller as a shared_ptr and the page as a QPointer. The page may
    // be gone once the await returns, so it is checked before m_cardProducts is written.
    startWithoutWaiting(m_controller, this, QStringLiteral("Loading the catalogue"),
                        [](std::shared_ptr<CounterController> controller, QPointer<SalesPage> page) -> QCoro::Task<> {
                            QList<Item> items = co_await controller->fetchItems();
                            if (!page)
                                co_return;
                            page->m_cardProducts = std::move(items);
                            page->refreshCards();
                        });
}

// Opens the open-register dialog at most once at a time: while the navigator still lists the
// dialog kept in m_openCash, nothing opens.
void SalesPage::showModal()
{
    const Navigator *navigator = navigatorOf(this);
    // A dialog closed a moment ago may wait for its deletion: it is no longer open.
    if (navigator && navigator->indexOfRoute(m_openCash) >= 0)
        return;
    QWidget *dialog = openOver(this, Routes::openCashDialog(), false, OpenOver::Window);
    // When openOver gives no dialog, m_openCash keeps its earlier value.
    if (!dialog)
        return;
    // Lets Escape close this dialog through eventFilter.
    dialog->installEventFilter(this);
    m_openCash = dialog;
}

// Paying and the register's position need the register check; until it has
// answered they say so and ask again.
void SalesPage::registerNotChecked()
{
    // Asking again right away lets a later tap on pay or position find an answer.
    ErrorDialog::open(navigatorOf(this), kRegisterNotChecked);
    m_registerCheck->ask();
}

// ---- the sale ----

void SalesPage::addRow(const QString &name, double quantity, double amount, qint64 itemId, const QString &itemType,
                       double available, std::optional<bool> weightScale, std::optional<QList<ComboComponent>> items)
{
    // The lock check comes first, so a refused product is neither logged as out of bounds nor
    // redrawn.
    if (refusedWhileLocked(name))
        return;
    // SaleRows::addRow returns false for a row beyond the sale's bounds. The type, id, quantity
    // and price are logged, the operator sees an error, and the table is not redrawn.
    if (!m_saleRows.addRow(name, quantity, amount, itemId, itemType, available, weightScale, std::move(items))) {
        Log::warning(QStringLiteral("Row refused beyond the sale's bounds: %1 %2, quantity %3, price %4")
                         .arg(itemType)
                         .arg(itemId)
                         .arg(quantity)
                         .arg(amount));
        ErrorDialog::open(navigatorOf(this), kRowBeyondSaleBounds);
        return;
    }
    refresh();
}

// The row index goes straight to SaleRows, and refresh then redraws the table and totals.
void SalesPage::increaseQuantity(int row)
{
    m_saleRows.increaseQuantity(row);
    refresh();
}

void SalesPage::decreaseQuantity(int row)
{
    m_saleRows.decreaseQuantity(row);
    refresh();
}

void SalesPage::destroyRow(int row)
{
    m_saleRows.destroyRow(row);
    refresh();
}

void SalesPage::handleSelectedProfessional(qint64 id, const QString &name, const QString &photo)
{
    m_professionalId = id;
    m_professionalName = name;
    m_professionalPhoto = photo;
    refresh();
}

void SalesPage::handleSelectedCustomer(std::optional<qint64> id, const QString &name)
{
    m_customerId = id;
    m_customerName = name;
    refresh();
}

void SalesPage::tapCard(const Item &item, double quantity)
{
    // The stock check runs only for a positive quantity; a tap with zero or less skips it and goes
    // on to the weight check or addItem.
    if (quantity > 0 && !CatalogueCards::inStock(item)) {
        AlertDialog::open(navigatorOf(this), QStringLiteral("insufficientStockDialog"),
                          QStringLiteral("Quantidade insuficiente no estoque!"));
        return;
    }
    // For a weighed item the tapped quantity is not used: the weight dialog starts at 1.0, and the
    // weight it returns becomes the row's quantity.
    if (item.weighed.value_or(false)) {
        askWeight(1.0, [this, item](double weight) { addItem(item, weight); });
        return;
    }
    addItem(item, quantity);
}

// An item that cannot be priced or has no id cannot be sold; its card is disabled.
void SalesPage::addItem(const Item &item, double quantity)
{
    const std::optional<double> price = ProductTile::priceOf(item);
    if (!price || !item.id)
        return;
    // A missing name or type becomes an empty string. The item's own combo components, if any, go
    // with the row.
    addRow(item.name.value_or(QString()), quantity, *price, *item.id, item.type.value_or(QString()),
                 ProductTile::availableOf(item), item.weighed, item.items);
}

// ---- codes ----

// No key is gathered while a dialog is over the counter: what is typed there
// belongs to the dialog.
bool SalesPage::acceptsScannerKeys() const
{
    // Once the sale is recorded, the listener gathers no keys at all.
    return !m_recorded && isOnScreen(this);
}

bool SalesPage::isSaleLocked() const
{
    const Navigator *navigator = navigatorOf(this);
    // The lock lasts while the navigator still lists the payment dialog that pay kept in
    // m_payment. Once that dialog has closed without a recording, rows can be added again.
    return m_recorded || (navigator && navigator->indexOfRoute(m_payment) >= 0);
}

// What is being paid is what the payment dialog was given: a product that
// comes later is told about and left out, never added behind its back.
bool SalesPage::refusedWhileLocked(const QString &name)
{
    if (!isSaleLocked())
        return false;
    // The refused product is both logged and told to the operator in a snack bar, by name.
    Log::warning(QStringLiteral("Not added to the sale, whose payment has begun: %1").arg(name));
    if (Navigator *navigator = navigatorOf(this))
        navigator->showSnackBar(QStringLiteral("%1 não foi adicionado: a venda já está em pagamento.").arg(name));
    return true;
}

// Called from the payment dialog's callback. The whole page is disabled, and refreshPayButton
// keeps the pay button off because m_recorded is now set.
void SalesPage::onSaleRecorded()
{
    m_recorded = true;
    setEnabled(false);
    refreshPayButton();
}

void SalesPage::onScanned(const QString &code)
{
    if (!m_visible.value_or(false))
        return;
    enterCode(code);
}

void SalesPage::enterCode(const QString &code)
{
    // The code is shown for kCodeShownMs. Each timer clears whatever code is shown when it fires,
    // so two codes close together share the first one's clearing.
    m_shownCode = code;
    refreshCodeArea();
    QTimer::singleShot(kCodeShownMs, this, [this] {
        m_shownCode.reset();
        refreshCodeArea();
    });
    // A code that codeNumber cannot turn into a number gets the barcode error at once, with no
    // lookup.
    const std::optional<qint64> number = BarcodeLookup::codeNumber(code);
    if (!number) {
        showBarcodeError();
        return;
    }
    m_lookup->lookUp(*number);
}

// Every answer is applied as it comes, also under a dialog, so that no
// scanned product is lost; only a sale being paid takes none. A product that
// cannot be priced, named by id or counted cannot be sold.
void SalesPage::applyBarcodeAnswer(QList<Product> products)
{
    // Only the first product of the answer is used. An empty answer means the code matched
    // nothing.
    m_barcodeProducts = std::move(products);
    if (m_barcodeProducts.isEmpty()) {
        showBarcodeError();
        return;
    }
    const Product product = m_barcodeProducts.first();
    if (refusedWhileLocked(product.name.value_or(QStringLiteral("O produto"))))
        return;
    // addProduct dereferences the id, the price and the availability, so these checks must stay
    // ahead of it.
    if (!product.id || !priceOf(product) || !product.available) {
        showBarcodeError();
        return;
    }
    // A product that is not weighed goes in with a quantity of 1.0.
    if (!product.weighed.value_or(false)) {
        addProduct(product, 1.0);
        return;
    }
    // The weight goes to the product the dialog was opened for, whatever
    // was scanned meanwhile.
    askWeight(1.0, [this, product](double weight) { addProduct(product, weight); });
}

// Relies on applyBarcodeAnswer having checked id, price and availability. Barcode rows never carry
// combo components.
void SalesPage::addProduct(const Product &product, double quantity)
{
    addRow(product.name.value_or(QString()), quantity, *priceOf(product), *product.id, kProduct,
                 *product.available, product.weighed, QList<ComboComponent>());
}

// Returns the dialog that openOver opened, so the item picker can hold on to the weight dialog it
// asked for.
QWidget *SalesPage::askWeight(double initialWeight, std::function<void(double)> then)
{
    // Asked for also by the item picker over the counter.
    return openOver(this, Routes::weightDialog(this, initialWeight, std::move(then)), true, OpenOver::Window);
}

// A scanned code is answered also under a dialog.
void SalesPage::showBarcodeError()
{
    openOver(this, Routes::barcodeErrorDialog(), true, OpenOver::Window);
}

// ---- dialogs ----

void SalesPage::openCodeDialog()
{
    // Typed codes take the same path as scanned ones through enterCode, but without onScanned's
    // visibility check.
    openOver(this, Routes::codeDialog(this, [this](const QString &code) { enterCode(code); }));
}

void SalesPage::openItemPicker()
{
    // Rows picked here go through rowAdder, and weighed items ask for their weight through
    // askWeight over the counter.
    openOver(this, Routes::modalProducts(this, rowAdder(),
                                         [this](double initialWeight, std::function<void(double)> then) {
                                             return askWeight(initialWeight, std::move(then));
                                         }));
}

void SalesPage::openProfessionalPicker()
{
    openOver(this, Routes::modalProfessional(this, [this](qint64 id, const QString &name, const QString &photo) {
        handleSelectedProfessional(id, name, photo);
    }));
}

void SalesPage::openCustomerPicker()
{
    openOver(this, Routes::customerPicker(this, [this](std::optional<qint64> id, QString name) {
        handleSelectedCustomer(id, name);
    }));
}

void SalesPage::openDiscount(int row)
{
    // Rows out of range and combo rows get no discount dialog.
    if (row < 0 || row >= m_saleRows.count() || m_saleRows.at(row).isCombo())
        return;
    const SaleRow &saleRow = m_saleRows.at(row);
    // The dialog starts from the row's discount and reason, and SaleRows::maxDiscount(row) gives
    // its limit. Its callbacks keep the row index, not the row itself.
    openOver(this, Routes::discountDialog(
                       this,
                       [this, row](double discount) {
                           m_saleRows.setDiscount(row, discount);
                           refresh();
                       },
                       [this](QVariant) {
                           // Redraws at once and once more after kRedrawAfterDiscountMs.
                           refresh();
                           QTimer::singleShot(kRedrawAfterDiscountMs, this, &SalesPage::refresh);
                       },
                       [this, row](QString reason) {
                           m_saleRows.setDiscountReason(row, reason);
                           refresh();
                       },
                       saleRow.discount, m_saleRows.maxDiscount(row), saleRow.discountReason, true));
}

void SalesPage::confirmRemove(int row)
{
    if (row < 0 || row >= m_saleRows.count())
        return;
    // Confirming removes the row by the index it had when the dialog opened.
    openOver(this, Routes::removeItemDialog(this, m_saleRows.at(row).name, [this, row] { destroyRow(row); }));
}

void SalesPage::openComboDetails(int row)
{
    if (row < 0 || row >= m_saleRows.count())
        return;
    // The combo's details are built from the sale row together with the catalogue's items.
    openOver(this, Routes::comboDetail(CatalogueCards::comboItemFor(m_saleRows.at(row), m_cardProducts)));
}

void SalesPage::pay()
{
    // The checks run in this order. While a lookup is in flight or the sale is locked, nothing
    // happens. Missing fields get one dialog naming each of them. An unanswered check shows an
    // error and asks again. No open register opens the open-register dialog.
    if (m_lookup->inFlight() > 0 || isSaleLocked())
        return;
    const bool noProfessional = !m_professionalId.has_value();
    const bool noOperator = !m_operatorId.has_value();
    const bool noRow = m_saleRows.isEmpty();
    if (noProfessional || noOperator || noRow) {
        openOver(this, Routes::emptyFieldsDialog(noProfessional, noOperator, noRow));
        return;
    }
    if (m_registerCheck->answer().isEmpty()) {
        registerNotChecked();
        return;
    }
    if (!m_registerCheck->hasOpenRegister()) {
        showModal();
        return;
    }
    // The cashier is the first register in the check's answer. m_payment keeps the dialog so that
    // isSaleLocked sees it while it is listed.
    m_payment = openOver(this, Routes::salesModal(this, {}, [this] { onSaleRecorded(); }, m_saleRows,
                                                  *m_professionalId, *m_operatorId,
                                                  *m_registerCheck->answer().first().id, m_customerId),
                         false);
}

// The position is asked for the register found when the counter was first
// shown; the dialog gets the answer of the new check.
void SalesPage::showPosition()
{
    if (m_registerCheck->answer().isEmpty()) {
        registerNotChecked();
        return;
    }
    if (!m_registerCheck->hasOpenRegister()) {
        showModal();
        return;
    }
    // Whether this register is still open is asked anew, and what was found decides which dialog
    // opens.
    const qint64 firstId = *m_registerCheck->answer().first().id;
    startWithoutWaiting(m_controller, this, QStringLiteral("Register position"),
                        [firstId](std::shared_ptr<CounterController> controller,
                                  QPointer<SalesPage> page) -> QCoro::Task<> {
                            auto shown = co_await controller->positionIfStillOpen(firstId);
                            // isOnScreen also fails for a page that has gone, so nothing is shown
                            // over a page that is covered or destroyed.
                            if (!isOnScreen(page))
                                co_return;
                            // With no answer, the register is taken as no longer open and the
                            // open-register dialog is offered.
                            if (shown)
                                openOver(page, Routes::positionModal(std::move(shown->position),
                                                                     std::move(shown->check)));
                            else
                                page->showModal();
                        });
}

// ---- drawing ----

void SalesPage::refresh()
{
    m_table->setRows(m_saleRows);
    m_panel->setProfessional(m_professionalName, m_professionalPhoto);
    m_panel->setCustomer(m_customerId, m_customerName);
    // The panel shows SaleRows' three sums side by side: the price before discounts, the discount,
    // and the total.
    m_panel->setTotals(m_saleRows.calculateTotalPrice(), m_saleRows.calculateDiscount(),
                       m_saleRows.calculateTotal());
}

void SalesPage::refreshCards()
{
    // New items can change what fits, so the catalogue is refitted to the window after each new
    // list.
    m_catalogue->setItems(m_cardProducts);
    sizeToWindow();
}

void SalesPage::refreshPayButton()
{
    // The payment waits for every lookup asked for, so that it charges what was scanned.
    m_pay->setEnabled(m_lookup->inFlight() == 0 && !m_recorded);
}

void SalesPage::refreshCodeArea()
{
    m_bottomBar->showCode(m_shownCode);
}

void SalesPage::sizeToWindow()
{
    // Sizes by the top-level window rather than the page: the catalogue fits to the window's
    // width, and the table is capped at a share of its height.
    const QWidget *win = window();
    m_catalogue->fitTo(win->width());
    m_table->setMaximumHeight(int(win->height() * kTableHeightShare));
}
