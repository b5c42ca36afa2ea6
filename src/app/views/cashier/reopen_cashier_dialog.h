#pragma once

#include <memory>

#include "app/widgets/modal_dialog.h"

class CashierController;

// Asks before the last closed register is reopened. "Confirmar" sends the
// reopening and stays inert until it answers; on success the whole
// application starts again at the sales counter, on failure nothing changes.
class ReopenCashierDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit ReopenCashierDialog(QWidget *parent = nullptr);
    ~ReopenCashierDialog() override;

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void fittedToWindow(const QSize &window) override;

private:
    void confirm();
    void refresh();

    std::shared_ptr<CashierController> m_controller;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};
