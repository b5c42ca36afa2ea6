#include "app/views/sales/sales_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/counter_controller.h"
#include "app/controllers/sales_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/empty_fields_dialog.h"
#include "app/views/sales/product_tile.h"
#include "app/views/sales/remove_item_dialog.h"
#include "app/views/sales/sale_panel.h"
#include "app/views/sales/sale_table.h"
#include "app/views/sales/sales_modal.h"
#include "app/widgets/alert_dialog.h"
#include "app/widgets/barcode_listener.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/icons.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/visibility_detector.h"
#include "platform/decimal_text.h"
#include "platform/log.h"
#include "platform/money_text.h"
#include "services/session.h"

using ItemPicker::ProductTile;

namespace {

constexpr int kLeftShares = 6;
constexpr int kRightShares = 3;
constexpr double kTableHeightShare = 0.6;
constexpr double kCardWidthShare = 0.1;
constexpr int kBarcodeBufferMs = 200;
const QString kProduct = QStringLiteral("Product");
const QString kRegisterNotChecked =
    QStringLiteral("Não foi possível verificar o caixa aberto. Tente novamente em instantes.");

bool isCombo(const Item &item)
{
    return item.type.value_or(QString()) == QLatin1String("Combo");
}

bool inStock(const Item &item)
{
    return isCombo(item) || ProductTile::availableOf(item) > 0;
}

QString availabilityText(const Item &item)
{
    if (isCombo(item))
        return QStringLiteral("Dísponivel");
    if (inStock(item))
        return QStringLiteral("Qtd. ") + MoneyText::plainNumber(ProductTile::availableOf(item));
    return QStringLiteral("Indisponível");
}

std::optional<double> priceOf(const Product &product)
{
    if (!product.amount)
        return std::nullopt;
    return DecimalText::parse(product.amount->toStdString());
}

// A code goes to the server as a whole number: digits only, as many as a
// 64-bit integer always holds.
std::optional<qint64> codeNumber(const QString &code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,%1}$").arg(SalesPage::kMaximumCodeDigits));
    if (!digits.match(code).hasMatch())
        return std::nullopt;
    return code.toLongLong();
}

} // namespace

QPointer<SalesPage> SalesPage::s_live;

SalesPage::SalesPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(bindController<CounterController>(this))
{
    setObjectName(QStringLiteral("salesPage"));
    setAccessibleName(QStringLiteral("Nova Venda"));

    Session &session = Session::instance();
    m_operatorName = session.operatorName();
    m_operatorId = session.operatorId();
    m_operatorPhoto = session.operatorPhoto();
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

    m_listener = new BarcodeListener(m_codeArea, kBarcodeBufferMs, this);
    m_listener->setAccepting([this] { return acceptsScannerKeys(); });
    connect(m_listener, &BarcodeListener::scanned, this, &SalesPage::onScanned);
    // A "-" or "+" inside a scanned label is the scanner's, not the operator's.
    m_table->setRowKeysAllowed([this] { return !m_listener->followsPreviousKey(); });
    connect(m_detector, &VisibilityDetector::visibilityChanged, this, [this](double fraction) {
        m_visible = fraction > 0;
    });

    m_panel->setOperator(m_operatorName, m_operatorPhoto);
    refresh();
    refreshCards();
    refreshCodeArea();
}

SalesPage::~SalesPage() = default;

void SalesPage::addRow(const QString &name, double quantity, double amount, qint64 itemId, const QString &itemType,
                       double available, std::optional<bool> weightScale,
                       std::optional<QList<ComboComponent>> items)
{
    if (s_live)
        s_live->addRowToSale(name, quantity, amount, itemId, itemType, available, weightScale, std::move(items));
}

SalesPage *SalesPage::live()
{
    return s_live;
}

void SalesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sizeToWindow();
    if (m_started)
        return;
    m_started = true;
    fetchProducts();
    checkCashier();
    s_live = this;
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
    m_cardArea = new QWidget(left);
    m_cardArea->setObjectName(QStringLiteral("catalogueCards"));
    m_cardArea->setAccessibleName(QStringLiteral("Catálogo"));
    new FlowLayout(m_cardArea, 8);

    m_table = new SaleTable(left);
    connect(m_table, &SaleTable::decreaseRequested, this, &SalesPage::decreaseQuantity);
    connect(m_table, &SaleTable::increaseRequested, this, &SalesPage::increaseQuantity);
    connect(m_table, &SaleTable::discountRequested, this, &SalesPage::openDiscount);
    connect(m_table, &SaleTable::removeRequested, this, &SalesPage::confirmRemove);
    connect(m_table, &SaleTable::comboDetailsRequested, this, &SalesPage::openComboDetails);

    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_cardArea);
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
    m_pay->setProperty("role", "payButton");
    m_pay->setCursor(Qt::PointingHandCursor);
    connect(m_pay, &QPushButton::clicked, this, &SalesPage::pay);

    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_panel, 1);
    layout->addWidget(m_pay);
    return right;
}

