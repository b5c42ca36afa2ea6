#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <optional>

#include "app/models/credit.h"
#include "app/models/payment_details.h"
#include "app/widgets/modal_dialog.h"

class CreditController;
class QGridLayout;
class QToolButton;

// The instalments of a credit-card payment: the count (1 to 12), the card
// brand and the NSU. "Confirmar" reports the details and closes; without a
// brand it warns and stays. "Cancelar" closes without reporting.
class CreditDialog : public ModalDialog
{
    Q_OBJECT
public:
    static constexpr int kFirstParcel = 1;
    static constexpr int kLastParcel = 12;

    CreditDialog(QString amountText, std::function<void(PaymentDetails)> onConfirm, QWidget *parent = nullptr);
    ~CreditDialog() override;

    int parcelCount() const { return m_count; }
    // The brands on show, in display order.
    const QList<Credit> &shownBrands() const { return m_ordered; }
    std::optional<qint64> selectedBrand() const { return m_selected; }
    // The server's brands in display order: positions 7, 5, 2, 3, 4, 1, 0, 6
    // of its list, leaving out those it does not have.
    static QList<Credit> displayOrder(const QList<Credit> &brands);

private:
    void fetchCredit();
    void setBrands(QList<Credit> brands);
    void incrementParcela();
    void decrementParcela();
    void selectBrand(qint64 id);
    void refresh();
    void rebuildBrandArea();
    void confirm();
    double parcelAmount() const;

    QString m_amountText;
    std::function<void(PaymentDetails)> m_onConfirm;
    std::shared_ptr<CreditController> m_controller;
    double m_value = 0.0;
    int m_count = kFirstParcel;
    QList<Credit> m_allcredit;
    QList<Credit> m_ordered;
    std::optional<qint64> m_selected;
    QLabel *m_countLabel = nullptr;
    QLabel *m_parcelLabel = nullptr;
    QWidget *m_brandArea = nullptr;
    QGridLayout *m_brandGrid = nullptr;
    QLineEdit *m_nsu = nullptr;
};
