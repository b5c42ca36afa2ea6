#pragma once

#include <memory>

#include "app/widgets/modal_dialog.h"

class CashierController;

// Changes the start amount of the open register. "CONFIRMAR" sends the new
// amount and closes; "FECHAR" only closes.
class EditModal : public ModalDialog
{
    Q_OBJECT
public:
    EditModal(double startAmount, qint64 cashierId, QWidget *parent = nullptr);
    ~EditModal() override;

    QLineEdit *amountField() const { return m_field; }
    std::shared_ptr<CashierController> controller() const { return m_controller; }

private:
    void confirm();

    qint64 m_cashierId;
    double m_amount;
    std::shared_ptr<CashierController> m_controller;
    QLineEdit *m_field = nullptr;
};