QWidget *SalesPage::buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("counterBottomBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->setSpacing(4);

    QPushButton *professional = barButton(QStringLiteral("changeProfessionalButton"), QStringLiteral("ALTERAR PROFISSIONAL"));
    QPushButton *customer = barButton(QStringLiteral("changeCustomerButton"), QStringLiteral("ALTERAR CLIENTE"));
    QPushButton *position = barButton(QStringLiteral("registerPositionButton"), QStringLiteral("POSIÇÃO DO CAIXA"));
    connect(professional, &QPushButton::clicked, this, &SalesPage::openProfessionalPicker);
    connect(customer, &QPushButton::clicked, this, &SalesPage::openCustomerPicker);
    connect(position, &QPushButton::clicked, this, &SalesPage::showPosition);

    m_codeArea = new QWidget;
    m_codeArea->setObjectName(QStringLiteral("codeArea"));
    auto *codeLayout = new QHBoxLayout(m_codeArea);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    m_insertCode = barButton(QStringLiteral("insertCodeButton"), QStringLiteral("INSERIR CÓDIGO"));
    m_insertCode->setParent(m_codeArea);
    connect(m_insertCode, &QPushButton::clicked, this, &SalesPage::openCodeDialog);
    m_codeLabel = new QLabel(m_codeArea);
    m_codeLabel->setObjectName(QStringLiteral("shownCodeLabel"));
    m_codeLabel->setProperty("role", "codeText");
    codeLayout->addWidget(m_insertCode);
    codeLayout->addWidget(m_codeLabel);
    m_detector = new VisibilityDetector(m_codeArea, bar);

    for (QWidget *part : {static_cast<QWidget *>(professional), static_cast<QWidget *>(customer),
                          static_cast<QWidget *>(position)}) {
        layout->addWidget(part);
        auto *separator = new QLabel(QStringLiteral(" | "), bar);
        separator->setObjectName(QStringLiteral("bottomBarSeparator"));
        layout->addWidget(separator);
    }
    layout->addWidget(m_detector);
    layout->addStretch();
    return bar;
}

QPushButton *SalesPage::barButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setProperty("role", "textButton");
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// ---- the catalogue and the register check ----

void SalesPage::fetchProducts()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Loading the catalogue"),
                        [](std::shared_ptr<CounterController> controller, QPointer<SalesPage> page) -> QCoro::Task<> {
                            QList<Item> items = co_await controller->fetchItems();
                            if (!page)
                                co_return;
                            page->m_cardProducts = std::move(items);
                            page->refreshCards();
                        });
}

void SalesPage::checkCashier()
{
    if (m_checking)
        return;
    m_checking = true;
    startWithoutWaiting(m_controller, this, QStringLiteral("Checking the open register"),
                        [](std::shared_ptr<CounterController> controller, QPointer<SalesPage> page) -> QCoro::Task<> {
                            QList<CheckCashier> check;
                            try {
                                check = co_await controller->checkCashier();
                            } catch (...) {
                                if (page)
                                    page->m_checking = false;
                                throw;
                            }
                            if (page)
                                page->applyCashierCheck(std::move(check));
                        });
}

void SalesPage::applyCashierCheck(QList<CheckCashier> check)
{
    m_checking = false;
    m_cashierCheck = std::move(check);
    if (m_cashierCheck.isEmpty())
        return;
    const qint64 id = m_cashierCheck.first().id.value_or(-1);
    if (!hasOpenRegister())
        showModal();
    Session::instance().setCashierId(id);
}

// -1, or no id at all, says that no register is open: it is no register's id.
bool SalesPage::hasOpenRegister() const
{
    return !m_cashierCheck.isEmpty() && m_cashierCheck.first().id.value_or(-1) >= 0;
}

void SalesPage::showModal()
{
    Navigator *navigator = navigatorOf(this);
    // A dialog closed a moment ago may wait for its deletion: it is no longer open.
    if (!navigator || navigator->indexOfRoute(m_openCash) >= 0)
        return;
    QWidget *dialog = Routes::openCashDialog();
    navigator->showDialog(dialog, false);
    dialog->installEventFilter(this);
    m_openCash = dialog;
}

