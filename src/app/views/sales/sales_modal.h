#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/models/payments_methods.h"
#include "app/models/sale_rows.h"
#include "app/models/sale_request.h"
#include "app/widgets/modal_dialog.h"

class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class PaymentHistoryPanel;
class PaymentTotalsPanel;
class SalesController;

// Takes payment for the sale in progress: one listed payment per method
// button, an optional general discount, and "Finalizar venda" to record the
// sale. Money is kept in cents, on the rows' own cents. While the sale is
// being recorded the dialog stays on top with every action inert, and it
// closes once the recording has ended.
class SalesModal : public ModalDialog
{
    Q_OBJECT
public:
    SalesModal(std::function<void()> onFinished, SaleRows saleRows, qint64 salesmanId, qint64 operatorId,
               qint64 cashierId, std::optional<qint64> customerId, QWidget *parent = nullptr);
    ~SalesModal() override;

    QLineEdit *amountField() const { return m_amount; }
    QPushButton *finishButton() const { return m_finish; }
    // The button of a payment method, by its name; null when there is none.
    QPushButton *methodButton(const QString &name) const;
    int paymentCount() const { return int(m_payments.size()); }
    // Records the sale; it outlives the dialog until the recording has ended.
    SalesController *controller() const { return m_controller.get(); }
    // What is still to pay, negative while there is change.
    double totalPrice() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ListedPayment {
        QString label;
        qint64 methodId = 0;
        qint64 amountCents = 0;
        bool cash = false;
        QString parcels;
    };

    QWidget *buildAmountArea();
    void fetchPaymentMethods();
    void setPaymentMethods(QList<Payment> methods);
    void rebuildMethodButtons();
    void placeMethodButtons();
    int fittingMethodColumns() const;
    void rebuildHistoryList();
    void refresh();
    void refreshAmountField();
    void refreshTotals();
    void refreshButtons();
    void onAmountEdited();
    void selectAmountLater();

    QString amountText() const;
    qint64 amountCents() const;
    bool canPayWith(const Payment &method) const;
    void pay(const Payment &method);
    void onSubmitted(const Payment &method, const QString &amount, const QString &parcels);
    void removePayment(int index);
    qint64 nonCashPaidCents() const;
    qint64 paidCents() const;
    void openGeneralDiscount();
    void applyGeneralDiscount(double value);
    void finish();
    void onControllerUpdated();
    SaleRequest saleRequest() const;
    bool isRecording() const;

    std::function<void()> m_onFinished;
    SaleRows m_saleRows;
    qint64 m_salesmanId;
    qint64 m_operatorId;
    qint64 m_cashierId;
    std::optional<qint64> m_customerId;
    std::shared_ptr<SalesController> m_controller;

    qint64 m_descPrice = 0;    // the rows' discounts
    qint64 m_descSale = 0;     // the general discount
    qint64 m_subTotal = 0;     // the rows before their discounts
    qint64 m_totalPriceFix = 0; // TOTAL
    qint64 m_totalPrice = 0;   // still to pay; negative is change
    qint64 m_sendPriceTotal = 0; // the rows' subtotals
    QString m_valueText;
    QList<Payment> m_paymentMethods;
    QList<ListedPayment> m_payments;
    bool m_finishing = false;

    QLineEdit *m_amount = nullptr;
    QWidget *m_amountArea = nullptr;
    QScrollArea *m_methodScroll = nullptr;
    QWidget *m_sidePanel = nullptr;
    PaymentHistoryPanel *m_history = nullptr;
    PaymentTotalsPanel *m_totals = nullptr;
    QWidget *m_methodArea = nullptr;
    QGridLayout *m_methodGrid = nullptr;
    QList<QPushButton *> m_methodButtons;
    int m_methodColumns = 0;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_finish = nullptr;
};
