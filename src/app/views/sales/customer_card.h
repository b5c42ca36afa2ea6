#pragma once

#include <QAbstractButton>

#include "app/models/customers.h"

class QPushButton;

// One found customer of the picker: the name, a line with the tax id, the
// first e-mail and the first phone (each only when there is one) and the
// "Editar Cliente" button at the right. A click anywhere else picks it; so
// do Space and Return when it has the focus, and an assistive tool's press,
// as on any button.
class CustomerCard : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CustomerCard(const Customer &customer, int index, QWidget *parent = nullptr);

    const Customer &customer() const { return m_customer; }
    QPushButton *editButton() const { return m_edit; }

signals:
    void chosen();
    void editRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Customer m_customer;
    QPushButton *m_edit = nullptr;
};