// Paying and the register's position need the register check; until it has
// answered they say so and ask again.
void SalesPage::registerNotChecked()
{
    ErrorDialog::open(kRegisterNotChecked);
    checkCashier();
}

// ---- the sale ----

void SalesPage::addRowToSale(const QString &name, double quantity, double amount, qint64 itemId,
                             const QString &itemType, double available, std::optional<bool> weightScale,
                             std::optional<QList<ComboComponent>> items)
{
    if (refusedWhileLocked(name))
        return;
    m_saleRows.addRow(name, quantity, amount, itemId, itemType, available, weightScale, std::move(items));
    refresh();
}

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
    if (quantity > 0 && !inStock(item)) {
        showDialog(new AlertDialog(QStringLiteral("insufficientStockDialog"),
                                   QStringLiteral("Quantidade insuficiente no estoque!")));
        return;
    }
    if (item.weighed.value_or(false)) {
        QPointer<SalesPage> self(this);
        askWeight(1.0, [self, item](double weight) {
            if (self)
                self->addItem(item, weight);
        });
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
    addRowToSale(item.name.value_or(QString()), quantity, *price, *item.id, item.type.value_or(QString()),
                 ProductTile::availableOf(item), item.weighed, item.items);
}

// ---- codes ----

// No key is gathered while a dialog is over the counter: what is typed there
// belongs to the dialog.
bool SalesPage::acceptsScannerKeys() const
{
    return !m_recorded && isOnScreen(this);
}

bool SalesPage::isSaleLocked() const
{
    const Navigator *navigator = navigatorOf(this);
    return m_recorded || (navigator && navigator->indexOfRoute(m_payment) >= 0);
}

// What is being paid is what the payment dialog was given: a product that
// comes later is told about and left out, never added behind its back.
bool SalesPage::refusedWhileLocked(const QString &name)
{
    if (!isSaleLocked())
        return false;
    Log::warning(QStringLiteral("Not added to the sale, whose payment has begun: %1").arg(name));
    if (Navigator *navigator = navigatorOf(this))
        navigator->showSnackBar(QStringLiteral("%1 não foi adicionado: a venda já está em pagamento.").arg(name));
    return true;
}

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
    m_shownCode = code;
    refreshCodeArea();
    QTimer::singleShot(kCodeShownMs, this, [this] {
        m_shownCode.reset();
        refreshCodeArea();
    });
    const std::optional<qint64> number = codeNumber(code);
    if (!number) {
        showBarcodeError();
        return;
    }
    fetchProductBarCode(*number);
}

// The payment waits for every lookup asked for, so that it charges what was scanned.
void SalesPage::fetchProductBarCode(qint64 code)
{
    ++m_lookups;
    refreshPayButton();
    startWithoutWaiting(m_controller, this, QStringLiteral("Barcode lookup"),
                        [code](std::shared_ptr<CounterController> controller,
                               QPointer<SalesPage> page) -> QCoro::Task<> {
                            QList<Product> products;
                            try {
                                products = co_await controller->fetchProductBarCode(code);
                            } catch (...) {
                                if (page) {
                                    --page->m_lookups;
                                    page->refreshPayButton();
                                    page->showBarcodeError();
                                }
                                throw;
                            }
                            if (!page)
                                co_return;
                            --page->m_lookups;
                            page->refreshPayButton();
                            page->applyBarcodeAnswer(std::move(products));
                        });
}

// Every answer is applied as it comes, also under a dialog, so that no
// scanned product is lost; only a sale being paid takes none. A product that
// cannot be priced, named by id or counted cannot be sold.
void SalesPage::applyBarcodeAnswer(QList<Product> products)
{
    m_barcodeProducts = std::move(products);
    if (m_barcodeProducts.isEmpty()) {
        showBarcodeError();
        return;
    }
    const Product product = m_barcodeProducts.first();
    if (refusedWhileLocked(product.name.value_or(QStringLiteral("O produto"))))
        return;
    if (!product.id || !priceOf(product) || !product.available) {
        showBarcodeError();
        return;
    }
    if (!product.weighed.value_or(false)) {
        addProduct(product, 1.0);
        return;
    }
    // The weight goes to the product the dialog was opened for, whatever
    // was scanned meanwhile.
    QPointer<SalesPage> self(this);
    askWeight(1.0, [self, product](double weight) {
        if (self)
            self->addProduct(product, weight);
    });
}

