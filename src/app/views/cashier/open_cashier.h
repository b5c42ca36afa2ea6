#pragma once

#include <memory>

#include "app/widgets/modal_dialog.h"

class CashierController;

// The open-register dialog: the cash in the drawer when the shift begins.
// "Abrir" closes it and opens the register with that amount; "Cancelar"
// goes to the sales list. Shown with taps beside it (and Escape) ignored.
class OpenCashModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit OpenCashModal(QWidget *parent = nullptr);
    ~OpenCashModal() override;

    QLineEdit *amountField() const { return m_amount; }
    std::shared_ptr<CashierController> controller() const { return m_controller; }

private:
    void openRegister();
    void cancel();

    std::shared_ptr<CashierController> m_controller;
    QLineEdit *m_amount = nullptr;
};
