#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/models/check_cashier.h"
#include "app/models/combo_component.h"
#include "app/models/itens.h"
#include "app/models/product.h"
#include "app/models/sale_rows.h"
#include "app/routes/app_routes.h"
#include "app/views/sales/barcode_lookup.h"
#include "app/views/sales/catalogue_cards.h"
#include "app/views/sales/register_check.h"
#include "app/views/sales/counter_bottom_bar.h"

class BarcodeListener;
class CardItem;
class CounterController;
class QLabel;
class QPushButton;
class SalePanel;
class SaleTable;
class VisibilityDetector;

// The sales counter, section 0 of the home shell: the catalogue cards, the
// rows of the sale in progress, the operator, professional and customer with
// the totals, the pay button, and a bottom bar with the pickers, the
// register's position and the code entry. When first shown it loads the
// catalogue and checks for an open register, whose id it stores as the
// register of the session (-1 for none).
class SalesPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCodeShownMs = 5000;
    static constexpr int kRedrawAfterDiscountMs = 1000;

    explicit SalesPage(QWidget *parent = nullptr);
    ~SalesPage() override;

    void addRow(const QString &name, double quantity, double amount, qint64 itemId, const QString &itemType,
                double available, std::optional<bool> weightScale, std::optional<QList<ComboComponent>> items);
    // What the item picker this counter opens adds through: a row of this
    // counter's sale, nothing once the counter is gone.
    Routes::AddRow rowAdder();

    void handleSelectedProfessional(qint64 id, const QString &name, const QString &photo);
    void handleSelectedCustomer(std::optional<qint64> id, const QString &name);

    void increaseQuantity(int row);
    void decreaseQuantity(int row);
    void destroyRow(int row);
    // The back office's answer to a barcode lookup, applied as it arrives.
    void applyBarcodeAnswer(QList<Product> products);

    const SaleRows &saleRows() const { return m_saleRows; }
    const QList<Item> &cardProducts() const { return m_cardProducts; }
    const QList<Product> &barcodeProducts() const { return m_barcodeProducts; }
    const QList<CheckCashier> &cashierCheck() const { return m_registerCheck->answer(); }
    bool checkingRegister() const { return m_registerCheck->isChecking(); }
    std::optional<qint64> operatorId() const { return m_operatorId; }
    std::optional<qint64> professionalId() const { return m_professionalId; }
    std::optional<qint64> customerId() const { return m_customerId; }
    std::optional<QString> shownCode() const { return m_shownCode; }
    std::optional<bool> isVisibleReported() const { return m_visible; }
    // Code lookups asked for and not answered yet.
    int lookupsInFlight() const { return m_lookup->inFlight(); }
    // From "Finalizar venda" on, the sale takes no more rows; once recorded,
    // the whole counter takes no input until a fresh one replaces it.
    bool isSaleLocked() const;

    QList<CardItem *> cards() const { return m_catalogue->cards(); }
    QPushButton *searchCard() const { return m_catalogue->searchCard(); }
    QWidget *cardArea() const { return m_catalogue; }
    SaleTable *table() const { return m_table; }
    SalePanel *panel() const { return m_panel; }
    QPushButton *payButton() const { return m_pay; }
    QPushButton *insertCodeButton() const { return m_bottomBar->insertCodeButton(); }
    QLabel *codeLabel() const { return m_bottomBar->codeLabel(); }
    BarcodeListener *barcodeListener() const { return m_listener; }
    VisibilityDetector *visibilityDetector() const { return m_bottomBar->visibilityDetector(); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLeft();
    QWidget *buildRight();
    QWidget *buildBottomBar();

    void fetchProducts();
    void showModal();
    void registerNotChecked();

    void tapCard(const Item &item, double quantity);
    void addItem(const Item &item, double quantity);
    void onScanned(const QString &code);
    void enterCode(const QString &code);
    void addProduct(const Product &product, double quantity);
    QWidget *askWeight(double initialWeight, std::function<void(double)> then);
    void showBarcodeError();
    bool acceptsScannerKeys() const;
    bool refusedWhileLocked(const QString &name);
    void onSaleRecorded();

    void openCodeDialog();
    void openItemPicker();
    void openProfessionalPicker();
    void openCustomerPicker();
    void openDiscount(int row);
    void confirmRemove(int row);
    void openComboDetails(int row);
    void pay();
    void showPosition();

    void refresh();
    void refreshCards();
    void refreshCodeArea();
    void refreshPayButton();
    void sizeToWindow();


    std::shared_ptr<CounterController> m_controller;
    SaleRows m_saleRows;
    QList<Item> m_cardProducts;
    QList<Product> m_barcodeProducts;
    QString m_operatorName;
    std::optional<qint64> m_operatorId;
    QString m_operatorPhoto;
    QString m_professionalName;
    std::optional<qint64> m_professionalId;
    QString m_professionalPhoto;
    QString m_customerName;
    std::optional<qint64> m_customerId;
    std::optional<QString> m_shownCode;
    std::optional<bool> m_visible;
    bool m_started = false;
    bool m_recorded = false;

    CatalogueCards *m_catalogue = nullptr;
    SaleTable *m_table = nullptr;
    SalePanel *m_panel = nullptr;
    QPushButton *m_pay = nullptr;
    CounterBottomBar *m_bottomBar = nullptr;
    BarcodeLookup *m_lookup = nullptr;
    RegisterCheck *m_registerCheck = nullptr;
    BarcodeListener *m_listener = nullptr;
    QPointer<QWidget> m_openCash;
    QPointer<QWidget> m_payment;
};