void SalesPage::addProduct(const Product &product, double quantity)
{
    addRowToSale(product.name.value_or(QString()), quantity, *priceOf(product), *product.id, kProduct,
                 *product.available, product.weighed, QList<ComboComponent>());
}

QWidget *SalesPage::askWeight(double initialWeight, std::function<void(double)> then)
{
    Navigator *navigator = navigatorOf(this);
    if (!navigator)
        return nullptr;
    QWidget *dialog = Routes::weightDialog(initialWeight, std::move(then));
    navigator->showDialog(dialog, true);
    return dialog;
}

void SalesPage::showBarcodeError()
{
    showDialog(Routes::barcodeErrorDialog());
}

// ---- dialogs ----

void SalesPage::showDialog(QWidget *dialog, bool dismissOnTapOutside)
{
    Navigator *navigator = navigatorOf(this);
    if (!navigator) {
        delete dialog;
        return;
    }
    navigator->showDialog(dialog, dismissOnTapOutside);
}

void SalesPage::openCodeDialog()
{
    QPointer<SalesPage> self(this);
    showDialog(Routes::codeDialog([self](const QString &code) {
        if (self)
            self->enterCode(code);
    }));
}

void SalesPage::openItemPicker()
{
    QPointer<SalesPage> self(this);
    showDialog(Routes::modalProducts(&SalesPage::addRow, [self](double initialWeight, std::function<void(double)> then) {
        return self ? self->askWeight(initialWeight, std::move(then)) : nullptr;
    }));
}

void SalesPage::openProfessionalPicker()
{
    QPointer<SalesPage> self(this);
    showDialog(Routes::modalProfessional([self](qint64 id, const QString &name, const QString &photo) {
        if (self)
            self->handleSelectedProfessional(id, name, photo);
    }));
}

void SalesPage::openCustomerPicker()
{
    QPointer<SalesPage> self(this);
    showDialog(Routes::customerPicker([self](std::optional<qint64> id, QString name) {
        if (self)
            self->handleSelectedCustomer(id, name);
    }));
}

void SalesPage::openDiscount(int row)
{
    if (row < 0 || row >= m_saleRows.count() || m_saleRows.at(row).isCombo())
        return;
    const SaleRow &saleRow = m_saleRows.at(row);
    QPointer<SalesPage> self(this);
    showDialog(Routes::discountDialog(
        [self, row](double discount) {
            if (self) {
                self->m_saleRows.setDiscount(row, discount);
                self->refresh();
            }
        },
        [self](QVariant) {
            if (!self)
                return;
            self->refresh();
            QTimer::singleShot(kRedrawAfterDiscountMs, self.data(), &SalesPage::refresh);
        },
        [self, row](QString reason) {
            if (self) {
                self->m_saleRows.setDiscountReason(row, reason);
                self->refresh();
            }
        },
        saleRow.discount, m_saleRows.maxDiscount(row), saleRow.discountReason, true));
}

void SalesPage::confirmRemove(int row)
{
    if (row < 0 || row >= m_saleRows.count())
        return;
    QPointer<SalesPage> self(this);
    showDialog(new RemoveItemDialog(m_saleRows.at(row).name, [self, row] {
        if (self)
            self->destroyRow(row);
    }));
}

// The combo's catalogue entry, or, when the catalogue does not hold it, the
// row's own name and components.
void SalesPage::openComboDetails(int row)
{
    if (row < 0 || row >= m_saleRows.count())
        return;
    const SaleRow &saleRow = m_saleRows.at(row);
    for (const Item &item : std::as_const(m_cardProducts)) {
        if (item.id == saleRow.itemId && item.type == saleRow.itemType) {
            showDialog(Routes::comboDetail(item));
            return;
        }
    }
    Item item;
    item.id = saleRow.itemId;
    item.name = saleRow.name;
    item.type = saleRow.itemType;
    item.items = saleRow.items.value_or(QList<ComboComponent>());
    showDialog(Routes::comboDetail(item));
}

void SalesPage::pay()
{
    if (m_lookups > 0 || isSaleLocked())
        return;
    const bool noProfessional = !m_professionalId.has_value();
    const bool noOperator = !m_operatorId.has_value();
    const bool noRow = m_saleRows.isEmpty();
    if (noProfessional || noOperator || noRow) {
        showDialog(new EmptyFieldsDialog(noProfessional, noOperator, noRow));
        return;
    }
    if (m_cashierCheck.isEmpty()) {
        registerNotChecked();
        return;
    }
    if (!hasOpenRegister()) {
        showModal();
        return;
    }
    QWidget *payment = Routes::salesModal([] {}, m_saleRows, *m_professionalId, *m_operatorId,
                                          *m_cashierCheck.first().id, m_customerId);
    if (auto *modal = qobject_cast<SalesModal *>(payment))
        connect(modal->controller(), &SalesController::saleRecorded, this, &SalesPage::onSaleRecorded);
    m_payment = payment;
    showDialog(payment, false);
}

