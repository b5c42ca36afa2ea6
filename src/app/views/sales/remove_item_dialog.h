#pragma once

#include <functional>

#include "app/widgets/modal_dialog.h"

// Asks before a row leaves the sale: "OK" calls onConfirm and closes,
// "CANCELAR" only closes.
class RemoveItemDialog : public ModalDialog
{
    Q_OBJECT
public:
    RemoveItemDialog(const QString &itemName, std::function<void()> onConfirm, QWidget *parent = nullptr);

    QString text() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void confirm();

    std::function<void()> m_onConfirm;
    QLabel *m_text = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
