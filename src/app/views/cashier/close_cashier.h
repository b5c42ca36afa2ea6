#pragma once

#include <QList>

#include <memory>
#include <optional>

#include "app/models/check_cashier.h"
#include "app/widgets/modal_dialog.h"

class CashierController;
class QPlainTextEdit;

// Closes the open register with the closing figure of its position and the
// amount deposited. "Confirmar" waits for a fresh register check, then sends
// the close and closes; the outcome opens over the main window. A check that
// fails says so, and "Confirmar" then checks again.
class FecharCaixaModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit FecharCaixaModal(double amount, QWidget *parent = nullptr);
    ~FecharCaixaModal() override;

    QLineEdit *depositField() const { return m_deposit; }
    bool hasCheck() const { return m_cashierCheck.has_value(); }

private:
    void checkCashier();
    void checkAnswered(std::optional<QList<CheckCashier>> check);
    void confirm();

    double m_amount;
    std::optional<QList<CheckCashier>> m_cashierCheck;
    bool m_checking = false;
    bool m_confirmAfterCheck = false;
    std::shared_ptr<CashierController> m_controller;
    QPlainTextEdit *m_notes = nullptr;
    QLineEdit *m_deposit = nullptr;
};