// The position is asked for the register found when the counter was first
// shown; the dialog gets the answer of the new check.
void SalesPage::showPosition()
{
    if (m_cashierCheck.isEmpty()) {
        registerNotChecked();
        return;
    }
    if (!hasOpenRegister()) {
        showModal();
        return;
    }
    const qint64 firstId = *m_cashierCheck.first().id;
    startWithoutWaiting(m_controller, this, QStringLiteral("Register position"),
                        [firstId](std::shared_ptr<CounterController> controller,
                                  QPointer<SalesPage> page) -> QCoro::Task<> {
                            QList<CheckCashier> check = co_await controller->checkCashier();
                            // A register closed since the counter's check has no position to show.
                            if (check.isEmpty() || check.first().id.value_or(-1) < 0) {
                                if (isOnScreen(page))
                                    page->showModal();
                                co_return;
                            }
                            QList<PositionCashier> position = co_await controller->cashierPosition(firstId);
                            if (isOnScreen(page))
                                page->showDialog(Routes::positionModal(std::move(position), std::move(check)));
                        });
}

// ---- drawing ----

void SalesPage::refresh()
{
    m_table->setRows(m_saleRows);
    m_panel->setProfessional(m_professionalName, m_professionalPhoto);
    m_panel->setCustomer(m_customerId, m_customerName);
    m_panel->setTotals(m_saleRows.calculateTotalPrice(), m_saleRows.calculateDiscount(),
                       m_saleRows.calculateTotal());
}

void SalesPage::refreshCards()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    delete m_searchCard;
    m_searchCard = nullptr;
    m_cardArea->setVisible(!m_cardProducts.isEmpty());
    QLayout *flow = m_cardArea->layout();
    const int shown = std::min(int(m_cardProducts.size()), kCatalogueCards);
    for (int i = 0; i < shown; ++i) {
        const Item item = m_cardProducts.at(i);
        QPointer<SalesPage> self(this);
        auto *card = new CardItem(item.name.value_or(QString()), availabilityText(item), item.photos.value_or(QString()),
                                  1.0, ProductTile::priceOf(item).value_or(0.0),
                                  [self, item](double quantity) {
                                      if (self)
                                          self->tapCard(item, quantity);
                                  },
                                  m_cardArea);
        card->setObjectName(QStringLiteral("cardItem%1").arg(i));
        card->setDimmed(!inStock(item));
        card->setEnabled(item.id.has_value() && ProductTile::priceOf(item).has_value());
        flow->addWidget(card);
        m_cards.append(card);
    }
    if (m_cardProducts.size() > kCardsBeforeSearch) {
        m_searchCard = new QPushButton(Icons::icon(Icons::Glyph::Search, Qt::white, 32),
                                       QStringLiteral("Pesquisar\nItem"), m_cardArea);
        m_searchCard->setObjectName(QStringLiteral("searchCard"));
        m_searchCard->setAccessibleName(QStringLiteral("Pesquisar Item"));
        m_searchCard->setProperty("role", "catalogueCard");
        m_searchCard->setCursor(Qt::PointingHandCursor);
        m_searchCard->setFixedHeight(CardItem::kHeight);
        connect(m_searchCard, &QPushButton::clicked, this, &SalesPage::openItemPicker);
        flow->addWidget(m_searchCard);
    }
    sizeToWindow();
}

void SalesPage::refreshPayButton()
{
    m_pay->setEnabled(m_lookups == 0 && !m_recorded);
}

void SalesPage::refreshCodeArea()
{
    m_insertCode->setVisible(!m_shownCode.has_value());
    m_codeLabel->setVisible(m_shownCode.has_value());
    m_codeLabel->setText(m_shownCode ? QStringLiteral("CÓDIGO: ") + *m_shownCode : QString());
}

void SalesPage::sizeToWindow()
{
    const QWidget *win = window();
    const int cardWidth = std::max(80, int(win->width() * kCardWidthShare));
    for (CardItem *card : std::as_const(m_cards))
        card->setFixedWidth(cardWidth);
    if (m_searchCard)
        m_searchCard->setFixedWidth(cardWidth);
    m_table->setMaximumHeight(int(win->height() * kTableHeightShare));
}
