#pragma once

#include <QFrame>

#include "app/models/customers.h"

class QPushButton;

// One found customer of the picker: the name, a line with the tax id, the
// first e-mail and the first phone (each only when there is one) and the
// "Editar Cliente" button at the right. A click anywhere else picks it.
class CustomerCard : public QFrame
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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Customer m_customer;
    QPushButton *m_edit = nullptr;
};
