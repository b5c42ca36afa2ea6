#pragma once

#include <functional>

#include "app/widgets/modal_dialog.h"

// The scale dialog: the weight in kilograms of a weighed product, typed with
// three decimals. Confirming a non-empty weight calls onConfirm with it and
// closes the dialog.
class kGModal : public ModalDialog
{
    Q_OBJECT
public:
    kGModal(double initialWeight, std::function<void(double)> onConfirm, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

private:
    void confirm();

    std::function<void(double)> m_onConfirm;
    QLineEdit *m_field = nullptr;
};
