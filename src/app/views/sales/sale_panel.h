#pragma once

#include <QFrame>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The counter's white card: the operator, the professional and the customer
// of the sale, then "SUBTOTAL", "DESCONTO" and "TOTAL A PAGAR". The
// professional and the customer are buttons that ask for their pickers.
class SalePanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 48;

    explicit SalePanel(QWidget *parent = nullptr);

    void setOperator(const QString &name, const QString &photo);
    void setProfessional(const QString &name, const QString &photo);
    void setCustomer(std::optional<qint64> id, const QString &name);
    void setTotals(double subtotal, double discount, double total);

    QString operatorText() const;
    QString professionalText() const;
    QString customerText() const;
    // True while the customer shows the computer icon (a counter sale).
    bool showsCounterSale() const { return m_counterSale; }
    QString totalText() const;

signals:
    void professionalRequested();
    void customerRequested();

private:
    QWidget *entry(QVBoxLayout *layout, const QString &objectName, const QString &heading, QWidget *host);
    QLabel *totalLine(QVBoxLayout *layout, const QString &objectName, const QString &heading, bool large);
    void setPicture(QWidget *entry, QWidget *picture);

    QWidget *m_operator = nullptr;
    QPushButton *m_professional = nullptr;
    QPushButton *m_customer = nullptr;
    bool m_counterSale = true;
    QLabel *m_subtotal = nullptr;
    QLabel *m_discount = nullptr;
    QLabel *m_total = nullptr;
};
