#pragma once

#include <functional>

#include "app/widgets/modal_dialog.h"

// The code dialog: the operator types a product's barcode. Confirming a
// non-empty code calls onConfirm with it and closes the dialog.
class codModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit codModal(std::function<void(QString)> onConfirm, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

private:
    void confirm();

    std::function<void(QString)> m_onConfirm;
    QLineEdit *m_field = nullptr;
};
