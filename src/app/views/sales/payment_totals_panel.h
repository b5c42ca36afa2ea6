#pragma once

#include <QFrame>

class QColor;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The sums under the payments of the payment dialog: subtotal, the items'
// discounts, the general discount (a button while it may be changed), total,
// paid, still to pay and, while there is some, change.
class PaymentTotalsPanel : public QFrame
{
    Q_OBJECT
public:
    // In cents.
    struct Sums {
        qint64 subtotal = 0;        // the rows before their discounts
        qint64 itemsDiscount = 0;
        qint64 generalDiscount = 0;
        qint64 total = 0;
        qint64 due = 0;             // still to pay; negative is change
    };

    explicit PaymentTotalsPanel(QWidget *parent = nullptr);

    void showSums(const Sums &sums);
    void setDiscountable(bool discountable);

signals:
    void discountRequested();

private:
    QLabel *addLine(QVBoxLayout *layout, const QString &name, const QString &label, int size, bool bold,
                    const QColor &color);
    void addGeneralDiscount(QVBoxLayout *layout);

    QLabel *m_subtotalValue = nullptr;
    QLabel *m_itemsDiscountValue = nullptr;
    QPushButton *m_generalDiscount = nullptr;
    QLabel *m_generalDiscountIcon = nullptr;
    QLabel *m_generalDiscountValue = nullptr;
    QLabel *m_totalValue = nullptr;
    QLabel *m_paidValue = nullptr;
    QLabel *m_dueValue = nullptr;
    QWidget *m_changeLine = nullptr;
    QLabel *m_changeValue = nullptr;
};
